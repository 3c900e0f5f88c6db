// The whole process: newton-calc against a minimal C program that writes the same bytes,
// both fed the example session through a pipe (as `printf '1\n1\n0.5\n3\n\n' | newton-calc`).
// Runs the two alternately (after a warm-up) and prints the median wall time of each, the
// median of the ratios of each pair of neighbouring runs (which a change in the machine's
// load between runs moves far less than a ratio of medians), and the same for the peak
// resident memory. Also the counts behind the time: page faults of each process (from
// its rusage; one anonymous page fault costs several microseconds) and its system calls
// from exec to exit (counted under ptrace, loader included).
//
// The peak is read from the child's own /proc status (VmHWM) when it stops at its exit
// under ptrace, in separate runs: ru_maxrss would include the parent's memory, which the
// child shares until its exec.
//
// Usage: process_bench NEWTON_CALC PEER [RUNS]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kInput[] = "1\n1\n0.5\n3\n\n";

struct Measurement {
  double seconds = 0;
  int status = 0;
  long page_faults = 0;
  std::string output;
};

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Measurement RunOnce(const char* path) {
  int in_pipe[2], out_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) std::exit(2);
  // The input fits the pipe: written and closed before the child starts.
  if (write(in_pipe[1], kInput, sizeof kInput - 1) != sizeof kInput - 1) std::exit(2);
  close(in_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  char locale[] = "LC_ALL=C";
  char* envp[] = {locale, nullptr};
  char* argv[] = {const_cast<char*>(path), nullptr};

  Measurement m;
  const double start = Now();
  pid_t pid;
  if (posix_spawn(&pid, path, &actions, nullptr, argv, envp) != 0) {
    std::perror(path);
    std::exit(2);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(out_pipe[0], buffer, sizeof buffer)) > 0;) m.output.append(buffer, n);
  close(out_pipe[0]);
  rusage usage{};
  wait4(pid, &m.status, 0, &usage);
  m.seconds = Now() - start;
  m.page_faults = usage.ru_minflt + usage.ru_majflt;
  posix_spawn_file_actions_destroy(&actions);
  return m;
}

struct Footprint {
  long peak_kib = 0;      // VmHWM, 0 when it cannot be read
  long system_calls = 0;  // from the exec to the exit, loader included
};

// The footprint of the process image that `path` runs as.
Footprint MeasureFootprint(const char* path) {
  int in_pipe[2];
  if (pipe(in_pipe) != 0) std::exit(2);
  if (write(in_pipe[1], kInput, sizeof kInput - 1) != sizeof kInput - 1) std::exit(2);
  close(in_pipe[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    char locale[] = "LC_ALL=C";
    char* envp[] = {locale, nullptr};
    char* argv[] = {const_cast<char*>(path), nullptr};
    execve(path, argv, envp);
    _exit(127);
  }
  close(in_pipe[0]);
  Footprint footprint;
  long syscall_stops = 0;
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at its exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_TRACESYSGOOD));
  ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      ++syscall_stops;  // one at the entry of a call, one at its return
      ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    } else if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      const std::string file = "/proc/" + std::to_string(pid) + "/status";
      if (FILE* f = std::fopen(file.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
          if (std::sscanf(line, "VmHWM: %ld", &footprint.peak_kib) == 1) break;
        std::fclose(f);
      }
      ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    } else {
      // Pass on any other signal the child receives.
      ptrace(PTRACE_SYSCALL, pid, nullptr,
             reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
    }
  }
  // exit_group has an entry and no return.
  footprint.system_calls = (syscall_stops + 1) / 2;
  return footprint;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s NEWTON_CALC PEER [RUNS]\n", argv[0]);
    return 2;
  }
  const char* ours = argv[1];
  const char* peer = argv[2];
  const int runs = argc > 3 ? std::atoi(argv[3]) : 300;

  const Measurement first_ours = RunOnce(ours), first_peer = RunOnce(peer);
  const bool same_bytes = first_ours.output == first_peer.output;
  for (int i = 0; i < 20; ++i) RunOnce(ours), RunOnce(peer);  // warm-up: page cache, loader

  std::vector<double> ours_s, peer_s, time_ratios, ours_faults, peer_faults;
  bool ours_ok = true;
  for (int i = 0; i < runs; ++i) {
    // Each goes first in every other pair: the second of two runs finds warmer caches.
    Measurement a, b;
    if (i % 2 == 0) {
      a = RunOnce(ours);
      b = RunOnce(peer);
    } else {
      b = RunOnce(peer);
      a = RunOnce(ours);
    }
    ours_ok &= WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0;
    ours_s.push_back(a.seconds);
    peer_s.push_back(b.seconds);
    time_ratios.push_back(a.seconds / b.seconds);
    ours_faults.push_back(static_cast<double>(a.page_faults));
    peer_faults.push_back(static_cast<double>(b.page_faults));
  }
  // The peak moves by a few pages from run to run with what the kernel maps ahead of a
  // page fault from the page cache: the median of 101 pairs.
  std::vector<double> ours_peaks, peer_peaks, memory_ratios;
  long ours_calls = 0, peer_calls = 0;
  for (int i = 0; i < 101; ++i) {
    const Footprint fa = MeasureFootprint(ours), fb = MeasureFootprint(peer);
    const long a = fa.peak_kib, b = fb.peak_kib;
    ours_calls = fa.system_calls;
    peer_calls = fb.system_calls;
    ours_peaks.push_back(static_cast<double>(a));
    peer_peaks.push_back(static_cast<double>(b));
    if (b > 0) memory_ratios.push_back(static_cast<double>(a) / static_cast<double>(b));
  }
  const double ours_median = Median(ours_s), peer_median = Median(peer_s);
  const double time_ratio = Median(time_ratios);
  const long ours_peak = static_cast<long>(Median(ours_peaks));
  const long peer_peak = static_cast<long>(Median(peer_peaks));
  const double memory_ratio = memory_ratios.empty() ? 0 : Median(memory_ratios);

  std::printf("\nWhole process, example session through a pipe, %d runs each:\n", runs);
  std::printf("  same output bytes as the minimal C program: %s\n",
              same_bytes ? "yes" : "NO (the figures compare unlike work)");
  if (!ours_ok) std::printf("  newton-calc did not always exit with 0\n");
  std::printf(
      "  median wall time   newton-calc %8.1f us   minimal C %8.1f us   pair ratio %.3f"
      "  (target <= 1.05: %s)\n",
      ours_median * 1e6, peer_median * 1e6, time_ratio, time_ratio <= 1.05 ? "met" : "MISSED");
  std::printf(
      "  peak resident      newton-calc %8ld KiB  minimal C %8ld KiB  pair ratio %.3f"
      "  (target <= 1.05: %s)\n",
      ours_peak, peer_peak, memory_ratio, memory_ratio <= 1.05 ? "met" : "MISSED");
  std::printf("  page faults        newton-calc %8.0f      minimal C %8.0f      (medians)\n",
              Median(ours_faults), Median(peer_faults));
  std::printf("  system calls       newton-calc %8ld      minimal C %8ld      (exec to exit)\n",
              ours_calls, peer_calls);
  return 0;
}
