// The console binding of the web build. In the page, standard input and output are the
// terminal widget (character devices): the screen layer draws an 80×25 window on it with
// VT sequences, and keys come through the page's key handler. Under the node runner they
// are pipes or files: bytes are written and read as plain streams.
#include <new>

#include "console/console_layer.h"
#include "console/input/stream_key_input.h"
#include "console/screen/cell_screen.h"
#include "platform/byte_sink.h"
#include "platform/console_binding.h"
#include "platform/process_services.h"
#include "platform/vt/cp866_forms.h"
#include "platform/vt/stream_screen.h"
#include "platform/vt/terminal_device.h"
#include "platform/web/web_key_input.h"

namespace platform::web {
namespace {

// The page's terminal widget is made with this size, fixed for the run.
constexpr int kRows = 25;
constexpr int kColumns = 80;

// Static storage for the chosen devices: bound once, never freed, nothing allocated.
struct Storage {
  alignas(vt::TerminalDevice) unsigned char device[sizeof(vt::TerminalDevice)];
  alignas(console::CellScreen) unsigned char cell_screen[sizeof(console::CellScreen)];
  alignas(vt::StreamScreen) unsigned char stream_screen[sizeof(vt::StreamScreen)];
  alignas(WebKeyInput) unsigned char web_keys[sizeof(WebKeyInput)];
  alignas(console::StreamKeyInput) unsigned char stream_keys[sizeof(console::StreamKeyInput)];
};
constinit Storage storage{};

}  // namespace
}  // namespace platform::web

namespace platform {

void BindStandardConsole() {
  using namespace web;
  // UTF-8 both ways: what the terminal widget draws and what the node runner's pipes carry.
  console::Screen* screen = nullptr;
  if (IsCharacterDevice(StandardHandle::kOutput)) {
    auto* device = new (storage.device)
        vt::TerminalDevice(kStandardOutputSink, kRows, kColumns, vt::kUtf8CellForms.form);
    screen = new (storage.cell_screen) console::CellScreen(*device);
  } else {
    screen = new (storage.stream_screen)
        vt::StreamScreen(kStandardOutputSink, vt::kUtf8StreamForms.form);
  }
  console::KeyInput* keys = nullptr;
  if (IsCharacterDevice(StandardHandle::kInput))
    keys = new (storage.web_keys) WebKeyInput();
  else
    keys = new (storage.stream_keys) console::StreamKeyInput(StandardHandle::kInput);
  console::BindConsole(*screen, *keys);
}

}  // namespace platform
