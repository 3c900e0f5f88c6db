// One whole run of the dialogue in memory: the example session's keys on the memory
// device, from the cleared window to the exit steps.
#include <benchmark/benchmark.h>

#include "support/in_process_dialogue.h"
#include "support/scripted_key_input.h"

namespace {

void BM_DialogueInMemory(benchmark::State& state) {
  // No faults in this session, and no report: nothing to catch or capture.
  testing_support::InProcessDialogue dialogue({.catch_faults = false, .capture_report = false});
  console::ScriptedKeyInput keys;
  keys.Text("1").Enter().Text("1").Enter().Text("0.5").Enter().Text("3").Enter().Enter();
  for (auto _ : state) {
    keys.Rewind();
    const int exit_code = dialogue.Run(keys);
    if (exit_code != 0) {
      state.SkipWithError("the example session did not end with exit code 0");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_DialogueInMemory)->Unit(benchmark::kMicrosecond);
