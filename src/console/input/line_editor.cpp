#include "console/input/line_editor.h"

#include "console/control_bytes.h"
#include "console/input/key_event.h"

namespace console {
namespace {

constexpr std::uint8_t kEnter = kCarriageReturn;

class Editor {
 public:
  Editor(LineBuffer& line, Screen& screen) : line_(line), screen_(screen) {}

  void Type(std::uint8_t b) {
    if (line_.position >= LineBuffer::kMaxTyped) return;  // full: ignored, without sound
    line_.bytes[line_.position++] = b;
    screen_.PlaceByte(b);
  }
  void RubOut() {
    if (line_.position == 0 || line_.position != line_.length) return;
    static constexpr std::uint8_t kRubOutEcho[] = {kBackspace, ' ', kBackspace};
    screen_.PlaceBytes(kRubOutEcho, sizeof kRubOutEcho);
    --line_.position;
    --line_.length;
  }
  void Left() {
    if (line_.position == 0) return;
    --line_.position;
    screen_.PlaceByte(kBackspace);
  }
  void Right() {
    if (line_.position >= line_.length) return;
    screen_.PlaceByte(line_.bytes[line_.position++]);
  }
  void Home() {
    while (line_.position > 0) Left();
  }
  void End() {
    while (line_.position < line_.length) Right();
  }
  void Erase() {
    End();
    while (line_.length > 0) RubOut();
  }
  void Finish() {
    static constexpr std::uint8_t kLineEnd[] = {kEnter, kLineFeed};
    screen_.PlaceBytes(kLineEnd, sizeof kLineEnd);
    line_.bytes[line_.length] = kEnter;
    line_.bytes[line_.length + 1] = kLineFeed;
    line_.length += 2;
    line_.position = 0;
  }

  // Acts on one key; returns true when it ends the line.
  bool Act(std::uint8_t key, KeyReader& keys) {
    if (key == 0) {
      std::uint8_t extended = 0;
      keys.NextKey(extended);  // always there: it follows its 0
      switch (extended) {
        case kScanEnter:
          return true;  // keypad Enter
        case kScanSlash:
          Type('/');
          break;  // keypad /
        case kScanHome:
          Home();
          break;
        case kScanLeft:
          Left();
          break;
        case kScanRight:
          Right();
          break;
        case kScanEnd:
          End();
          break;
        default:
          break;
      }
      return false;
    }
    switch (key) {
      case kEnter:
        return true;
      case kBackspace:
      case kCtrlS:
        RubOut();
        break;
      case kEscape:
      case kCtrlY:
        Erase();
        break;
      case kCtrlZ:
        break;
      default:
        Type(key);
        break;
    }
    return false;
  }

 private:
  LineBuffer& line_;
  Screen& screen_;
};

}  // namespace

LineResult EditLine(LineBuffer& line, KeyReader& keys, Screen& screen) {
  screen.BeginPlacing();
  line.position = 0;
  line.length = 0;
  Editor editor(line, screen);
  for (;;) {
    if (line.position > line.length) line.length = line.position;
    screen.EndPlacing();
    std::uint8_t key = 0;
    if (!keys.NextKey(key)) {
      if (line.length == 0) {
        line.position = 0;
        return LineResult::kEndOfInput;
      }
      break;  // a partly typed line ends as if Enter followed
    }
    if (editor.Act(key, keys)) break;
  }
  editor.Finish();
  screen.EndPlacing();
  return LineResult::kLine;
}

}  // namespace console
