// Standard input and output with unusual properties: non-blocking descriptors (inherited
// from a parent that set O_NONBLOCK) are read and written like blocking ones, and a file
// size limit is a failed write. Every byte is checked against a run on plain pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramPath;
using testing_support::RunProgram;

const std::string kExampleInput = "1\n1\n0.5\n3\n\n";

// Starts newton-calc in the C locale on the given standard input and output (standard
// error to /dev/null), under a file size limit when `file_size_limit` is not negative.
pid_t Start(int input_fd, int output_fd, long file_size_limit = -1) {
  const std::string path = ProgramPath();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_fd, 0);
    dup2(output_fd, 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    if (file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    char locale[] = "LC_ALL=C";
    char* envp[] = {locale, nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  return pid;
}

// The exit code, or 128 + the signal that ended the program.
int ExitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A file with the given content, in a scratch folder removed at the end of its scope.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& content)
      : folder_("descriptors"), path_(folder_.Path(name)) {
    std::ofstream(path_, std::ios::binary) << content;
  }

  const char* Path() const { return path_.c_str(); }

 private:
  testing_support::ScratchFolder folder_;
  std::string path_;
};

// A writer that is late and comes in pieces: the program waits for it, it does not take
// the empty non-blocking pipe for the end of input (error 100).
TEST(NonBlockingInput, WaitsForALateWriter) {
  signal(SIGPIPE, SIG_IGN);  // a program that ended early fails the test, not the process
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  SetNonBlocking(in[0]);
  const pid_t pid = Start(in[0], out[1]);
  close(in[0]);
  close(out[1]);
  std::thread writer([&] {
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(write(in[1], "1\n", 2), 2);
    std::this_thread::sleep_for(100ms);
    const std::string rest = kExampleInput.substr(2);
    EXPECT_EQ(write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(in[1]);
  });
  const std::string output = ReadToEnd(out[0]);
  writer.join();
  close(out[0]);
  EXPECT_EQ(ExitCodeOf(pid), 0);
  EXPECT_EQ(output, RunProgram(kExampleInput).output);
}

// 100,000 empty lines before x are echoed as 200,000 bytes, far more than a pipe holds;
// with a reader that starts late every byte still arrives, in order, and the exit code is 0.
TEST(NonBlockingOutput, IsWrittenCompletelyToASlowReader) {
  const std::string input = std::string(100000, '\n') + kExampleInput;
  const TempFile input_file("input", input);
  const int input_fd = open(input_file.Path(), O_RDONLY);
  ASSERT_GE(input_fd, 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  SetNonBlocking(out[1]);
  const pid_t pid = Start(input_fd, out[1]);
  close(input_fd);
  close(out[1]);
  std::this_thread::sleep_for(200ms);  // the pipe fills meanwhile
  const std::string output = ReadToEnd(out[0]);
  close(out[0]);
  EXPECT_EQ(ExitCodeOf(pid), 0);
  const std::string expected = RunProgram(input).output;
  ASSERT_GT(expected.size(), 200000u);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected);
}

// Standard output to a file under a file size limit: the writes beyond the limit fail, the
// file holds exactly the first bytes, and the run ends with its own exit code (not killed
// by SIGXFSZ), as with > /dev/full.
TEST(FileSizeLimit, IsAFailedWrite) {
  struct Case {
    std::string input;
    long limit;
    int exit_code;
  };
  for (const Case& c : {Case{kExampleInput, 0, 0}, Case{kExampleInput, 100, 0},
                        Case{"1\nabc\n", 0, 106}, Case{"1\nabc\n", 40, 106}}) {
    const TempFile output_file("limited", "");
    const TempFile input_file("input", c.input);
    const int output_fd = open(output_file.Path(), O_WRONLY | O_TRUNC);
    const int input_fd = open(input_file.Path(), O_RDONLY);
    ASSERT_GE(output_fd, 0);
    ASSERT_GE(input_fd, 0);
    const pid_t pid = Start(input_fd, output_fd, c.limit);
    close(input_fd);
    close(output_fd);
    EXPECT_EQ(ExitCodeOf(pid), c.exit_code) << "limit " << c.limit;
    std::ifstream file(output_file.Path(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string expected = RunProgram(c.input).output;
    EXPECT_EQ(content.str(), expected.substr(0, static_cast<std::size_t>(c.limit)))
        << "limit " << c.limit;
  }
}

}  // namespace
