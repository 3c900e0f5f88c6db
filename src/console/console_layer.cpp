#include "console/console_layer.h"

#include <new>

#include "failure/exit_steps.h"

namespace console {
namespace {

struct Layer {
  Screen* screen = nullptr;
  KeyReader* keys = nullptr;
  OutputBuffer output;
  LineBuffer line;
};

Layer layer;
// The key reader lives in static storage: nothing is allocated once the dialogue runs.
alignas(KeyReader) unsigned char key_reader_storage[sizeof(KeyReader)];

}  // namespace

void BindConsole(Screen& screen, KeyInput& keys) {
  layer.screen = &screen;
  layer.keys = new (key_reader_storage) KeyReader(keys, &screen);
  layer.output.count = 0;
  layer.line = LineBuffer{};
  // What the layer holds is shown at the end: placed bytes before a report, the buffer's
  // pending bytes after it.
  failure::RegisterExitStep(failure::ExitStage::kBeforeReport, DeliverHeldOutput);
  failure::RegisterExitStep(failure::ExitStage::kAfterReport, FlushToScreen);
  failure::RegisterExitStep(failure::ExitStage::kAfterReport, DeliverHeldOutput);
}

void ClrScr() {
  layer.screen->ClrScr();
}

void FlushToScreen() {
  if (layer.screen == nullptr) return;
  layer.screen->BeginPlacing();
  layer.screen->PlaceBytes(layer.output.bytes, layer.output.count);
  layer.screen->EndPlacing();
  layer.output.count = 0;
}

void DeliverHeldOutput() {
  if (layer.screen != nullptr) layer.screen->DeliverHeld();
}

LineResult EditLine() {
  return EditLine(layer.line, *layer.keys, *layer.screen);
}

OutputBuffer& ConsoleOutput() {
  return layer.output;
}
LineBuffer& ConsoleInputLine() {
  return layer.line;
}

}  // namespace console
