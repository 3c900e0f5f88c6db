// The terminal key decoder: byte sequences and their arrival times in, keyboard events out.
#include "platform/vt/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/control_bytes.h"
#include "console/input/key_reader.h"

namespace platform::vt {
namespace {

using namespace console;

// Feeds byte strings with made-up arrival times into a KeyDecoder and compares the events it hands
// out, rendered as text, with the expected ones. Plain decoding is covered by two tables run
// through DecodeSettled, the first without the enhanced keyboard mode and the second with it. The
// timeout tests call Feed and Tick themselves, to put a byte or a tick on either side of the
// threshold. The last tests place the decoder behind a KeyReader and check the final key bytes.
// Time comes from arguments or from FakeClock, so results do not depend on how fast the tests run.
constexpr std::uint16_t kEnh = kEnhancedKey;

// Modifiers come before the virtual key, so a row that names a virtual key must write its
// modifiers out even when they are 0, as in Press(0, 0, 0, kVkShift).
KeyEvent Press(std::uint8_t scan, std::uint8_t character, std::uint16_t modifiers = 0,
               std::uint8_t virtual_key = kVkOther) {
  // The braces take the virtual key first, while the parameter list has it last. It shares its
  // type with the scan code and the character, so a swap here would still compile.
  return KeyEvent{true, virtual_key, scan, character, modifiers};
}
KeyEvent Release(std::uint8_t scan, std::uint8_t character, std::uint16_t modifiers = 0,
                 std::uint8_t virtual_key = kVkOther) {
  return KeyEvent{false, virtual_key, scan, character, modifiers};
}

// Comparing text instead of structs makes a failed expectation print each field of both events.
std::string Describe(const KeyEvent& e) {
  // With 8-bit codes and 16-bit modifiers the longest text, "release vk=255 scan=255 char=255
  // mods=0xFFFF", takes 44 characters and the terminator.
  char text[64];
  std::snprintf(text, sizeof text, "%s vk=%u scan=%u char=%u mods=0x%X",
                e.pressed ? "press" : "release", e.virtual_key, e.scan_code, e.character,
                e.modifiers);
  return text;
}
// Whole lists are compared, so a missing, surplus or misplaced event fails a test just as a wrong
// field does.
std::vector<std::string> DescribeAll(const std::vector<KeyEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(Describe(e));
  return out;
}

// Empties the decoder's queue, oldest event first as the expected lists are written; a second call
// returns just what was decoded in between.
std::vector<KeyEvent> TakeAll(KeyDecoder& decoder) {
  std::vector<KeyEvent> events;
  for (KeyEvent e; decoder.TakeEvent(e);) events.push_back(e);
  return events;
}

// The explicit size lets NUL bytes through. All bytes of one call share the arrival time, so a gap
// between bytes needs separate calls.
void Feed(KeyDecoder& decoder, const std::string& bytes, std::uint64_t at) {
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), at);
}

// Bytes arriving at once, then left alone long enough for every timeout.
std::vector<KeyEvent> DecodeSettled(const std::string& bytes, bool enhanced = false) {
  KeyDecoder decoder;
  decoder.SetEnhancedKeyboard(enhanced);
  Feed(decoder, bytes, 1000);
  // Ends whatever is still pending. Without this tick a trailing ESC would give no event, and
  // UnterminatedSequenceSwallowed would pass merely because the decoder was still waiting.
  decoder.Tick(2000);
  return TakeAll(decoder);
}

// The name becomes part of the generated test name, so it must be unique within its table and made
// of letters and digits. The bytes are a std::string so that a row can hold a NUL or a computed
// sequence.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It makes a failure show the row's name in place of a dump of the object.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Empty on purpose: the class name is what ties a table to its test body, and a second class lets
// the other table run in the other keyboard mode.
class LegacySequences : public testing::TestWithParam<Case> {};

TEST_P(LegacySequences, DecodeToEvents) {
  EXPECT_EQ(DescribeAll(DecodeSettled(GetParam().bytes)), DescribeAll(GetParam().expected));
}

