// Console input records as line input's keys: the record translation, then PollKey's
// rules on what a Windows console reports (releases, modifiers, the enhanced flag, the
// Alt composition from keypad scan codes).
#include "platform/win32/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/input/key_reader.h"

namespace {

using console::KeyEvent;

KEY_EVENT_RECORD Record(bool down, WORD vk, WORD scan, WCHAR c, DWORD state = 0) {
  KEY_EVENT_RECORD r{};
  r.bKeyDown = down;
  r.wRepeatCount = 1;
  r.wVirtualKeyCode = vk;
  r.wVirtualScanCode = scan;
  r.uChar.UnicodeChar = c;
  r.dwControlKeyState = state;
  return r;
}

TEST(KeyRecords, TranslateIntoKeyEvents) {
  struct Case {
    KEY_EVENT_RECORD record;
    KeyEvent event;
  } cases[] = {
      {Record(true, 'A', 30, L'a'), {true, console::kVkOther, 30, 'a', 0}},
      // Cyrillic letters become their code page 866 bytes, whatever the input code page.
      {Record(true, 'F', 33, L'\u0410'), {true, console::kVkOther, 33, 0x80, 0}},
      {Record(true, 'F', 33, L'\u044F'), {true, console::kVkOther, 33, 0xEF, 0}},
      // A character code page 866 lacks gives neither a character nor a scan code.
      {Record(true, 'E', 18, L'\u20AC', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
       {true, console::kVkOther, 0, 0, console::kRightAlt | console::kLeftCtrl}},
      {Record(true, VK_OEM_1, 26, L'\u00FC'), {true, console::kVkOther, 0, 0, 0}},
      {Record(true, VK_NUMPAD4, 75, L'\u263A', LEFT_ALT_PRESSED),
       {true, console::kVkOther, 0, 0, console::kLeftAlt}},
      {Record(false, VK_MENU, 56, 0, LEFT_ALT_PRESSED),
       {false, console::kVkAlt, 56, 0, console::kLeftAlt}},
      {Record(true, VK_LSHIFT, 42, 0, SHIFT_PRESSED),
       {true, console::kVkShift, 42, 0, console::kShift}},
      {Record(true, VK_RCONTROL, 29, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY),
       {true, console::kVkControl, 29, 0, console::kRightCtrl | console::kEnhancedKey}},
      {Record(true, VK_HOME, 71, 0, ENHANCED_KEY | NUMLOCK_ON),
       {true, console::kVkOther, 71, 0, console::kEnhancedKey}},
      {Record(true, VK_NUMPAD6, 77, L'6', LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED),
       {true, console::kVkOther, 77, '6', console::kLeftAlt | console::kRightAlt}},
      {Record(true, VK_CAPITAL, 58, 0, CAPSLOCK_ON), {true, console::kVkCapsLock, 58, 0, 0}},
  };
  for (const auto& c : cases) {
    const KeyEvent e = platform::win32::KeyEventOf(c.record);
    EXPECT_EQ(e.pressed, c.event.pressed) << c.record.wVirtualKeyCode;
    EXPECT_EQ(e.virtual_key, c.event.virtual_key) << c.record.wVirtualKeyCode;
    EXPECT_EQ(e.scan_code, c.event.scan_code) << c.record.wVirtualKeyCode;
    EXPECT_EQ(e.character, c.event.character) << c.record.wVirtualKeyCode;
    EXPECT_EQ(e.modifiers, c.event.modifiers) << c.record.wVirtualKeyCode;
  }
}

// The records a console gives for a sequence of keys, fed to PollKey/NextKey.
class RecordInput final : public console::KeyInput {
 public:
  explicit RecordInput(std::vector<KEY_EVENT_RECORD> records) : records_(std::move(records)) {}
  bool TakeEvent(KeyEvent& event) override {
    if (next_ == records_.size()) return false;
    event = platform::win32::KeyEventOf(records_[next_++]);
    return true;
  }
  bool WaitForEvents() override { return next_ < records_.size(); }

 private:
  std::vector<KEY_EVENT_RECORD> records_;
  std::size_t next_ = 0;
};

std::vector<int> Keys(std::vector<KEY_EVENT_RECORD> records) {
  RecordInput input(std::move(records));
  console::KeyReader reader(input);
  std::vector<int> keys;
  for (std::uint8_t key; reader.NextKey(key);) keys.push_back(key);
  return keys;
}

// Alt held, keypad digits (with Num Lock on: the console gives the digit's character),
// Alt released: the composed byte, modulo 256; 0 gives nothing.
std::vector<KEY_EVENT_RECORD> AltKeypad(std::vector<WORD> scans) {
  std::vector<KEY_EVENT_RECORD> r = {Record(true, VK_MENU, 56, 0, LEFT_ALT_PRESSED)};
  for (WORD scan : scans) {
    r.push_back(Record(true, VK_NUMPAD0, scan, 0, LEFT_ALT_PRESSED | NUMLOCK_ON));
    r.push_back(Record(false, VK_NUMPAD0, scan, 0, LEFT_ALT_PRESSED | NUMLOCK_ON));
  }
  r.push_back(Record(false, VK_MENU, 56, 0, 0));
  return r;
}

TEST(KeyRecords, ConsoleKeySequences) {
  EXPECT_EQ(Keys(AltKeypad({77, 76})), (std::vector<int>{65}));      // 6 5
  EXPECT_EQ(Keys(AltKeypad({80, 76, 77})), (std::vector<int>{}));    // 2 5 6: 256 = 0
  EXPECT_EQ(Keys(AltKeypad({81, 82, 82})), (std::vector<int>{44}));  // 3 0 0: 300 = 44
  // Keypad Enter and keypad /: the enhanced flag makes them two-byte keys.
  EXPECT_EQ(Keys({Record(true, VK_RETURN, 28, L'\r', ENHANCED_KEY),
                  Record(true, VK_DIVIDE, 53, L'/', ENHANCED_KEY)}),
            (std::vector<int>{0, 28, 0, 53}));
  // The cursor block: Home, End, Left, Right, with no character.
  EXPECT_EQ(
      Keys({Record(true, VK_HOME, 71, 0, ENHANCED_KEY), Record(true, VK_END, 79, 0, ENHANCED_KEY),
            Record(true, VK_LEFT, 75, 0, ENHANCED_KEY),
            Record(true, VK_RIGHT, 77, 0, ENHANCED_KEY)}),
      (std::vector<int>{0, 71, 0, 79, 0, 75, 0, 77}));
  // Releases and modifier presses give nothing; Esc, Shift+Tab and a repeated key.
  KEY_EVENT_RECORD repeated = Record(true, '1', 2, L'1');
  repeated.wRepeatCount = 3;
  EXPECT_EQ(Keys({Record(true, VK_SHIFT, 42, 0, SHIFT_PRESSED),
                  Record(true, VK_TAB, 15, L'\t', SHIFT_PRESSED),
                  Record(false, VK_TAB, 15, L'\t', SHIFT_PRESSED),
                  Record(false, VK_SHIFT, 42, 0, 0), Record(true, VK_ESCAPE, 1, 27), repeated}),
            (std::vector<int>{0, 15, 27, '1'}));
  // Characters code page 866 lacks type nothing that line input acts on.
  const std::uint8_t ignored = console::kIgnoredExtendedCode;
  EXPECT_EQ(Keys({Record(true, '1', 2, L'1'), Record(true, VK_OEM_1, 26, L'\u00FC'),
                  Record(true, 'E', 18, L'\u20AC', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
                  Record(true, VK_RETURN, 28, L'\u2603'), Record(true, 'F', 33, L'\u0444')}),
            (std::vector<int>{'1', 0, ignored, 0, ignored, 0, ignored, 0xE4}));
}

}  // namespace
