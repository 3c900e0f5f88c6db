#include "console/text/number_parse.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

namespace console {
namespace {

constexpr bool IsDigit(char b) {
  return b >= '0' && b <= '9';
}

// The value of a digit of bases up to 16 (0-9, A-F, a-f); -1 for any other byte.
constexpr int DigitValue(char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

// 10^n as 1 multiplied by 10, n times, each product rounded to the 80-bit format. The
// products are kept as they are first needed, up to 10^4932, the largest power of ten
// the format holds; one more factor of ten overflows. The cache starts empty (zero-filled
// memory that costs nothing until written).
class PowersOfTen {
 public:
  static constexpr int kLargestFinite = 4932;

  Extended Get(std::int32_t n) {
    if (filled_ <= n) return Miss(n);
    return power_[n];
  }

 private:
  // Up to 10^27 (5^27 < 2^64) every product is exact: until a larger power is needed these
  // come from a constant table, so that a run that reads only numbers of a few digits
  // writes no page of the cache.
  static constexpr int kExactCount = 28;
  struct ExactPowers {
    Extended value[kExactCount];
  };
  static constexpr ExactPowers kExactTable = [] {
    ExactPowers t{};
    t.value[0] = 1;
    for (int n = 1; n < kExactCount; ++n) t.value[n] = t.value[n - 1] * 10;
    return t;
  }();
  static constexpr const Extended* kExact = kExactTable.value;

  [[gnu::noinline]] Extended Miss(std::int32_t n) {
    if (filled_ == 0 && n < kExactCount) return kExact[n];  // the cache stays unwritten
    // Overflows: the fault arrives here, before this routine's frame is released.
    if (n > kLargestFinite) return Settled(Get(kLargestFinite) * 10);
    Fill(n);
    return power_[n];
  }

  void Fill(int n) {
    if (filled_ == 0) {
      for (; filled_ < kExactCount; ++filled_) power_[filled_] = kExact[filled_];
    }
    for (; filled_ <= n; ++filled_) power_[filled_] = power_[filled_ - 1] * 10;
  }

  // The count first: a run that needs only the exact powers reads the count alone, and a
  // run that fills a few entries writes the count's page alone.
  int filled_ = 0;
  Extended power_[kLargestFinite + 1]{};
};
// Zero-filled at load time: no start-up code touches it. Not aligned to a page: that
// alignment would be the whole .bss section's, which would then leave the page it shares
// with .data for a page of its own, one more page fault in every run; unaligned, the
// count and the first powers share a page with other small variables.
constinit PowersOfTen powers_of_ten;

Extended PowerOfTen(std::int32_t n) {
  return powers_of_ten.Get(n);
}

// The digits at the start of the eight bytes at `bytes`: how many (0..8) and their
// value. Each byte is checked in its lane of the word at once, the digits are moved to
// the top of the word (zeros coming in below are leading zero digits), and then pairs of
// digits are joined in every lane, then pairs of pairs, then the two halves.
struct DigitRun {
  int count;
  std::uint32_t value;
};
// `skip` (0..7) bytes at the start of the eight are passed over: the run begins after
// them, and zero bytes, which are not digits, take their place at the end.
inline __attribute__((always_inline)) DigitRun LeadingDigits(const char* bytes, int skip = 0) {
  std::uint64_t chunk;
  std::memcpy(&chunk, bytes, 8);
  if constexpr (std::endian::native == std::endian::big) chunk = __builtin_bswap64(chunk);
  chunk >>= 8 * skip;
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u, kZeros = 0x3030303030303030u;
  // A byte is a digit when it is 0x3_ and stays 0x3_ with 6 added (0x3A..0x3F do not); a
  // carry out of a byte only disturbs the bytes after a non-digit, which do not count.
  const std::uint64_t other =
      ((chunk & kHighNibbles) ^ kZeros) | (((chunk + 0x0606060606060606u) & kHighNibbles) ^ kZeros);
  const int count = other == 0 ? 8 : std::countr_zero(other) / 8;
  if (count == 0) return {0, 0};
  // Borrows of the subtraction run from a non-digit upwards, out of the digits' way.
  std::uint64_t v = (chunk - kZeros) << (8 * (8 - count));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
  return {count, static_cast<std::uint32_t>(v)};
}

constexpr std::uint32_t kSmallPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};

// m := m × 10 + d, each step rounded to the 80-bit format. Up to 19 digits the value is
// an integer below 10^19 < 2^64, which every step holds exactly, so it is kept in an
// integer; from the 20th digit on the steps round and run in the 80-bit format.
class DecimalAccumulator {
 public:
  // Takes the digits from `p` on, up to the first byte that is not one; returns it.
  std::size_t AddDigits(std::string_view token, std::size_t p) {
    // Up to eight digits at a time while the integer holds them exactly.
    while (count_ + 8 <= kExactDigits && token.size() - p >= 8) {
      const DigitRun run = LeadingDigits(token.data() + p);
      integer_ = integer_ * kSmallPowersOfTen[run.count] + run.value;
      count_ += run.count;
      p += static_cast<std::size_t>(run.count);
      if (run.count < 8) return p;
    }
    for (; p < token.size() && IsDigit(token[p]); ++p) Add(token[p] - '0');
    return p;
  }

  void Add(int digit) {
    if (count_ < kExactDigits) {
      integer_ = integer_ * 10 + static_cast<unsigned>(digit);
    } else {
      if (count_ == kExactDigits) value_ = static_cast<Extended>(integer_);
      value_ = value_ * 10 + digit;
    }
    ++count_;
  }
  Extended Value() const {
    return count_ <= kExactDigits ? static_cast<Extended>(integer_) : value_;
  }