// In xterm-style sequences the modifier parameter is 1 plus a bit sum: 2 is Shift, 3 is Alt, 5 is
// Ctrl. ModifyOtherKeys thus reads 27;5;115 as Ctrl with 115, 's', giving the control byte 0x13.
// In InvalidUtf8Ignored the literal is split before "a" because a hex escape would otherwise take
// the letter as another digit; the row also shows that a lead byte without its continuation is
// dropped while the byte after it is still typed.
INSTANTIATE_TEST_SUITE_P(
    Keys, LegacySequences,
    testing::Values(
        Case{"PlainLetter", "a", {Press(0, 'a')}},
        Case{"CarriageReturnIsEnter", "\r", {Press(kScanEnter, kCarriageReturn)}},
        Case{"LineFeedIsTypedByte", "\n", {Press(0, kLineFeed)}},
        // Terminals differ in what Backspace sends; stty erase does not decide it.
        Case{"DelAndBsAreBackspace",
             "\x7f\x08",
             {Press(kScanBackspace, kBackspace), Press(kScanBackspace, kBackspace)}},
        Case{"Tab", "\t", {Press(kScanTab, kTab)}},
        Case{"CtrlSAndCtrlZAreBytes", "\x13\x1a", {Press(0, kCtrlS), Press(0, kCtrlZ)}},
        Case{"NulIgnored", std::string("\0", 1), {}},
        Case{"CsiCursorKeys",
             "\x1b[D\x1b[C\x1b[H\x1b[F",
             {Press(kScanLeft, 0, kEnh), Press(kScanRight, 0, kEnh), Press(kScanHome, 0, kEnh),
              Press(kScanEnd, 0, kEnh)}},
        Case{"Ss3CursorKeys",
             "\x1bOD\x1bOC\x1bOH\x1bOF",
             {Press(kScanLeft, 0, kEnh), Press(kScanRight, 0, kEnh), Press(kScanHome, 0, kEnh),
              Press(kScanEnd, 0, kEnh)}},
        Case{"TildeHomeEnd",
             "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
             {Press(kScanHome, 0, kEnh), Press(kScanEnd, 0, kEnh), Press(kScanHome, 0, kEnh),
              Press(kScanEnd, 0, kEnh)}},
        Case{"IgnoredEditingKeys",
             "\x1b[A\x1b[B\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
             {Press(kScanUp, 0, kEnh), Press(kScanDown, 0, kEnh), Press(kScanPageUp, 0, kEnh),
              Press(kScanPageDown, 0, kEnh), Press(kScanInsert, 0, kEnh),
              Press(kScanDelete, 0, kEnh)}},
        Case{"FunctionKeys",
             "\x1bOP\x1b[15~\x1b[24~",
             {Press(kScanF1, 0), Press(kScanF1 + 4, 0), Press(kScanF12, 0)}},
        Case{"CtrlLeft", "\x1b[1;5D", {Press(kScanLeft, 0, kEnh | kLeftCtrl)}},
        Case{"ShiftHome", "\x1b[1;2H", {Press(kScanHome, 0, kEnh | kShift)}},
        // No release events here: Alt with a keypad position must not start a composition.
        Case{"AltLeftIsIgnoredKey", "\x1b[1;3D", {Press(0, 0, kEnh | kLeftAlt)}},
        Case{"EscPrefixedAltLeft", "\x1b\x1b[D", {Press(0, 0, kEnh | kLeftAlt)}},
        Case{"KeypadEnterAndSlash",
             "\x1bOM\x1bOo",
             {Press(kScanEnter, kCarriageReturn, kEnh), Press(kScanSlash, '/', kEnh)}},
        Case{"ApplicationKeypadDigits",
             "\x1bOw\x1bOp",
             {Press(kScanHome, '7'), Press(kScanInsert, '0')}},
        Case{"ApplicationKeypadOperatorsAndPoint",
             "\x1bOj\x1bOk\x1bOm\x1bOn",
             {Press(kScanKeypadStar, '*'), Press(kScanKeypadPlus, '+'),
              Press(kScanKeypadMinus, '-'), Press(kScanDelete, '.')}},
        Case{"ShiftTab", "\x1b[Z", {Press(kScanTab, kTab, kShift)}},
        Case{"AltLetter", "\x1bx", {Press(0, 'x', kLeftAlt)}},
        Case{"AltBackspace", "\x1b\x7f", {Press(kScanBackspace, kBackspace, kLeftAlt)}},
        Case{"ModifyOtherKeys", "\x1b[27;5;115~", {Press(0, kCtrlS, kLeftCtrl)}},
        Case{"CyrillicToCodePage866", "дЁя", {Press(0, 0xA4), Press(0, 0xF0), Press(0, 0xEF)}},
        Case{"CharacterOutsideCodePageIgnored", "€☺x", {Press(0, 'x')}},
        Case{"InvalidUtf8Ignored",
             "\xff\xc0\x80\xd0"
             "a\xed\xa0\x80",
             {Press(0, 'a')}},
        Case{"UnknownCsiSwallowed", "\x1b[99x1", {Press(0, '1')}},
        Case{"PasteBracketsSwallowed", "\x1b[200~", {}},
        Case{"QueryAnswersSwallowed", "\x1b[?1;2c\x1b[?0u\x1b[>1;10;0c", {}},
        Case{"BrokenOffSequenceSwallowed", "\x1b[1\x1b[D", {Press(kScanLeft, 0, kEnh)}},
        Case{"OverlongSequenceSwallowedWhole",
             "\x1b[" + std::string(100, '1') + "mx",
             {Press(0, 'x')}},
        Case{"UnterminatedSequenceSwallowed", "\x1b[1;5", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class EnhancedKeyboard : public testing::TestWithParam<Case> {};

TEST_P(EnhancedKeyboard, DecodesToEvents) {
  EXPECT_EQ(DescribeAll(DecodeSettled(GetParam().bytes, true)), DescribeAll(GetParam().expected));
}

// The form is code;modifiers:event;text, where event 2 is a repeat and 3 a release. Modifiers are
// again 1 plus a bit sum: 129 is 1 + 128, Num Lock alone, which leaves no modifier in the expected
// event. The text field supplies the character, so 97;2;65 types 'A', and Unicode 1088 becomes
// 0xE0 in code page 866. Ctrl with 99, 'c', gives byte 3. In RightAltHeld the modifier value 3
// says just Alt; the decoder must remember the earlier press of the right key to report kRightAlt.
INSTANTIATE_TEST_SUITE_P(
    Keys, EnhancedKeyboard,
    testing::Values(
        Case{"LetterPressAndRelease", "\x1b[97;;97u\x1b[97;1:3u", {Press(0, 'a'), Release(0, 'a')}},
        Case{"ShiftedTextTyped", "\x1b[97;2;65u", {Press(0, 'A', kShift)}},
        Case{"CyrillicText", "\x1b[1088;;1088u", {Press(0, 0xE0)}},
        Case{"RepeatIsAPress", "\x1b[49;1:2;49u", {Press(0, '1')}},
        Case{"FunctionalKeys",
             "\x1b[27u\x1b[13u\x1b[127u\x1b[9u",
             {Press(kScanEscape, kEscape), Press(kScanEnter, kCarriageReturn),
              Press(kScanBackspace, kBackspace), Press(kScanTab, kTab)}},
        Case{"AltPressAndRelease",
             "\x1b[57443;3u\x1b[57443;1:3u",
             {Press(0, 0, kLeftAlt, kVkAlt), Release(0, 0, 0, kVkAlt)}},
        Case{"KeypadDigitsByPosition",
             "\x1b[57399;129;48u\x1b[57405;129;54u\x1b[57406;3u",
             {Press(kScanInsert, '0'), Press(kScanRight, '6'), Press(kScanHome, 0, kLeftAlt)}},
        Case{"KeypadWithNumLockOff",
             "\x1b[57417u\x1b[57423u",
             {Press(kScanLeft, 0), Press(kScanHome, 0)}},
        Case{"KeypadEnterAndDivide",
             "\x1b[57414u\x1b[57410;;47u",
             {Press(kScanEnter, kCarriageReturn, kEnh), Press(kScanSlash, '/', kEnh)}},
        Case{"CtrlLetterGivesControlByte", "\x1b[99;5u", {Press(0, 3, kLeftCtrl)}},
        // Release events are reported here, so Alt with a keypad position keeps its code.
        Case{"AltLeftKeepsScanCode",
             "\x1b[1;3D\x1b[1;3:3D",
             {Press(kScanLeft, 0, kEnh | kLeftAlt), Release(kScanLeft, 0, kEnh | kLeftAlt)}},
        Case{"RightAltHeld",
             "\x1b[57449u\x1b[57405;3u",
             {Press(0, 0, 0, kVkAlt), Press(kScanRight, 0, kRightAlt)}},
        Case{"ModifierKeysOnTheirOwn",
             "\x1b[57441u\x1b[57442u\x1b[57360u",
             {Press(0, 0, 0, kVkShift), Press(0, 0, 0, kVkControl), Press(0, 0, 0, kVkNumLock)}},
        Case{"OtherFunctionalKeyIgnorable", "\x1b[57376u", {Press(0, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeTimeout, LoneEscSettlesExactlyAtTheThreshold) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b", 100);
  std::uint64_t deadline = 0;
  ASSERT_TRUE(decoder.Deadline(deadline));
  EXPECT_EQ(deadline, 100 + KeyDecoder::kEscapeTimeoutMs);
  // One millisecond early must change nothing, and the tick at the deadline itself must settle the
  // ESC; together the two pin the comparison to "at or after".
  decoder.Tick(100 + KeyDecoder::kEscapeTimeoutMs - 1);
  EXPECT_FALSE(decoder.HasEvents());
  decoder.Tick(100 + KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)), DescribeAll({Press(kScanEscape, kEscape)}));
  // Once the ESC has settled no deadline may remain, or a caller would keep waking for nothing.
  EXPECT_FALSE(decoder.Deadline(deadline));
}

// TimeToWait is given a plain function, which has no place for state of its own, so the time lives
// here and a test sets it before each call that depends on it.
std::uint64_t fake_clock_ms = 0;
std::uint64_t FakeClock() {
  return fake_clock_ms;
}

TEST(EscapeTimeout, TimeToWaitCountsDownAndSettlesWhenDue) {
  KeyDecoder decoder;
  std::uint64_t wait = 99;
  EXPECT_FALSE(decoder.TimeToWait(FakeClock, wait));  // nothing pending: no limit
  Feed(decoder, "\x1b", 100);
  fake_clock_ms = 110;
  ASSERT_TRUE(decoder.TimeToWait(FakeClock, wait));
  // The ESC came at 100 and the clock says 110, so 10 ms of the timeout are used up.
  EXPECT_EQ(wait, KeyDecoder::kEscapeTimeoutMs - 10);
  EXPECT_FALSE(decoder.HasEvents());
  fake_clock_ms = 100 + KeyDecoder::kEscapeTimeoutMs;
  // No Tick is called in this test: TimeToWait itself settles the due ESC, and reports a wait of 0
  // because an event is ready.
  ASSERT_TRUE(decoder.TimeToWait(FakeClock, wait));
  EXPECT_EQ(wait, 0u);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)), DescribeAll({Press(kScanEscape, kEscape)}));
  EXPECT_FALSE(decoder.TimeToWait(FakeClock, wait));
}

TEST(EscapeTimeout, ByteUnderTheThresholdMakesAlt) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b", 0);
  // Feed compares arrival times by itself, so the outcome does not hang on a Tick between the two
  // reads.
  Feed(decoder, "x", KeyDecoder::kEscapeTimeoutMs - 1);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)), DescribeAll({Press(0, 'x', kLeftAlt)}));
}

