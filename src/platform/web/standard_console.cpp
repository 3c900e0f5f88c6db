// The console binding of the web build. In the page, standard input and output are the
// terminal widget (character devices): the screen layer draws an 80×25 window on it with
// VT sequences, and keys come through the page's key handler. Under the node runner they
// are pipes or files: bytes are written and read as plain streams.
#include <new>

#include "console/console_layer.h"
#include "console/screen/cell_screen.h"
#include "console/screen/stream_key_input.h"
#include "platform/console_binding.h"
#include "platform/posix/charset.h"
#include "platform/posix/stream_screen.h"
#include "platform/posix/terminal_device.h"
#include "platform/process_services.h"
#include "platform/web/web_key_input.h"

namespace console {
namespace {

constexpr int kStandardOutput = 1;
// The page's terminal widget is made with this size, fixed for the run.
constexpr int kRows = 25;
constexpr int kColumns = 80;

constinit LocaleCharset charset;  // UTF-8: what the terminal widget draws
struct Storage {
  alignas(TerminalDevice) unsigned char device[sizeof(TerminalDevice)];
  alignas(CellScreen) unsigned char cell_screen[sizeof(CellScreen)];
  alignas(StreamScreen) unsigned char stream_screen[sizeof(StreamScreen)];
  alignas(WebKeyInput) unsigned char web_keys[sizeof(WebKeyInput)];
  alignas(StreamKeyInput) unsigned char stream_keys[sizeof(StreamKeyInput)];
};
constinit Storage storage{};

}  // namespace

void BindStandardConsole() {
  Screen* screen = nullptr;
  if (platform::IsCharacterDevice(platform::StandardHandle::kOutput)) {
    auto* device = new (storage.device) TerminalDevice(kStandardOutput, kRows, kColumns, charset);
    screen = new (storage.cell_screen) CellScreen(*device);
  } else {
    screen = new (storage.stream_screen) StreamScreen(kStandardOutput, charset);
  }
  KeyInput* keys = nullptr;
  if (platform::IsCharacterDevice(platform::StandardHandle::kInput))
    keys = new (storage.web_keys) WebKeyInput();
  else
    keys = new (storage.stream_keys) StreamKeyInput(platform::StandardHandle::kInput);
  BindConsole(*screen, *keys);
}

}  // namespace console
