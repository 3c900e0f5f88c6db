// Through pipes the output is held back while input is at hand, but never across a wait: a
// script that answers each prompt only once it has seen it gets every prompt.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/run_program.h"

// Plays the script at the other end of two pipes: the test reads until the output ends in the
// expected prompt, and only then writes the answer. A prompt held back while the program waits for
// input leaves both sides waiting, which shows as a timeout of the read. All the output gathers in
// one string that successive waits share.
extern char** environ;

namespace {

// Owns the child process and the parent's two pipe ends; -1 marks what is not held, so the
// destructor can run after a failed start or after Finish.
class PipedProgram {
 public:
  PipedProgram() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child keeps the pipes only as descriptors 0 and 1. If it kept in[1], it would hold its
    // own input open and never see the end of file.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string path = testing_support::ProgramPath();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With out[1] still open here, read would not report the end of the output once the program
    // has gone.
    close(in[0]);
    close(out[1]);
    to_program_ = in[1];
    from_program_ = out[0];
  }
  ~PipedProgram() {
    if (to_program_ >= 0) close(to_program_);
    if (from_program_ >= 0) close(from_program_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Reads until the output ends with `text` (true) or nothing comes for 30 s (false).
  bool WaitForEnding(const std::string& text) {
    char buffer[512];
    // The size test comes first because the subtraction is unsigned and would wrap for an output
    // shorter than the text.
    while (output_.size() < text.size() ||
           output_.compare(output_.size() - text.size(), text.size(), text) != 0) {
      pollfd p{from_program_, POLLIN, 0};
      if (poll(&p, 1, 30000) != 1) return false;
      const ssize_t n = read(from_program_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  bool Send(const std::string& bytes) {
    return write(to_program_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Closing the input first lets a program that still reads see the end of file, so waitpid is not
  // held up by it. Returns -1 if a signal ended the program.
  int Finish() {
    close(to_program_);
    to_program_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int to_program_ = -1, from_program_ = -1;
  std::string output_;
};

TEST(PipePrompts, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer) {
  PipedProgram program;
  ASSERT_TRUE(program.Started());
  for (const auto& [prompt, answer] :
       {std::pair<std::string, std::string>{"     x  = ", "1\n"},
        {" aNach  = ", "1\n"},
        {" da_shag= ", "0.5\n"},
        {" \xd0\xb0N= ", "3\n"},
        {"\xd0\xbd\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 "
         "\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb2\xd0\xb8\xd1\x88\xd1\x83 Enter",
         "\n"}}) {
    ASSERT_TRUE(program.WaitForEnding(prompt)) << prompt;
    ASSERT_TRUE(program.Send(answer));
  }
  EXPECT_EQ(program.Finish(), 0);
}

}  // namespace
