#include "platform/posix/standard_console.h"

#include <new>

#include "console/console_layer.h"
#include "console/input/stream_key_input.h"
#include "console/screen/cell_screen.h"
#include "failure/exit_steps.h"
#include "platform/posix/charset.h"
#include "platform/posix/cold_data.h"
#include "platform/posix/kernel_calls.h"
#include "platform/posix/terminal_capability.h"
#include "platform/posix/terminal_keys.h"
#include "platform/posix/terminal_session.h"
#include "platform/posix/terminal_size.h"
#include "platform/vt/stream_screen.h"
#include "platform/vt/terminal_device.h"

namespace platform::posix {
namespace {

using console::CellScreen;
using console::StreamKeyInput;
using vt::StreamScreen;
using vt::TerminalDevice;

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
// How long start-up waits for the terminal to answer its keyboard query.
constexpr int kKeyboardQueryWaitMs = 150;
// The keypad sends its own sequences in application mode (keypad Enter is then told from
// Ctrl+J, which tmux sends for it otherwise).
constexpr char kApplicationKeypad[] = "\x1b=";
constexpr char kNormalKeypad[] = "\x1b>";

// Static storage for the chosen devices: bound once, never freed, nothing allocated.
constinit LocaleCharset charset;
// The terminal's devices, which a run through pipes never writes, stay apart from the
// stream devices, which every such run writes.
struct TerminalStorage {
  alignas(TerminalDevice) unsigned char device[sizeof(TerminalDevice)];
  alignas(CellScreen) unsigned char cell_screen[sizeof(CellScreen)];
  alignas(TerminalKeyInput) unsigned char terminal_keys[sizeof(TerminalKeyInput)];
};
NEWTON_COLD_DATA constinit TerminalStorage terminal_storage{};
struct StreamStorage {
  alignas(StreamKeyInput) unsigned char stream_keys[sizeof(StreamKeyInput)];
  alignas(StreamScreen) unsigned char stream_screen[sizeof(StreamScreen)];
};
constinit StreamStorage stream_storage{};

}  // namespace

void ReleaseStandardConsole() {
  EndTerminalSession();
}

}  // namespace platform::posix

namespace platform {

void BindStandardConsole() {
  using namespace posix;
  using console::KeyInput, console::Screen;
  charset.DetectFromLocale();
  const bool output_is_terminal = kernel::IsTerminal(kStandardOutput);
  const bool input_is_terminal = kernel::IsTerminal(kStandardInput);
  const bool controls = (output_is_terminal || input_is_terminal) && TerminalTakesCursorControl();
  if (output_is_terminal || input_is_terminal) {
    // Registered before the terminal is touched: however the run ends from here on, the
    // terminal is given back. A run through pipes has nothing to give back.
    failure::RegisterExitStep(failure::ExitStage::kRelease, ReleaseStandardConsole);
    BeginTerminalSession(input_is_terminal ? kStandardInput : -1,
                         output_is_terminal ? kStandardOutput : -1);
  }

  Screen* screen = nullptr;
  if (output_is_terminal && controls) {
    int rows = 0, columns = 0;
    QueryTerminalSize(kStandardOutput, rows, columns);
    auto* device = new (terminal_storage.device) TerminalDevice(
        kStandardOutputSink, rows, columns, charset.CellForms(), TerminalResumeCount);
    screen = new (terminal_storage.cell_screen) CellScreen(*device);
  } else {
    screen =
        new (stream_storage.stream_screen) StreamScreen(kStandardOutputSink, charset.StreamForms());
  }

  KeyInput* keys = nullptr;
  if (input_is_terminal) {
    auto* terminal_keys =
        new (terminal_storage.terminal_keys) TerminalKeyInput(kStandardInput, SessionCharacters());
    terminal_keys->SetSingleByteInput(charset.SingleByteInput());
    // Asked of the terminal the keys come from, whatever standard output is.
    if (controls && ModeTerminal() >= 0) {
      terminal_keys->EnableEnhancedKeyboard(ModeTerminal(), kKeyboardQueryWaitMs);
      AddTerminalMode(kApplicationKeypad, kNormalKeypad);
    }
    keys = terminal_keys;
  } else {
    keys = new (stream_storage.stream_keys) StreamKeyInput(StandardHandle::kInput);
  }
  console::BindConsole(*screen, *keys);
}

}  // namespace platform
