// Line input on a cell screen: echo, the editing keys, the full line, the keypad keys and
// the Alt composition, driven by scripted keyboard events.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "console/input/key_reader.h"
#include "console/input/line_buffer.h"
#include "console/input/line_editor.h"
#include "console/screen/cell_screen.h"
#include "support/memory_device.h"
#include "support/scripted_key_input.h"

namespace console {
namespace {

class LineInput : public testing::Test {
 protected:
  // Runs one EditLine over the script; returns the delivered bytes.
  std::string Edit() {
    result_ = EditLine(line_, reader_, screen_);
    return std::string(reinterpret_cast<const char*>(line_.bytes), line_.length);
  }

  MemoryDevice device_{20, 4};
  CellScreen screen_{device_};
  ScriptedKeyInput keys_;
  KeyReader reader_{keys_};
  LineBuffer line_;
  LineResult result_ = LineResult::kEndOfInput;
};

TEST_F(LineInput, TypedBytesAreEchoedAndDeliveredWithCrLf) {
  keys_.Text("12.5").Enter();
  EXPECT_EQ(Edit(), "12.5\r\n");
  EXPECT_EQ(result_, LineResult::kLine);
  EXPECT_EQ(line_.position, 0u);
  EXPECT_EQ(device_.RowText(1), "12.5" + std::string(16, ' '));
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 2}));
}

TEST_F(LineInput, EnterOnAnEmptyLineMovesToTheNextRow) {
  device_.SetCursor({6, 2});
  keys_.Enter();
  EXPECT_EQ(Edit(), "\r\n");
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 3}));
}

TEST_F(LineInput, EnterOnTheBottomRowScrolls) {
  device_.SetCursor({1, 1});
  keys_.Text("top").Enter();
  Edit();
  device_.SetCursor({1, 4});
  keys_.Text("last").Enter();
  EXPECT_EQ(Edit(), "last\r\n");
  EXPECT_EQ(device_.RowText(1), std::string(20, ' ')) << "the top row is gone";
  EXPECT_EQ(device_.RowText(3), "last" + std::string(16, ' '));
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 4}));
}

TEST_F(LineInput, HomeThenTypingOverwrites) {
  keys_.Text("12").CursorKey(kScanHome).Text("3").Enter();
  EXPECT_EQ(Edit(), "32\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 3), "32 ");
}

TEST_F(LineInput, RightMovesOverTheTextAndTypingReplacesTheNextByte) {
  keys_.Text("12345").CursorKey(kScanHome).CursorKey(kScanRight).CursorKey(kScanRight);
  keys_.Text("x").Enter();
  EXPECT_EQ(Edit(), "12x45\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 6), "12x45 ");
}

TEST_F(LineInput, RubOutWorksOnlyAtTheEndOfTheLine) {
  keys_.Text("125").CursorKey(kScanLeft).Byte(8).Enter();
  EXPECT_EQ(Edit(), "125\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 4), "125 ");
}

TEST_F(LineInput, RubOutEchoesBackspaceBlankBackspace) {
  keys_.Text("abc").Byte(8).Byte(19).Text("Z").Enter();  // Backspace, then Ctrl+S
  EXPECT_EQ(Edit(), "aZ\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 4), "aZ  ");
}

TEST_F(LineInput, RubOutAtTheLeftEdgeDoesNotReachThePreviousRow) {
  // Ten bytes fill a 10-wide row and wrap; the echoed backspace cannot pass the left edge,
  // so the blank lands on the new row and the last byte above stays visible.
  MemoryDevice device(10, 3);
  CellScreen screen(device);
  keys_.Text("0123456789").Byte(8).Enter();
  EditLine(line_, reader_, screen);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line_.bytes), line_.length), "012345678\r\n");
  EXPECT_EQ(device.RowText(1), "0123456789");
  EXPECT_EQ(device.cursor(), (CellPosition{1, 3}));
}

TEST_F(LineInput, EscapeErasesTheLineAndReturnsTheCursor) {
  device_.SetCursor({4, 2});
  keys_.Text("12").Byte(27);  // the script ends while the editor waits for the next key
  EXPECT_EQ(Edit(), "");
  EXPECT_EQ(result_, LineResult::kEndOfInput);
  EXPECT_EQ(device_.cursor(), (CellPosition{4, 2}));
  EXPECT_EQ(device_.RowText(2), std::string(20, ' '));
}

TEST_F(LineInput, EraseWorksFromTheMiddleOfTheLine) {
  keys_.Text("123").CursorKey(kScanHome).Byte(25).Text("9").Enter();  // Ctrl+Y
  EXPECT_EQ(Edit(), "9\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 4), "9   ");
}

TEST_F(LineInput, RightAndEndEchoTheBytesTheyPass) {
  // A typed line feed moves the echo down a row; passing it again with End does so too.
  keys_.Text("a").Byte(10).Text("b").CursorKey(kScanHome).CursorKey(kScanEnd).Enter();
  EXPECT_EQ(Edit(), "a\nb\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 3), "a  ");
  EXPECT_EQ(device_.RowText(2, 1, 3), "ab ");
  EXPECT_EQ(device_.RowText(3, 1, 3), " b ");
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 4}));
}

