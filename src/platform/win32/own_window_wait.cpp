#include "platform/win32/own_window_wait.h"

#include <windows.h>

#include "failure/exit_steps.h"
#include "failure/runtime_error.h"

namespace platform::win32 {
namespace {

UINT exit_code = 0;

// Ctrl+C, Ctrl+Break and the window's close end the wait too, with the run's exit code.
BOOL WINAPI EndOnControlEvent(DWORD) {
  ExitProcess(exit_code);
}

// The console's window is asked of the window manager only here, at the end of a failed
// run: the program imports nothing but KERNEL32 and the C library.
bool ConsoleWindowVisible() {
  const HWND window = GetConsoleWindow();
  if (window == nullptr) return false;
  const HMODULE user = LoadLibraryA("user32.dll");
  if (user == nullptr) return false;
  using IsWindowVisibleFunction = BOOL(WINAPI*)(HWND);
  const auto is_visible = reinterpret_cast<IsWindowVisibleFunction>(
      reinterpret_cast<void*>(GetProcAddress(user, "IsWindowVisible")));
  return is_visible != nullptr && is_visible(window) != 0;
}

bool AloneInOwnWindow() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 && ConsoleWindowVisible();
}

void WaitForKeyPress() {
  if (failure::Failure().ErrorLocation == 0 || !AloneInOwnWindow()) return;
  // Standard input may be redirected: the keys come from the console itself.
  const HANDLE input =
      CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  exit_code = static_cast<UINT>(failure::Failure().ProcessExitCode);
  SetConsoleCtrlHandler(EndOnControlEvent, TRUE);
  FlushConsoleInputBuffer(input);  // keys typed before the report was shown do not count
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace

void WaitForKeyAfterReportInOwnWindow() {
  failure::RegisterExitStep(failure::ExitStage::kRelease, WaitForKeyPress);
}

}  // namespace platform::win32
