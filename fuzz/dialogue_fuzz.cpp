// The whole dialogue on the memory device with arbitrary keys. Every run ends with exit
// code 0 or one of the run-time errors the dialogue can raise (100 when the keys run out
// where a number is expected, 106, 200, 201, 205, 207), with the report for an error, and
// never crashes. Real crashes (SIGSEGV, SIGBUS, SIGILL) are left to the sanitizers.
//
// Input bytes are typed keys; LF and CR are Enter. Byte 0 starts a two-byte command that
// gives the keys a pipe cannot: the cursor block, the keypad, function keys, key releases
// and held modifiers, which drive the Alt composition.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/input/key_event.h"
#include "fuzz_check.h"
#include "support/in_process_dialogue.h"
#include "support/scripted_key_input.h"

namespace {

// Longer inputs are not run (libFuzzer is given the same limit): each byte adds at most
// one key, so the script always fits.
constexpr std::size_t kMaxInput = NEWTON_FUZZ_MAX_LEN;

void Command(console::ScriptedKeyInput& keys, std::uint8_t c) {
  using namespace console;
  static constexpr std::uint8_t kCursorBlock[] = {
      kScanHome, kScanUp,   kScanPageUp,   kScanLeft,   kScanRight,
      kScanEnd,  kScanDown, kScanPageDown, kScanInsert, kScanDelete};
  static constexpr KeyModifier kModifiers[] = {kLeftAlt, kRightAlt, kLeftCtrl, kRightCtrl, kShift};
  const std::uint8_t n = c >> 5;  // which kind of key
  const std::uint8_t k = c & 31;  // which key of that kind
  switch (n) {
    case 0:
      keys.CursorKey(kCursorBlock[k % 10]);
      break;
    case 1:
      keys.KeypadDigit(k % 10);
      break;
    case 2:
      k & 1 ? keys.KeypadSlash() : keys.KeypadEnter();
      break;
    case 3:
      keys.FunctionKey(1 + k % 12);
      break;
    case 4:
      keys.Hold(kModifiers[k % 5]);
      break;
    case 5:
      keys.Release(kModifiers[k % 5]);
      break;
    case 6:
      keys.KeyUp(static_cast<std::uint8_t>('0' + k % 10));
      break;
    default:
      keys.TwoByte(k);
      break;
  }
}

bool IsDialogueNumber(int code) {
  switch (code) {
    case 0:
    case 100:
    case 106:
    case 200:
    case 201:
    case 205:
    case 207:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The report goes to memory (the fuzzer itself writes to standard error) and the fault
  // handler stays installed: no system calls per run for either. A window of 40x10 costs
  // less to clear than 80x25, and lines wrap and scroll in it sooner.
  static testing_support::InProcessDialogue dialogue(
      {.keep_fault_handler = true, .report_in_memory = true, .columns = 40, .rows = 10});
  static console::ScriptedKeyInput keys(kMaxInput);
  if (size > kMaxInput) return 0;
  keys.Clear();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b == 0 && i + 1 < size) {
      Command(keys, data[++i]);
    } else if (b == 10 || b == 13) {
      keys.Enter();
    } else {
      keys.Byte(b);
    }
  }
  const int code = dialogue.Run(keys);
  FUZZ_CHECK(IsDialogueNumber(code), "exit code %d; report:\n%s", code, dialogue.report().c_str());
  const std::string& report = dialogue.report();
  if (code == 0) {
    FUZZ_CHECK(report.empty(), "exit code 0 with a report:\n%s", report.c_str());
  } else {
    // Built in place: no allocation per run.
    char head[32];
    const int head_size = std::snprintf(head, sizeof head, "Runtime error %d at $", code);
    FUZZ_CHECK(report.compare(0, static_cast<std::size_t>(head_size), head) == 0,
               "exit code %d; report:\n%s", code, report.c_str());
    FUZZ_CHECK(report.size() >= 4 && report.compare(report.size() - 4, 4, "\r\n\r\n") == 0,
               "report does not end with its empty line:\n%s", report.c_str());
  }
  return 0;
}
