/*
 * Builds the stream screen and key input in static storage and hands both to the console layer.
 */
#include "console/standard_console.h"

#include <new>

#include "console/charset.h"
#include "console/console_layer.h"
#include "console/stream_key_input.h"
#include "console/stream_screen.h"

namespace console {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Static storage for the chosen devices: bound once, never freed.
OutputCharset charset;
alignas(StreamScreen) unsigned char screen_storage[sizeof(StreamScreen)];
alignas(StreamKeyInput) unsigned char keys_storage[sizeof(StreamKeyInput)];

}  // namespace

void BindStandardConsole() {
  charset.DetectFromLocale();
  // Placement new takes no heap memory, and since the storage is static, the references given to
  // BindConsole stay valid after this function returns.
  Screen* screen = new (screen_storage) StreamScreen(kStandardOutput, charset);
  KeyInput* keys = new (keys_storage) StreamKeyInput(kStandardInput);
  BindConsole(*screen, *keys);
}

void ReleaseStandardConsole() {}

}  // namespace console