TEST_F(LineInput, TypedLineFeedIsStoredAndMovesTheEchoDown) {
  keys_.Text("1").Byte(10).Text("2").Enter();
  EXPECT_EQ(Edit(), "1\n2\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 3), "1  ");
  EXPECT_EQ(device_.RowText(2, 1, 3), " 2 ");
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 3}));
}

TEST_F(LineInput, KeypadEnterEndsTheLineAndKeypadSlashTypesSlash) {
  keys_.Text("1").KeypadSlash().Text("2").KeypadEnter();
  EXPECT_EQ(Edit(), "1/2\r\n");
  EXPECT_EQ(device_.RowText(1, 1, 4), "1/2 ");
  EXPECT_EQ(device_.cursor(), (CellPosition{1, 2}));
}

TEST_F(LineInput, KeypadEnterWorksWithCtrl) {
  keys_.Text("7").Hold(kLeftCtrl).KeypadEnter().Release(kLeftCtrl);
  EXPECT_EQ(Edit(), "7\r\n");
  EXPECT_EQ(result_, LineResult::kLine);
}

TEST_F(LineInput, ShiftedCursorKeysWork) {
  keys_.Text("12").Hold(kShift).CursorKey(kScanHome).Release(kShift).Text("3").Enter();
  EXPECT_EQ(Edit(), "32\r\n");
}

// Each script runs between typing "1" and typing "2": none of them may change the line,
// the screen or the cursor.
TEST_F(LineInput, KeysThatChangeNothing) {
  const struct {
    const char* name;
    std::function<void(ScriptedKeyInput&)> keys;
  } cases[] = {
      {"Ctrl+Z", [](ScriptedKeyInput& k) { k.Byte(26); }},
      {"F1", [](ScriptedKeyInput& k) { k.FunctionKey(1); }},
      {"F10", [](ScriptedKeyInput& k) { k.FunctionKey(10); }},
      {"F12", [](ScriptedKeyInput& k) { k.FunctionKey(12); }},
      {"Up", [](ScriptedKeyInput& k) { k.CursorKey(kScanUp); }},
      {"Down", [](ScriptedKeyInput& k) { k.CursorKey(kScanDown); }},
      {"Page Up", [](ScriptedKeyInput& k) { k.CursorKey(kScanPageUp); }},
      {"Insert", [](ScriptedKeyInput& k) { k.CursorKey(kScanInsert); }},
      {"Delete", [](ScriptedKeyInput& k) { k.CursorKey(kScanDelete); }},
      {"Right at the end", [](ScriptedKeyInput& k) { k.CursorKey(kScanRight); }},
      {"Ctrl+Left",
       [](ScriptedKeyInput& k) { k.Hold(kLeftCtrl).CursorKey(kScanLeft).Release(kLeftCtrl); }},
      {"Ctrl+Home",
       [](ScriptedKeyInput& k) { k.Hold(kRightCtrl).CursorKey(kScanHome).Release(kRightCtrl); }},
      {"Shift+Tab", [](ScriptedKeyInput& k) { k.Hold(kShift).Byte(9).Release(kShift); }},
      {"left Alt + letter",
       [](ScriptedKeyInput& k) { k.Hold(kLeftAlt).Byte('q').KeyUp('q').Release(kLeftAlt); }},
      {"releases and modifier presses",
       [](ScriptedKeyInput& k) {
         k.KeyUp('1').Hold(kShift).Release(kShift).Hold(kRightAlt).Release(kRightAlt);
       }},
  };
  for (const auto& c : cases) {
    MemoryDevice device(20, 4);
    CellScreen screen(device);
    ScriptedKeyInput keys;
    KeyReader reader(keys);
    LineBuffer line;
    keys.Text("1");
    c.keys(keys);
    keys.Text("2").Enter();
    EditLine(line, reader, screen);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), line.length), "12\r\n")
        << c.name;
    EXPECT_EQ(device.RowText(1, 1, 3), "12 ") << c.name;
    EXPECT_EQ(device.cursor(), (CellPosition{1, 2})) << c.name;
  }
}

TEST_F(LineInput, RightAltCharacterIsAnOrdinaryByte) {
  keys_.Hold(kRightAlt).Byte('q').Release(kRightAlt).Enter();
  EXPECT_EQ(Edit(), "q\r\n");
}