TEST(EscapeTimeout, ByteAtTheThresholdFollowsAnEsc) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b", 0);
  // The overdue ESC is settled before the new byte is looked at, which puts Escape ahead of x in
  // the queue.
  Feed(decoder, "x", KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)),
            DescribeAll({Press(kScanEscape, kEscape), Press(0, 'x')}));
}

TEST(EscapeTimeout, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b", 0);
  Feed(decoder, "[1;", 20);
  // The timeout is measured from the latest byte: gaps here are 20 and 40 ms, though the whole
  // sequence takes 60.
  Feed(decoder, "5D", 60);  // each byte came within the timeout of the one before
  EXPECT_EQ(DescribeAll(TakeAll(decoder)), DescribeAll({Press(kScanLeft, 0, kEnh | kLeftCtrl)}));
}

TEST(EscapeTimeout, TimedOutSequenceIsSwallowedAndInputGoesOn) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b[1", 0);
  decoder.Tick(KeyDecoder::kEscapeTimeoutMs);
  EXPECT_FALSE(decoder.HasEvents());
  // Had the timed-out start been kept, this byte would complete ESC [ 1 D and be taken for a
  // cursor key instead of a letter.
  Feed(decoder, "D", 200);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)), DescribeAll({Press(0, 'D')}));
}

