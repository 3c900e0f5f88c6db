// The number text forms against the C and C++ libraries on the same data.
//
// Values and tokens are one mix, half of each kind:
// - what a user types: tokens of 1 to 17 significant digits, plain ("-1234.5678") or with
//   an exponent up to +-30 ("4.25e-17"), and as values their binary64 readings;
// - any finite binary64 bit pattern: uniform random bits, and as tokens their shortest
//   round-trip text; nearly all of these are of huge or tiny magnitude.
// FormatReal is measured against std::to_chars(double, scientific, 14) (the same 15
// significant digits) and snprintf("%.14Le"); ParseReal against std::from_chars(double)
// and strtold. A separate set of tokens near the 80-bit limits is reported on its own.
// Beside the times of each side, the *Paired benchmarks measure the two sides of a ratio
// in alternation, one pass over the whole mix each, and report the median of the ratios
// of neighbouring passes: a change of the machine's load between the runs of two
// separate benchmarks moves their ratio, much less that of passes a millisecond apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/text/number_parse.h"
#include "console/text/real_format.h"

namespace {

constexpr std::size_t kValueCount = 10000;
constexpr std::uint64_t kSeed = 20261222;

// A decimal token of `digits` significant digits: plain ("123.45", "-0.0067") or with an
// exponent in [min_exponent, max_exponent] ("1.5e-12", "-3.25E+30").
std::string Token(std::mt19937_64& random, int digits, bool with_exponent, int min_exponent,
                  int max_exponent) {
  std::uniform_real_distribution<double> significand(1.0, 10.0);
  const double m = significand(random);
  char text[64];
  if (with_exponent) {
    std::uniform_int_distribution<int> exponent(min_exponent, max_exponent);
    std::snprintf(text, sizeof text, "%s%.*f%c%d", (random() & 1) ? "-" : "", digits - 1, m,
                  (random() & 1) ? 'e' : 'E', exponent(random));
  } else {
    std::uniform_int_distribution<int> point(-3, 6);
    const int p = point(random);
    const double v = m * std::pow(10.0, p);
    const int decimals = digits - 1 - p > 0 ? digits - 1 - p : 0;
    std::snprintf(text, sizeof text, "%s%.*f", (random() & 1) ? "-" : "", decimals, v);
  }
  return text;
}

// A finite binary64 value of uniformly random bits.
double AnyFiniteDouble(std::mt19937_64& random) {
  for (;;) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) return v;
  }
}

// The tokens of the mix: even indexes as a user types them, odd ones the shortest text
// of any finite bit pattern.
const std::vector<std::string>& MixedTokens() {
  static const std::vector<std::string> tokens = [] {
    std::mt19937_64 random(kSeed + 1);
    std::uniform_int_distribution<int> digits(1, 17);
    std::vector<std::string> out;
    out.reserve(kValueCount);
    while (out.size() < kValueCount) {
      if (out.size() % 2 == 0) {
        out.push_back(Token(random, digits(random), random() & 1, -30, 30));
      } else {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, AnyFiniteDouble(random)).ptr;
        out.emplace_back(text, end);
      }
    }
    return out;
  }();
  return tokens;
}

// The values of the mix: the binary64 readings of the typed tokens and the random bits.
const std::vector<double>& MixedValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(kSeed);
    std::uniform_int_distribution<int> digits(1, 17);
    std::vector<double> out;
    out.reserve(kValueCount);
    while (out.size() < kValueCount) {
      if (out.size() % 2 == 0) {
        out.push_back(
            std::strtod(Token(random, digits(random), random() & 1, -30, 30).c_str(), nullptr));
      } else {
        out.push_back(AnyFiniteDouble(random));
      }
    }
    return out;
  }();
  return values;
}

// Within the 80-bit range (1.19e4932 down to the subnormals near 3.6e-4951).
const std::vector<std::string>& TokensNearLimits() {
  static const std::vector<std::string> tokens = [] {
    std::mt19937_64 random(kSeed + 2);
    std::uniform_int_distribution<int> digits(1, 17);
    std::vector<std::string> out;
    out.reserve(kValueCount);
    while (out.size() < kValueCount) {
      const bool large = random() & 1;
      out.push_back(large ? Token(random, digits(random), true, 4900, 4931)
                          : Token(random, digits(random), true, -4945, -4900));
    }
    return out;
  }();
  return tokens;
}

