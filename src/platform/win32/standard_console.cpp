// Binds the process's standard input and output to the console layer.
//
// A standard output that is a console gets the screen layer on the console's cells;
// otherwise (a pipe, a file) the placed bytes are written to it as a stream. A standard
// input that is a console gives keys from its input records; otherwise its bytes are the
// typed keys. The console keeps what the run left on it: there is nothing to give back at
// the end, but a console window of the run's own waits for a key after a report
// (platform/win32/own_window_wait.h).
#include "platform/console_binding.h"

#include <windows.h>

#include <new>

#include "console/console_layer.h"
#include "console/input/stream_key_input.h"
#include "console/screen/cell_screen.h"
#include "platform/byte_sink.h"
#include "platform/vt/cp866_forms.h"
#include "platform/vt/stream_screen.h"
#include "platform/win32/console_device.h"
#include "platform/win32/console_keys.h"
#include "platform/win32/own_window_wait.h"

namespace platform::win32 {
namespace {

using console::CellScreen;
using console::StreamKeyInput;
using vt::StreamScreen;

// Static storage for the chosen devices: bound once, never freed, nothing allocated.
alignas(ConsoleDevice) unsigned char device_storage[sizeof(ConsoleDevice)];
alignas(CellScreen) unsigned char cell_screen_storage[sizeof(CellScreen)];
alignas(StreamScreen) unsigned char stream_screen_storage[sizeof(StreamScreen)];
alignas(ConsoleKeyInput) unsigned char console_keys_storage[sizeof(ConsoleKeyInput)];
alignas(StreamKeyInput) unsigned char stream_keys_storage[sizeof(StreamKeyInput)];

}  // namespace
}  // namespace platform::win32

namespace platform {

void BindStandardConsole() {
  using namespace win32;
  using console::KeyInput, console::Screen;
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);  // kept for key input

  Screen* screen = nullptr;
  if (IsConsoleOutput(output)) {
    auto* device = new (device_storage) ConsoleDevice();
    screen = new (cell_screen_storage) CellScreen(*device);
    WaitForKeyAfterReportInOwnWindow();
  } else {
    // Pipes on Windows carry UTF-8, as on Linux, so that one transcript serves both.
    screen =
        new (stream_screen_storage) StreamScreen(kStandardOutputSink, vt::kUtf8StreamForms.form);
  }

  KeyInput* keys = nullptr;
  if (IsConsoleInput(input))
    keys = new (console_keys_storage) ConsoleKeyInput(input);
  else
    keys = new (stream_keys_storage) StreamKeyInput(StandardHandle::kInput);
  console::BindConsole(*screen, *keys);
}

}  // namespace platform