TEST(EscapeTimeout, TwoLoneEscapes) {
  KeyDecoder decoder;
  // ESC ESC may also begin an Alt key, as in EscPrefixedAltLeft, so both stay pending until the
  // timeout turns them into two presses.
  Feed(decoder, "\x1b\x1b", 0);
  decoder.Tick(KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)),
            DescribeAll({Press(kScanEscape, kEscape), Press(kScanEscape, kEscape)}));
}

// In a single-byte locale charset each typed byte beyond ASCII goes through the table;
// bytes the table leaves at 0 are ignored, and UTF-8 is not looked for.
TEST(SingleByteInput, TypedBytesBecomeCodePage866) {
  // Indexed by the input byte, holding the code page 866 byte. The entry for 'a' stays 0 and the
  // letter is still typed, since ASCII bypasses the table. Being declared before the decoder, the
  // table also outlives it.
  std::uint8_t table[256] = {};
  table[0xC4] = 0xA4;  // KOI8-R д
  table[0xB3] = 0xF0;  // KOI8-R Ё
  KeyDecoder decoder;
  decoder.SetSingleByteInput(table);
  // 0x93 has no entry and is dropped. ESC before 0xC4 gives Alt with the mapped byte. The closing
  // 0xD0 0xB4 would be д in UTF-8; here they are two unmapped bytes, so a further event would mean
  // UTF-8 was still being decoded.
  Feed(decoder,
       "\xc4\xb3\x93"
       "a\x1b\xc4\xd0\xb4",
       0);
  EXPECT_EQ(DescribeAll(TakeAll(decoder)),
            DescribeAll({Press(0, 0xA4), Press(0, 0xF0), Press(0, 'a'), Press(0, 0xA4, kLeftAlt)}));
}

