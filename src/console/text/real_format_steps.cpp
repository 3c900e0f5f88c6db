#include "console/text/real_format_steps.h"

#include <cstdint>
#include <cstring>

#include "arith/formats.h"

namespace console {
namespace {

using arith::Extended80Bits;

// trunc(x), toward zero; |x| < 1 gives +0. By clearing the fraction bits, which is exact
// and spares the conversion to an integer (on the x87 that switches the rounding mode
// there and back). From 2^63 up every value of the 80-bit format is an integer.
Extended Trunc(Extended x) {
  Extended80Bits bits = arith::ExtendedBits(x);
  const int exponent = bits.Exponent();
  if (exponent >= 63) return x;
  if (exponent < 0) return 0;
  bits.significand &= ~((std::uint64_t{1} << (63 - exponent)) - 1);
  return arith::ExtendedFromBits(bits);
}

// trunc(x) as an integer, for |x| < 2^31.
int TruncToInt(Extended x) {
  const Extended80Bits bits = arith::ExtendedBits(x);
  const int exponent = bits.Exponent();
  if (exponent < 0) return 0;
  const auto magnitude = static_cast<int>(bits.significand >> (63 - exponent));
  return bits.IsNegative() ? -magnitude : magnitude;
}

Extended Frac(Extended x) {
  return x - Trunc(x);
}

// The digit string: a placeholder digit 0 in front, then the produced digits.
class DigitString {
 public:
  int Size() const { return size_; }
  int Placeholder() const { return digit_[0]; }

  // Appends `value` (0..10): a 10, which rounding can produce, goes in as 0 with a carry.
  void Append(int value) {
    if (value >= 10) {
      digit_[size_++] = static_cast<signed char>(value - 10);
      CarryInto(size_ - 2);
    } else {
      digit_[size_++] = static_cast<signed char>(value);
    }
  }

  // Carries one into the last digit (the placeholder when none has been appended);
  // true when the carry reached the placeholder.
  bool CarryIntoLast() { return CarryInto(size_ - 1); }

  void RemovePlaceholder() {
    std::memmove(digit_, digit_ + 1, static_cast<std::size_t>(size_ - 1));
    --size_;
  }
  void DropLast() { --size_; }
  char Text(int index) const { return static_cast<char>('0' + digit_[index]); }

 private:
  bool CarryInto(int index) {
    for (; index > 0; --index) {
      if (++digit_[index] <= 9) return false;
      digit_[index] = 0;
    }
    ++digit_[0];
    return true;
  }

  signed char digit_[17] = {0};
  int size_ = 1;
};

// The quotients q(i), i = 1.., of the integer part. Only the last 17 are ever read.
class QuotientChain {
 public:
  explicit QuotientChain(Extended a) { q_[1] = a; }
  Extended& operator[](int i) { return q_[i % kKept]; }

 private:
  static constexpr int kKept = 32;
  Extended q_[kKept];
};

}  // namespace

// Each comment below names the step of the form (real_format.h) that the code after it takes.
RealDigits RealDigitsBySteps(Real magnitude) {
  const Extended c = kRoundingCorrection;
  const Extended one_minus_c = 1.0L - c;
  const Extended tenth_minus_c = kTenth - c;

  // The start.
  const Extended a = Wide(magnitude);
  DigitString digits;
  int exponent = 0;
  int remaining = 15;

  // The quotients: q(i+1) = q(i) / 10 while q(i) > 1 - c; k quotients passed.
  QuotientChain q(a);
  int i = 1;
  for (Extended current = a; current > one_minus_c; ++i) {
    current = current / 10;
    q[i + 1] = current;
  }
  const int k = i - 1;
  if (k > 0) {
    exponent = k - 1;
    // The integer digits, from the top quotient down.
    int j = k;
    for (; j >= 1 && remaining > 0; --j) {
      const Extended h = j == k ? 0 : 10 * Trunc(q[j + 1]);
      digits.Append(TruncToInt(q[j] - h));
      --remaining;
    }
    // The 16th-digit rounding: more than 15 integer digits, and the next one rounds.
    if (j >= 1) {
      const Extended h = 10 * Trunc(q[j + 1]);
      if (Trunc((q[j] - h) + c) >= 5) digits.CarryIntoLast();
      remaining = -1;
    }
  }

  // The fraction scaling.
  Extended f = k > 0 ? Frac(a) : a;
  if (k == 0 && f != 0) {
    while (f < tenth_minus_c) {
      f = f * 10;
      --exponent;
    }
    --exponent;
  }

  // The rounding correction and carry, and the fraction digits, where R >= 0.
  if (remaining >= 0) {
    Extended p = 1;
    for (int n = 0; n < remaining; ++n) p = p * 10;
    const Extended u = 0.5L / p;
    f = f + c;
    if (f >= u) f = f + u;
    if (Trunc(f) == 1) {
      const bool reached_placeholder = digits.CarryIntoLast();
      f = Frac(f);
      if (reached_placeholder) --remaining;
    }
    // The fraction digits.
    for (int n = 0; n < remaining; ++n) {
      f = Frac(f) * 10;
      digits.Append(TruncToInt(f));
    }
  }

  // The placeholder, and exactly 15 digits.
  if (digits.Placeholder() == 0) {
    digits.RemovePlaceholder();
  } else {
    ++exponent;
  }
  if (digits.Size() == 16) digits.DropLast();

  RealDigits result{};
  for (int n = 0; n < 15; ++n) result.digits[n] = digits.Text(n);
  result.exponent = exponent;
  return result;
}

}  // namespace console