 private:
  static constexpr int kExactDigits = 19;
  std::uint64_t integer_ = 0;
  Extended value_ = 0;
  int count_ = 0;
};

// The exponent's digits: n := n × 10 + d in a signed 32-bit integer. A value beyond
// 2147483647 stays at 2147483647: 10^n then overflows the 80-bit format, as it does from
// n = 9863 on, so a token with ten or more exponent digits ends in the same floating-point
// overflow as any other exponent too large for the format, whatever its sign, instead of
// scaling by a wrapped-around count.
constexpr std::int32_t AddExponentDigit(std::int32_t n, int digit) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  if (n < 100000000) return n * 10 + digit;  // nine digits cannot pass the limit
  if (n > (kMax - digit) / 10) return kMax;
  return n * 10 + digit;
}

// The 1-based position of token byte `index`.
constexpr int Position(std::size_t index) {
  return static_cast<int>(index) + 1;
}

}  // namespace

ParsedInteger ParseInteger(std::string_view token) {
  const std::size_t size = token.size();
  std::size_t i = 0;
  // Step 1: the sign.
  bool negative = false;
  if (i < size && token[i] == '-') {
    negative = true;
    ++i;
  } else if (i < size && token[i] == '+') {
    ++i;
  }
  // Step 2: the base.
  unsigned base = 10;
  if (i < size) {
    const char b = token[i];
    if (b == '$' || b == 'x' || b == 'X') {
      base = 16;
      i += 1;
    } else if (b == '0' && i + 1 < size && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
      base = 16;
      i += 2;
    } else if (b == '%') {
      base = 2;
      i += 1;
    } else if (b == '&') {
      base = 8;
      i += 1;
    }
  }
  // Step 3: leading zeros; the last byte stays.
  while (i + 1 < size && token[i] == '0') ++i;
  // Step 4: a sign or a prefix without digits.
  if (i >= size) return {0, Position(i)};
  // Step 5: the digits, within the limit.
  const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (; i < size; ++i) {
    const int digit = DigitValue(token[i]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) return {0, Position(i)};
    value = value * base + static_cast<unsigned>(digit);
    if (value > limit) return {0, Position(i)};
  }
  // Step 6: negated when negative, modulo 2^32.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  return {static_cast<std::int32_t>(bits), 0};
}

ParsedReal ParseReal(std::string_view token) {
  const std::size_t size = token.size();
  std::size_t i = 0;
  // Step 1: an optional sign, taken without a branch (whether a token has one is as good
  // as random).
  const char first = size > 0 ? token[0] : '\0';
  const bool negative = first == '-';
  i += (negative || first == '+') ? 1 : 0;
  const std::size_t mantissa_start = i;
  // Step 2: the digits before the point.
  DecimalAccumulator mantissa;
  i = mantissa.AddDigits(token, i);
  const int digits = static_cast<int>(i - mantissa_start);
  // Step 3: the point and the digits after it, counted for p = 10^count.
  bool point = false;
  int fraction_digits = 0;
  if (i < size && token[i] == '.') {
    point = true;
    const std::size_t fraction_start = ++i;
    i = mantissa.AddDigits(token, i);
    fraction_digits = static_cast<int>(i - fraction_start);
  }
  // Step 4: at least one digit.
  if (digits + fraction_digits == 0) return {0, Position(mantissa_start)};
  // Step 5: the exponent.
  bool exponent_negative = false;
  std::int32_t n = 0;
  // One test for both letters (only E and e become e with bit 5 set): which of them a
  // token has is as good as random.
  if (i < size && (token[i] | 0x20) == 'e') {
    ++i;
    const char exponent_sign = i < size ? token[i] : '\0';
    exponent_negative = exponent_sign == '-';
    i += (exponent_negative || exponent_sign == '+') ? 1 : 0;
    if (i >= size || !IsDigit(token[i])) return {0, Position(i)};
    if (size - i <= 8 && size >= 8) {
      // The exponent ends the token: its last eight bytes hold it, read in one step. Eight
      // digits stay below the limit of the count.
      const DigitRun run = LeadingDigits(token.data() + size - 8, static_cast<int>(8 - (size - i)));
      n = static_cast<std::int32_t>(run.value);
      i += static_cast<std::size_t>(run.count);
    } else {
      for (; i < size && IsDigit(token[i]); ++i) n = AddExponentDigit(n, token[i] - '0');
    }
  }
  // Step 6: nothing may follow.
  if (i < size) return {0, Position(i)};

  Extended m = mantissa.Value();
  if (point) m = m / PowerOfTen(fraction_digits);
  // Step 7 joins the last factor of step 8: m × (-1) is exactly a change of sign, and
  // rounding to nearest is symmetric, so for s = ±1 (m × s) × T = m × (s × T) and
  // (m × s) / T = m / (s × T), where s × T is exact, and the same holds across the first
  // factor of a split; an overflow is one for either sign. The sign then costs nothing on
  // the way from m to the result; "-0" still gives negative zero. Chosen without a branch:
  // the sign of a token is as good as random.
  static constexpr Real kSign[2] = {1, -1};
  const Extended sign = Wide(kSign[negative]);
  // Step 8: scaling, in at most two factors; beyond the format's range 10^n overflows.
  constexpr std::int32_t kSplit = 4930;
  if (n > kSplit) {
    const Extended t = PowerOfTen(kSplit);
    m = exponent_negative ? m / t : m * t;
    n -= kSplit;
  }
  const Extended t = PowerOfTen(n) * sign;
  m = exponent_negative ? m / t : m * t;
  // An overflow of the scaling faults here, inside the read, when overflow traps.
  return {Settled(m), 0};
}

}  // namespace console
