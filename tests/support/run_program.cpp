/*
 * Runs the program as a child process with a pipe on each standard stream and gathers both outputs
 * and the way it ended. A single poll loop feeds the input and drains the two outputs together, so
 * neither process can block for good on a full pipe. The loop ends when both outputs reach end of
 * file, or when 30 seconds pass without any activity. Only then is the child reaped and its status
 * split into exit code or signal.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {

std::string ProgramPath() {
  return NEWTON_CALC_PATH;
}

ProgramRun RunProgram(const std::string& input, const std::vector<std::string>& env) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  // The child drops the original descriptors once they are duplicated. If it kept its copy of
  // in_pipe[1], it would never see end of file on its own standard input.
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
    posix_spawn_file_actions_addclose(&actions, fd);

  std::vector<std::string> environment = env;
  bool has_locale = false;
  for (const auto& e : env) has_locale |= e.rfind("LC_ALL=", 0) == 0 || e.rfind("LANG=", 0) == 0;
  if (!has_locale) environment.push_back("LC_ALL=C");
  // envp points into the strings of environment, so that vector must not change from here until
  // the spawn.
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = ProgramPath();
  char* argv[] = {path.data(), nullptr};

  pid_t pid;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
    throw std::runtime_error("spawn failed");
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends: while it held a write end of an output pipe, reading
  // that pipe would never report end of file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A pipe that polls as writable may have room for only part of the input; without O_NONBLOCK a
  // large write would stall while the outputs fill up.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  // A program may exit before reading all its input. With SIGPIPE ignored, which holds for the
  // whole test process, write fails with EPIPE instead of killing the tests.
  signal(SIGPIPE, SIG_IGN);

  ProgramRun run;
  std::size_t written = 0;
  bool in_open = true, out_open = true, err_open = true;
  if (input.empty()) {
    close(in_pipe[1]);
    in_open = false;
  }
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
    if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
    if (in_open) fds[n++] = {in_pipe[1], POLLOUT, 0};
    if (poll(fds, n, 30000) <= 0) break;  // a hang: give up, the test fails on the result
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_pipe[1]) {
        ssize_t k = write(in_pipe[1], input.data() + written, input.size() - written);
        if (k > 0) written += static_cast<std::size_t>(k);
        // EAGAIN means try again on the next round; after another error the rest of the input is
        // given up by counting it as written, which closes the pipe below.
        if (k < 0 && errno != EAGAIN) written = input.size();
        if (written == input.size()) {
          close(in_pipe[1]);
          in_open = false;
        }
        continue;
      }
      char buffer[65536];
      ssize_t k = read(fds[i].fd, buffer, sizeof buffer);
      if (k <= 0) {
        close(fds[i].fd);
        (fds[i].fd == out_pipe[0] ? out_open : err_open) = false;
        continue;
      }
      (fds[i].fd == out_pipe[0] ? run.output : run.error).append(buffer, k);
    }
  }
  if (in_open) close(in_pipe[1]);
  if (out_open) close(out_pipe[0]);
  if (err_open) close(err_pipe[0]);
  int status = 0;
  // An output still open here means the loop gave up early, so the child is killed first;
  // otherwise waitpid could wait forever on a hung program.
  if (out_open || err_open) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace testing_support