TEST_F(LineInput, AltCompositionOnTheKeypad) {
  const struct {
    const char* digits;
    KeyModifier alt;
    bool cursor_block;  // the digits typed on the separate cursor block
    const char* typed;
  } cases[] = {
      {"65", kLeftAlt, false, "A"},
      {"65", kRightAlt, false, "A"},
      {"300", kLeftAlt, false, ","},  // 300 mod 256 = 44
      {"256", kLeftAlt, false, ""},   // composed code 0: no key
      {"0065", kLeftAlt, false, "A"},
      {"46", kLeftAlt, true, "."},  // Left, Right of the cursor block
      {"1", kLeftAlt, false, "\x01"},
  };
  for (const auto& c : cases) {
    MemoryDevice device(20, 4);
    CellScreen screen(device);
    ScriptedKeyInput keys;
    KeyReader reader(keys);
    LineBuffer line;
    keys.Hold(c.alt);
    for (const char* d = c.digits; *d != '\0'; ++d) {
      const int digit = *d - '0';
      if (c.cursor_block) {
        keys.CursorKey(KeypadScanCode(digit));
      } else {
        keys.KeypadDigit(digit);
      }
    }
    keys.Release(c.alt).Enter();
    EditLine(line, reader, screen);
    const std::string typed = c.typed;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), line.length), typed + "\r\n")
        << c.digits;
    EXPECT_EQ(device.RowText(1, 1, 2), (typed + "  ").substr(0, 2))
        << c.digits << ": the composed byte is echoed";
  }
}

TEST_F(LineInput, A254ByteLineIsFull) {
  MemoryDevice device(80, 25);
  CellScreen screen(device);
  std::string typed;
  for (int i = 0; i < 254; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  keys_.Text(typed).Text("!");  // one key too many
  keys_.Enter();
  EditLine(line_, reader_, screen);
  EXPECT_EQ(line_.length, 256u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line_.bytes), line_.length), typed + "\r\n");
  // 240 bytes on three full rows, 14 on the fourth, the extra key not echoed.
  EXPECT_EQ(device.RowText(4), typed.substr(240) + std::string(66, ' '));
  EXPECT_EQ(device.cursor(), (CellPosition{1, 5}));
}

TEST_F(LineInput, EditingKeysStillWorkOnAFullLine) {
  MemoryDevice device(80, 25);
  CellScreen screen(device);
  const std::string typed(254, 'x');
  keys_.Text(typed).Text("!").Byte(8).Text("yz").Enter();
  EditLine(line_, reader_, screen);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line_.bytes), line_.length),
            std::string(253, 'x') + "y\r\n");
}

TEST_F(LineInput, EndOfInputDeliversAPartLineAsIfEnterFollowed) {
  keys_.Text("42");
  EXPECT_EQ(Edit(), "42\r\n");
  EXPECT_EQ(result_, LineResult::kLine);
  EXPECT_EQ(Edit(), "");
  EXPECT_EQ(result_, LineResult::kEndOfInput);
}

// A script that does not fit its store must stop the test, not lose its last keys.
TEST(ScriptedKeys, AScriptBeyondTheStoreFailsLoudly) {
  ScriptedKeyInput keys(3);
  keys.Text("12").Enter();
  EXPECT_THROW(keys.Byte('3'), std::length_error);
  EXPECT_THROW(keys.Hold(kLeftAlt), std::length_error);

  ScriptedKeyInput long_script;
  EXPECT_THROW(long_script.Text(std::string(ScriptedKeyInput::kDefaultCapacity, '7')).Enter(),
               std::length_error);

  // What was scripted before the store filled is still read in full.
  KeyReader reader(keys);
  LineBuffer line;
  MemoryDevice device(20, 4);
  CellScreen screen(device);
  EditLine(line, reader, screen);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), line.length), "12\r\n");
}

// The fuzzers clear one script and fill it again for every run: a cleared script has its
// whole store back, starts reading at its first event and has no modifier held.
TEST(ScriptedKeys, AClearedScriptStartsOverWithItsWholeStore) {
  ScriptedKeyInput keys(3);
  keys.Hold(kLeftAlt).Text("12");
  KeyEvent event;
  ASSERT_TRUE(keys.TakeEvent(event));
  keys.Clear();
  EXPECT_FALSE(keys.WaitForEvents());
  keys.Text("45").Enter();
  EXPECT_THROW(keys.Byte('6'), std::length_error);
  std::string typed;
  while (keys.TakeEvent(event)) {
    EXPECT_EQ(event.modifiers, 0) << "after " << typed;
    typed += static_cast<char>(event.character);
  }
  EXPECT_EQ(typed, "45\r");
  EXPECT_FALSE(keys.WaitForEvents());
}

}  // namespace
}  // namespace console
