// Runs every benchmark, then prints the ratios ours/peer against their targets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps, for each benchmark, its time per iteration: the median when repetitions were
// asked for, otherwise the single run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      if (median || medians_.count(name) == 0) times_[name] = run.GetAdjustedRealTime();
      if (median) medians_[name] = true;
    }
  }
  bool Has(const std::string& name) const { return times_.count(name) != 0; }
  double Time(const std::string& name) const { return times_.at(name); }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

struct Ratio {
  const char* what;
  const char* ours;
  const char* peer;
  double target;  // 0: reported without a target
};

constexpr Ratio kRatios[] = {
    {"FormatReal / to_chars(double, scientific, 14)", "BM_FormatReal", "BM_ToChars", 0.6},
    {"FormatReal / snprintf(\"%.14Le\")", "BM_FormatReal", "BM_Snprintf", 0.0},
    {"ParseReal / from_chars(double)", "BM_ParseReal", "BM_FromChars", 1.0},
    {"ParseReal / strtold", "BM_ParseReal", "BM_Strtold", 0.0},
    {"ParseReal / strtold, near the 80-bit limits", "BM_ParseRealNearLimits",
     "BM_StrtoldNearLimits", 0.0},
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the benchmarks run interleaved, so that a change in the machine's load
  // weighs on ours and on the peer alike; an explicit setting on the command line wins.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool set = false;
  for (char* a : args)
    set |= std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!set) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nRatios ours/peer (time per call; lower is faster):\n");
  for (const Ratio& r : kRatios) {
    if (!reporter.Has(r.ours) || !reporter.Has(r.peer)) continue;
    const double ratio = reporter.Time(r.ours) / reporter.Time(r.peer);
    if (r.target > 0)
      std::printf("  %-48s %6.3f  (target <= %.2f: %s)\n", r.what, ratio, r.target,
                  ratio <= r.target ? "met" : "MISSED");
    else
      std::printf("  %-48s %6.3f  (no target)\n", r.what, ratio);
  }
  if (reporter.Has("BM_DialogueInMemory"))
    std::printf("  %-48s %6.2f us per run\n", "whole dialogue in memory",
                reporter.Time("BM_DialogueInMemory"));
  return 0;
}
