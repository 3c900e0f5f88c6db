/*
 * Runs a shell command in a detached tmux pane and reads back its screen, cursor and files.
 * Requests to the session go through Tmux, which adds the private socket name and runs the client
 * with Capture. The constructor starts a script that blocks on a fifo, asks for recording, and
 * only then releases the script. From there the script and the methods meet in the scratch folder,
 * where the script leaves its settings and status files. The waiting methods poll, and report a
 * timeout by their return value.
 */
#include "support/tmux_session.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/run_program.h"

extern char** environ;

namespace testing_support {
namespace {

// Each wait counts this from its own start, so several waits in a row can take longer together.
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// Runs a program with arguments (no shell), returns its standard output.
std::string Capture(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    // Standard input and error go to /dev/null: the child cannot take the tests' input, and its
    // messages stay out of the terminal.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    unsetenv("TMUX");  // a private server, even when the tests run inside tmux
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit() would
    // run and flush a second time.
    _exit(127);
  }
  // While the parent held its own write end, read would never report end of file and the loop
  // below would hang.
  close(out[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote closes the string, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string, which the polling methods rely on.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

bool TmuxSession::Available() {
  // command -v is a shell builtin, so this check needs sh.
  return Capture({"sh", "-c", "command -v tmux >/dev/null 2>&1 && echo yes"}) == "yes\n";
}

TmuxSession::TmuxSession(int columns, int rows, const std::string& command) : rows_(rows) {
  static std::atomic<int> counter{0};
  // The process id separates parallel test processes, the counter the sessions within one process.
  socket_ = "newton-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  if (directory_.Path().empty()) throw std::runtime_error("no scratch folder");
  const std::string d = directory_.Path();
  // The fifo must exist before the script starts, because its read line opens it.
  if (mkfifo((d + "/go").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");

  // Interrupt and quit keys reach the program; the script survives them to record the
  // settings afterwards.
  std::ofstream script(d + "/run.sh");
  // The trap runs a no-op instead of ignoring the signals: ignored signals would stay ignored in
  // the command, trapped ones return to their defaults there. $? is saved before stty overwrites
  // it. The status is written under a temporary name and renamed last, so once status exists it is
  // complete and the after file has been written.
  script << "PROGRAM=" << Quoted(ProgramPath()) << "\n"
         << "DIR=" << Quoted(d) << "\n"
         << "trap ':' INT QUIT\n"
         << "read go < " << Quoted(d + "/go") << "\n"
         << "stty -g > " << Quoted(d + "/before") << "\n"
         << command << "\n"
         << "status=$?\n"
         << "stty -g > " << Quoted(d + "/after") << "\n"
         << "echo $status > " << Quoted(d + "/status.tmp") << "\n"
         << "mv " << Quoted(d + "/status.tmp") << " " << Quoted(d + "/status") << "\n"
         << "exec sleep 3600\n";
  // Flushes the script to disk before tmux starts a shell on it.
  script.close();

  // The empty configuration keeps the user's own tmux settings out of the session.
  Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8",
        "sh " + Quoted(d + "/run.sh")});
  Tmux({"pipe-pane", "-t", "t", "-o", "cat > " + Quoted(d + "/output")});

  // Let the script go on: the write waits for its reader, within the deadline.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    // With O_NONBLOCK, opening a fifo for writing fails until a reader has it open, so the loop
    // can retry and still keep its deadline.
    const int fd = open((d + "/go").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      const char line[] = "go\n";
      if (write(fd, line, sizeof line - 1) < 0) throw std::runtime_error("write to fifo failed");
      close(fd);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("script did not start");
    std::this_thread::sleep_for(kPollInterval);
  }
}

TmuxSession::~TmuxSession() {
  // Runs before directory_ is destroyed, so the server is told to stop before its folder is
  // removed.
  Tmux({"kill-server"});
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Capture(argv);
}

std::vector<std::string> TmuxSession::Screen() {
  std::vector<std::string> rows = Lines(Tmux({"capture-pane", "-p", "-t", "t"}));
  // Pads with empty strings, so each row below rows_ can be indexed even when tmux returns fewer
  // lines.
  rows.resize(static_cast<std::size_t>(rows_));
  return rows;
}

std::vector<std::string> TmuxSession::History(int lines) {
  // Negative line numbers count up from the screen: History(5) asks for -5 to -1.
  return Lines(Tmux({"capture-pane", "-p", "-t", "t", "-S", std::to_string(-lines), "-E", "-1"}));
}

std::pair<int, int> TmuxSession::Cursor() {
  const std::string text = Tmux({"display-message", "-p", "-t", "t", "#{cursor_x},#{cursor_y}"});
  const auto comma = text.find(',');
  // Without a comma there was no usable answer; otherwise "12,3" gives column 12, row 3.
  if (comma == std::string::npos) return {-1, -1};
  return {std::atoi(text.substr(0, comma).c_str()), std::atoi(text.substr(comma + 1).c_str())};
}

std::string TmuxSession::Format(const std::string& format) {
  std::string text = Tmux({"display-message", "-p", "-t", "t", format});
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool TmuxSession::WaitForFormat(const std::string& format, const std::string& value) {
  // Borrows the polling loop and ignores the screen it captures.
  return WaitForScreen([&](const std::vector<std::string>&) { return Format(format) == value; });
}

void TmuxSession::Keys(const std::vector<std::string>& keys) {
  for (const auto& key : keys) Tmux({"send-keys", "-t", "t", key});
}

void TmuxSession::Literal(const std::string& text) {
  // With -l the text "Enter" is typed as five letters instead of pressing the key.
  Tmux({"send-keys", "-t", "t", "-l", text});
}

bool TmuxSession::WaitForScreen(const std::function<bool(const std::vector<std::string>&)>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready(Screen())) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

bool TmuxSession::WaitForRow(int row, const std::string& text) {
  return WaitForScreen([&](const std::vector<std::string>& screen) {
    return screen[static_cast<std::size_t>(row)] == text;
  });
}

int TmuxSession::WaitForExit() {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  const std::string path = directory_.Path("status");
  while (std::chrono::steady_clock::now() < deadline) {
    struct stat info;
    // The file's existence is enough to read it, since the script renames it into place complete.
    if (stat(path.c_str(), &info) == 0) return std::atoi(ReadWhole(path).c_str());
    std::this_thread::sleep_for(kPollInterval);
  }
  return -1;
}

std::string TmuxSession::ReadFile(const std::string& name) const {
  return ReadWhole(directory_.Path(name));
}

bool TmuxSession::WaitForFile(const std::string& name,
                              const std::function<bool(const std::string&)>& ready) const {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    // Until the file exists, ready is called with an empty string.
    if (ready(ReadFile(name))) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

std::string TmuxSession::SettingsBefore() const {
  return ReadFile("before");
}
std::string TmuxSession::SettingsAfter() const {
  return ReadFile("after");
}
std::string TmuxSession::Output() const {
  return ReadFile("output");
}

int TmuxSession::ProgramPid() {
  const int shell = std::atoi(Tmux({"display-message", "-p", "-t", "t", "#{pane_pid}"}).c_str());
  if (shell <= 0) return 0;
  // Only direct children of the pane's process are searched.
  std::istringstream children(
      ReadWhole("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children"));
  for (int child; children >> child;) {
    // The kernel ends comm with a newline, hence the one in the comparison.
    if (ReadWhole("/proc/" + std::to_string(child) + "/comm") == "newton-calc\n") return child;
    // Under an emulator the process is the emulator running the program.
    if (ReadWhole("/proc/" + std::to_string(child) + "/cmdline").find("/newton-calc") !=
        std::string::npos)
      return child;
  }
  return 0;
}

}  // namespace testing_support
