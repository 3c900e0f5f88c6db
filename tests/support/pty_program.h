// newton-calc on a pseudo-terminal that the test plays the terminal for: it reads all the
// program writes and answers (or types) through the master side.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace testing_support {

inline constexpr auto kPtyDeadline = std::chrono::seconds(20);

// newton-calc on the slave side of a pseudo-terminal; the test holds the master.
class PtyProgram {
 public:
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  // How the program is started on the terminal.
  struct Options {
    std::vector<std::string> env = {"LC_ALL=C.UTF-8"};  // the whole environment
    std::string output_file;   // when set, standard output goes to this file instead
    bool nonblocking = false;  // the terminal's descriptors are O_NONBLOCK
    // As a job of a shell with job control: the program runs in a process group of its
    // own in the foreground, under a parent in the terminal's session that passes its end
    // on, so that a stop signal really stops it.
    bool as_job = false;
    unsigned short rows = 24, columns = 80;
  };

  PtyProgram() : PtyProgram(Options{}) {}
  explicit PtyProgram(const Options& options) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave_name = ptsname(master_);
    winsize size{};
    size.ws_row = options.rows;
    size.ws_col = options.columns;
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(master_, &initial_);
    std::vector<char*> envp;
    for (const std::string& variable : options.env)
      envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    int job_pipe[2] = {-1, -1};
    if (options.as_job && pipe(job_pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      if (options.nonblocking) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (slave > 2) close(slave);
      close(master_);
      if (!options.output_file.empty()) {
        const int file = open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 1);
        close(file);
      }
      // Signals that dump core end the program without leaving a core file behind.
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (options.as_job) RunAsJob(job_pipe);
      const std::string path = testing_support::ProgramPath();
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      execve(argv[0], argv, envp.data());
      _exit(127);
    }
    job_ = pid_;
    if (options.as_job) {
      close(job_pipe[1]);
      if (read(job_pipe[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
      close(job_pipe[0]);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0) {
      if (job_ > 0 && job_ != pid_) kill(job_, SIGKILL);  // its parent still waits for it
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // The program's process id (with as_job, not that of its parent).
  int pid() const { return job_; }
  bool Started() const { return pid_ > 0; }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads what the program writes until `text` has come (after `from`); false at the deadline.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + kPtyDeadline;
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
    }
    return true;
  }
  // Waits for the end of the program, reading its last output; the wait status.
  int WaitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kPtyDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      ReadSome(20);
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        while (ReadSome(0)) {
        }
        pid_ = job_ = 0;
        return status_;
      }
    }
    return -1;
  }
  const std::string& Output() const { return output_; }
  // Puts the terminal back to its settings before the program, as a shell does for itself
  // while a job is stopped.
  void RestoreSettings() { tcsetattr(master_, TCSANOW, &initial_); }
  bool SettingsAsFound() const {
    termios now{};
    tcgetattr(master_, &now);
    return now.c_iflag == initial_.c_iflag && now.c_oflag == initial_.c_oflag &&
           now.c_lflag == initial_.c_lflag &&
           std::memcmp(now.c_cc, initial_.c_cc, sizeof now.c_cc) == 0;
  }

 private:
  // In the child: forks the program off into a foreground process group of its own and
  // returns in it; the parent stays, tells the test the program's id and ends as it ends.
  static void RunAsJob(int job_pipe[2]) {
    const pid_t job = fork();
    if (job == 0) {
      close(job_pipe[0]);
      close(job_pipe[1]);
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);  // taking the foreground from the background
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
      return;
    }
    close(job_pipe[0]);
    if (write(job_pipe[1], &job, sizeof job) != sizeof job) _exit(127);
    close(job_pipe[1]);
    int status = 0;
    while (waitpid(job, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
  }

  bool ReadSome(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return timeout_ms > 0;  // nothing yet: keep waiting
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;  // the child of the test
  pid_t job_ = -1;  // the program
  int status_ = 0;
  termios initial_{};
  std::string output_;
};

}  // namespace testing_support
