#include "support/reference_real_format.h"

#include <cstring>

namespace testing_support {
namespace {

using console::kRealTextWidth;

// Truncation of 80-bit values without touching the processor's rounding mode.
//
// Adding 2^63 leaves no fraction bits in a 64-bit significand, so (x + 2^63) - 2^63 is x
// rounded to an integer in the current (nearest) mode; one correction makes it trunc.
constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// trunc(x): x with its fraction dropped toward zero.
Extended TruncExtended(Extended x) {
  const bool negative = x < 0;
  Extended magnitude = negative ? -x : x;
  if (magnitude < kTwoTo63) {
    const Extended whole = (magnitude + kTwoTo63) - kTwoTo63;
    const Extended below = whole - 1;
    magnitude = whole > magnitude ? below : whole;  // a select, not a branch: it is random
  }
  return negative ? -magnitude : magnitude;
}

// A small integral value (such as a digit) as an int, exactly.
int SmallWhole(Extended whole) {
  return static_cast<int>(static_cast<double>(whole));
}

constexpr int kDigits = 15;                          // significant digits shown
constexpr Extended kCorrection = 2.2204460493E-16L;  // c, in the 80-bit format
constexpr Extended kTenth = 0.1L;                    // the 80-bit value nearest 1/10
constexpr int kMaxQuotients = 320;                   // 1.8E308 passes the test 309 times

// 0.5 / 10^R for R = 0..15: the powers are exact, the quotients rounded as at run time.
constexpr Extended kHalfUnit[kDigits + 1] = {
    0.5L / 1e0L,  0.5L / 1e1L,  0.5L / 1e2L,  0.5L / 1e3L, 0.5L / 1e4L,  0.5L / 1e5L,
    0.5L / 1e6L,  0.5L / 1e7L,  0.5L / 1e8L,  0.5L / 1e9L, 0.5L / 1e10L, 0.5L / 1e11L,
    0.5L / 1e12L, 0.5L / 1e13L, 0.5L / 1e14L, 0.5L / 1e15L};

// The digit string: slot 0 is the placeholder, which only a carry can make non-zero.
struct DigitString {
  int digit[kDigits + 2] = {0};
  int count = 1;

  // Adds one to the last digit, carrying leftwards; returns the slot where it stopped.
  int CarryIntoLast() {
    int slot = count - 1;
    while (++digit[slot] > 9) {
      digit[slot] = 0;
      if (slot == 0) break;  // cannot pass the placeholder: it only ever reaches 1
      --slot;
    }
    return slot;
  }
  // A digit value of 10 (rounded quotients or products can give one) is 0 plus a carry.
  void Append(int value) {
    if (value >= 10) {
      CarryIntoLast();
      value -= 10;
    }
    digit[count++] = value;
  }
};

void WriteField(const char* text, std::size_t size, char out[kRealTextWidth]) {
  std::memset(out, ' ', kRealTextWidth - size);
  std::memcpy(out + kRealTextWidth - size, text, size);
}

}  // namespace

void ReferenceFormatReal(Real value, char out[kRealTextWidth]) {
  // Not finite (the steps are named in console/text/real_format.h).
  // (Tested without arithmetic: an infinity must not raise an invalid operation.)
  if (__builtin_isnan(value)) return WriteField("Nan", 3, out);
  if (__builtin_isinf(value)) return WriteField(__builtin_signbit(value) ? "-Inf" : "+Inf", 4, out);

  // The start.
  const bool negative = __builtin_signbit(value);
  const Extended a = negative ? -Wide(value) : Wide(value);
  DigitString digits;
  int exponent = 0;
  int remaining = kDigits;

  // The quotients q(i+1) = q(i) / 10, the integer digits and the 16th-digit rounding.
  Extended q[kMaxQuotients + 2];
  q[1] = a;
  int k = 0;
  const Extended one_less_c = 1.0L - kCorrection;
  while (q[k + 1] > one_less_c) {
    ++k;
    q[k + 1] = q[k] / 10;
  }
  if (k > 0) {
    exponent = k - 1;
    for (int i = k; i >= 1 && remaining > 0; --i, --remaining) {
      const Extended h = i == k ? 0 : 10 * TruncExtended(q[i + 1]);
      digits.Append(SmallWhole(TruncExtended(q[i] - h)));
    }
    if (k > kDigits) {
      const int i = k - kDigits;
      const Extended h = 10 * TruncExtended(q[i + 1]);
      if (TruncExtended((q[i] - h) + kCorrection) >= 5) digits.CarryIntoLast();
      remaining = -1;
    }
  }

  // The fraction scaling, into [0.1 - c, 1) for a value below one.
  Extended f = k > 0 ? a - TruncExtended(a) : a;
  if (k == 0 && f != 0) {
    const Extended tenth_less_c = kTenth - kCorrection;
    while (f < tenth_less_c) {
      f = f * 10;
      --exponent;
    }
    --exponent;
  }

  // The rounding correction and carry, then the fraction digits.
  if (remaining >= 0) {
    const Extended u = kHalfUnit[remaining];
    f = f + kCorrection;
    if (f >= u) f = f + u;
    if (TruncExtended(f) == 1) {
      const bool reached_placeholder = digits.CarryIntoLast() == 0;
      f = f - TruncExtended(f);
      if (reached_placeholder) --remaining;
    }
    for (int n = 0; n < remaining; ++n) {
      f = (f - TruncExtended(f)) * 10;
      digits.Append(SmallWhole(TruncExtended(f)));
    }
  }

  // The placeholder goes, or becomes the leading digit; always 15 digits.
  int first = 1;
  if (digits.digit[0] != 0) {
    first = 0;
    ++exponent;
  }
  int shown = digits.count - first;
  if (shown > kDigits) shown = kDigits;

  // The text: sign position, d.dddddddddddddd, E, exponent sign, three exponent digits.
  char text[kRealTextWidth];
  std::size_t size = 0;
  text[size++] = negative ? '-' : ' ';
  text[size++] = static_cast<char>('0' + digits.digit[first]);
  text[size++] = '.';
  for (int i = 1; i < shown; ++i) text[size++] = static_cast<char>('0' + digits.digit[first + i]);
  text[size++] = 'E';
  text[size++] = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text[size++] = static_cast<char>('0' + magnitude / 100);
  text[size++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[size++] = static_cast<char>('0' + magnitude % 10);
  WriteField(text, size, out);
}

}  // namespace testing_support