TEST(QueryAnswers, AreNoted) {
  KeyDecoder decoder;
  Feed(decoder, "\x1b[?0u", 0);
  EXPECT_TRUE(decoder.KeyboardFlagsAnswered());
  // The two answers are noted separately: one ending in u must not count as the one ending in c.
  EXPECT_FALSE(decoder.DeviceAttributesAnswered());
  Feed(decoder, "\x1b[?62;22c", 0);
  EXPECT_TRUE(decoder.DeviceAttributesAnswered());
  EXPECT_FALSE(decoder.HasEvents());
}

// The decoder's events as the key reader's input.
class DecodedKeys final : public KeyInput {
 public:
  // Keeps a reference, so the decoder must outlive this object; KeysOf declares it first.
  explicit DecodedKeys(KeyDecoder& decoder) : decoder_(decoder) {}
  bool TakeEvent(KeyEvent& event) override { return decoder_.TakeEvent(event); }
  // Does not wait: all bytes are fed beforehand, so an empty queue means the end of input, and
  // blocking here would hang the test.
  bool WaitForEvents() override { return decoder_.HasEvents(); }

 private:
  KeyDecoder& decoder_;
};

// Runs bytes the whole way, through decoder and reader, to the key bytes a program would get.
std::vector<int> KeysOf(const std::string& bytes, bool enhanced) {
  KeyDecoder decoder;
  decoder.SetEnhancedKeyboard(enhanced);
  Feed(decoder, bytes, 0);
  // Settles a trailing ESC or unfinished sequence before the reader starts, as nothing moves the
  // time on later.
  decoder.Tick(1000);
  DecodedKeys input(decoder);
  KeyReader reader(input);
  // Held as int so that a failed expectation prints numbers, not characters.
  std::vector<int> keys;
  for (std::uint8_t key; reader.NextKey(key);) keys.push_back(key);
  return keys;
}

TEST(AltComposition, KeypadDigitsWithAltGiveTheByteOnAltRelease) {
  // Both carry modifier value 3, Alt; the :3 after it in alt_up marks the release, which is what
  // completes the composition.
  const std::string alt = "\x1b[57443;3u", alt_up = "\x1b[57443;3:3u";
  const std::string kp6 = "\x1b[57405;3u\x1b[57405;3:3u", kp5 = "\x1b[57404;3u\x1b[57404;3:3u";
  // The digits reach the reader without a character, as Alt is held, and are known by their scan
  // codes: 6 then 5 make decimal 65, a single byte.
  EXPECT_EQ(KeysOf(alt + kp6 + kp5 + alt_up, true), std::vector<int>{65});
  // Alt with the cursor block's Left (keypad 4) and Home (keypad 7) compose as well: 47.
  EXPECT_EQ(KeysOf(alt + "\x1b[1;3D\x1b[1;3:3D\x1b[1;3H" + alt_up, true), std::vector<int>{47});
}

// Rests on the decoder giving Alt+Left scan code 0 in this mode, as AltLeftIsIgnoredKey expects,
// so the reader sees no keypad digit to start from.
TEST(AltComposition, NotOfferedWithoutReleaseEvents) {
  // Alt+Left then x: an ignored two-byte key, and x is typed, not swallowed by a
  // composition that could never end.
  EXPECT_EQ(KeysOf("\x1b[1;3Dx", false), (std::vector<int>{0, kIgnoredExtendedCode, 'x'}));
  // Alt+x does not type x.
  EXPECT_EQ(KeysOf("\x1bx", false), (std::vector<int>{0, kIgnoredExtendedCode}));
}

}  // namespace
}  // namespace platform::vt
