#include "console/console_layer.h"

#include <new>

#include "failure/exit_steps.h"

namespace console {
namespace {

bool PlaceOnScreen(void* context, const char* bytes, std::size_t count);

struct Layer {
  Screen* screen = nullptr;
  KeyReader* keys = nullptr;
  OutputBuffer output{platform::ByteSink{PlaceOnScreen, nullptr}};
  LineBuffer line;
};

Layer layer;
// The key reader lives in static storage: nothing is allocated once the dialogue runs.
alignas(KeyReader) unsigned char key_reader_storage[sizeof(KeyReader)];

bool PlaceOnScreen(void* /*context*/, const char* bytes, std::size_t count) {
  layer.screen->BeginPlacing();
  layer.screen->PlaceBytes(reinterpret_cast<const std::uint8_t*>(bytes), count);
  layer.screen->EndPlacing();
  return true;
}

}  // namespace

void BindConsole(Screen& screen, KeyInput& keys) {
  layer.screen = &screen;
  layer.keys = new (key_reader_storage) KeyReader(keys, &screen);
  layer.output.Restart();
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
  // Placed even when empty: ending a placement presents the screen's cursor.
  if (layer.screen == nullptr) return;
  PlaceOnScreen(nullptr, layer.output.Storage(), layer.output.Count());
  layer.output.Restart();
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
