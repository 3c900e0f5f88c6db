// The number text forms against the C library on the same data: FormatReal against
// snprintf("%.14Le") on 10,000 doubles of mixed magnitudes, ParseReal against strtold on
// decimal tokens (exponents up to +-30, and a separate set near the 80-bit limits).
#include <benchmark/benchmark.h>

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

// Finite doubles: a random sign, a significand in [1, 10) and a decimal exponent over the
// whole binary64 range, with a share of everyday magnitudes (1e-6..1e6) and of zeros.
const std::vector<double>& Doubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(kSeed);
    std::uniform_real_distribution<double> significand(1.0, 10.0);
    std::uniform_int_distribution<int> wide_exponent(-307, 307), everyday_exponent(-6, 6);
    std::uniform_int_distribution<int> kind(0, 99);
    std::vector<double> out;
    out.reserve(kValueCount);
    while (out.size() < kValueCount) {
      const int k = kind(random);
      const int exponent = k < 50 ? everyday_exponent(random) : wide_exponent(random);
      double v = k == 99 ? 0.0 : significand(random) * std::pow(10.0, exponent);
      if (random() & 1) v = -v;
      out.push_back(v);
    }
    return out;
  }();
  return values;
}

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

std::vector<std::string> Tokens(bool near_limits) {
  std::mt19937_64 random(kSeed + (near_limits ? 2 : 1));
  std::uniform_int_distribution<int> digits(1, 17);
  std::vector<std::string> out;
  out.reserve(kValueCount);
  while (out.size() < kValueCount) {
    if (near_limits) {
      // Within the 80-bit range (1.19e4932 down to the subnormals near 3.6e-4951).
      const bool large = random() & 1;
      out.push_back(large ? Token(random, digits(random), true, 4900, 4931)
                          : Token(random, digits(random), true, -4945, -4900));
    } else {
      out.push_back(Token(random, digits(random), random() & 1, -30, 30));
    }
  }
  return out;
}

const std::vector<std::string>& TokensUpTo30() {
  static const std::vector<std::string> tokens = Tokens(false);
  return tokens;
}
const std::vector<std::string>& TokensNearLimits() {
  static const std::vector<std::string> tokens = Tokens(true);
  return tokens;
}

void BM_FormatReal(benchmark::State& state) {
  const auto& values = Doubles();
  char out[console::kRealTextWidth];
  for (auto _ : state) {
    for (const double v : values) {
      console::FormatReal(v, out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void BM_Snprintf(benchmark::State& state) {
  const auto& values = Doubles();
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
  ParseRealOver(state, TokensUpTo30());
}
void BM_Strtold(benchmark::State& state) {
  StrtoldOver(state, TokensUpTo30());
}
void BM_ParseRealNearLimits(benchmark::State& state) {
  ParseRealOver(state, TokensNearLimits());
}
void BM_StrtoldNearLimits(benchmark::State& state) {
  StrtoldOver(state, TokensNearLimits());
}

}  // namespace

BENCHMARK(BM_FormatReal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseReal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Strtold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRealNearLimits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrtoldNearLimits)->Unit(benchmark::kMicrosecond);