void BM_FormatReal(benchmark::State& state) {
  const auto& values = MixedValues();
  char out[console::kRealTextWidth];
  for (auto _ : state) {
    for (const double v : values) {
      console::FormatReal(v, out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void BM_ToChars(benchmark::State& state) {
  const auto& values = MixedValues();
  char out[64];
  for (auto _ : state) {
    for (const double v : values) {
      const auto result =
          std::to_chars(out, out + sizeof out, v, std::chars_format::scientific, 14);
      benchmark::DoNotOptimize(result);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void BM_Snprintf(benchmark::State& state) {
  const auto& values = MixedValues();
  char out[64];
  for (auto _ : state) {
    for (const double v : values) {
      std::snprintf(out, sizeof out, "%.14Le", static_cast<long double>(v));
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void ParseRealOver(benchmark::State& state, const std::vector<std::string>& tokens) {
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      console::ParsedReal parsed = console::ParseReal(token);
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens.size()));
}

void StrtoldOver(benchmark::State& state, const std::vector<std::string>& tokens) {
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      char* end = nullptr;
      long double v = std::strtold(token.c_str(), &end);
      benchmark::DoNotOptimize(v);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens.size()));
}

void BM_ParseReal(benchmark::State& state) {
  ParseRealOver(state, MixedTokens());
}
void BM_FromChars(benchmark::State& state) {
  const auto& tokens = MixedTokens();
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      double v = 0;
      const auto result = std::from_chars(token.data(), token.data() + token.size(), v);
      benchmark::DoNotOptimize(v);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tokens.size()));
}
void BM_Strtold(benchmark::State& state) {
  StrtoldOver(state, MixedTokens());
}
void BM_ParseRealNearLimits(benchmark::State& state) {
  ParseRealOver(state, TokensNearLimits());
}
void BM_StrtoldNearLimits(benchmark::State& state) {
  StrtoldOver(state, TokensNearLimits());
}

// One pass of each side over the whole mix, per pair.
void FormatPass() {
  char out[console::kRealTextWidth];
  for (const double v : MixedValues()) {
    console::FormatReal(v, out);
    benchmark::DoNotOptimize(out);
  }
}
void ToCharsPass() {
  char out[64];
  for (const double v : MixedValues()) {
    const auto result = std::to_chars(out, out + sizeof out, v, std::chars_format::scientific, 14);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out);
  }
}
void ParsePass() {
  for (const std::string& token : MixedTokens()) {
    console::ParsedReal parsed = console::ParseReal(token);
    benchmark::DoNotOptimize(parsed);
  }
}
void FromCharsPass() {
  for (const std::string& token : MixedTokens()) {
    double v = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), v);
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(result);
  }
}

// The median over 201 pairs of time(ours) / time(peer), the side that goes first
// alternating from pair to pair.
template <typename Ours, typename Peer>
void PairedRatio(benchmark::State& state, Ours ours, Peer peer) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](auto pass) {
    const auto start = Clock::now();
    pass();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  constexpr int kPairs = 201;
  std::vector<double> ratios;
  for (auto _ : state) {
    ours();  // warm both sides' code and data
    peer();
    ratios.clear();
    for (int i = 0; i < kPairs; ++i) {
      double t_ours = 0, t_peer = 0;
      if (i % 2 == 0) {
        t_ours = seconds(ours);
        t_peer = seconds(peer);
      } else {
        t_peer = seconds(peer);
        t_ours = seconds(ours);
      }
      ratios.push_back(t_ours / t_peer);
    }
  }
  std::nth_element(ratios.begin(), ratios.begin() + kPairs / 2, ratios.end());
  state.counters["ratio"] = ratios[kPairs / 2];
}

void BM_FormatRealToCharsPaired(benchmark::State& state) {
  PairedRatio(state, FormatPass, ToCharsPass);
}
void BM_ParseRealFromCharsPaired(benchmark::State& state) {
  PairedRatio(state, ParsePass, FromCharsPass);
}

}  // namespace

BENCHMARK(BM_FormatReal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseReal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Strtold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRealNearLimits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrtoldNearLimits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatRealToCharsPaired)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRealFromCharsPaired)->Iterations(1)->Unit(benchmark::kMillisecond);
