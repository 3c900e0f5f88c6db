// The 80-bit exponential and logarithm, per call, on two kinds of argument: those of the
// dialogue (e^-b for b of the Newton steps, ln of x^2 + b^2 for the result table's x) and
// the whole range (uniform over the arguments whose e^x is finite; ln of any positive
// finite bit pattern, subnormals included).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "real.h"
#include "solver/extended_math.h"

namespace {

constexpr std::size_t kArgumentCount = 1024;
constexpr std::uint64_t kSeed = 20261224;

std::vector<Extended> ExpArguments(bool whole_range) {
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> dialogue(-2.0, 0.6), whole(-11350.0, 11350.0);
  std::vector<Extended> out;
  for (std::size_t i = 0; i < kArgumentCount; ++i)
    out.push_back(Wide(whole_range ? whole(random) : dialogue(random)));
  return out;
}

std::vector<Extended> LnArguments(bool whole_range) {
  std::mt19937_64 random(kSeed + 1);
  std::uniform_real_distribution<double> dialogue(0.28, 30.0);
  std::vector<Extended> out;
  while (out.size() < kArgumentCount) {
    if (!whole_range) {
      out.push_back(Wide(dialogue(random)));
      continue;
    }
    const std::uint64_t bits = random();
    const auto biased = static_cast<std::uint16_t>(bits % 0x7FFF);  // 0..0x7FFE, positive
    std::uint64_t significand = random();
    if (biased != 0) significand |= std::uint64_t{1} << 63;
    if (significand != 0) out.push_back(arith::ExtendedFromBits({significand, biased}));
  }
  return out;
}

void RunOver(benchmark::State& state, const std::vector<Extended>& arguments,
             Extended (*function)(Extended)) {
  std::size_t i = 0;
  for (auto _ : state) {
    Extended result = function(arguments[i]);
    benchmark::DoNotOptimize(result);
    i = (i + 1) % arguments.size();
  }
}

void BM_ExpExtendedDialogue(benchmark::State& state) {
  RunOver(state, ExpArguments(false), solver::ExpExtended);
}
void BM_ExpExtendedWholeRange(benchmark::State& state) {
  RunOver(state, ExpArguments(true), solver::ExpExtended);
}
void BM_LnExtendedDialogue(benchmark::State& state) {
  RunOver(state, LnArguments(false), solver::LnExtended);
}
void BM_LnExtendedWholeRange(benchmark::State& state) {
  RunOver(state, LnArguments(true), solver::LnExtended);
}

}  // namespace

BENCHMARK(BM_ExpExtendedDialogue);
BENCHMARK(BM_ExpExtendedWholeRange);
BENCHMARK(BM_LnExtendedDialogue);
BENCHMARK(BM_LnExtendedWholeRange);
