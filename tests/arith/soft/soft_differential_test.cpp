// The software 80-bit arithmetic against the x87 itself, bit for bit and fault for fault,
// over boundary operands and a fixed-seed random sample.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "arith/soft/soft_core.h"
#include "support/x87_reference.h"

// The reference is the x87 itself: there is none on other processors.
#if defined(__x86_64__) || defined(__i386__)

namespace {

namespace soft = arith::soft;
using soft::Outcome;
using soft::SoftBits;
using soft::ValueOutcome;

// Takes the sign and exponent first, as the operands are written in the tables, while SoftBits is
// initialized with the significand first.
constexpr SoftBits Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return {significand, sign_exponent};
}

// Prints the two fields in the order Bits takes them, so an operand from a failure message can be
// copied into the boundary table. The text needs 4 + 1 + 16 characters and the terminator, well
// within the buffer.
std::string Show(SoftBits x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.sign_exponent),
                static_cast<unsigned long long>(x.significand));
  return text;
}

// Operands at the edges of the format; each is also taken negated.
std::vector<SoftBits> BoundaryOperands() {
  // The exponent of the leading bit is the first field less 0x3FFF: 0x3BCD gives 15309 - 16383 =
  // -1074. A binary64 significand keeps the top 53 of the 64 bits, so its last place is 0x800 here
  // and a tie has 0x400 below it. Bit 15 of the first field must stay clear, since the negated
  // copies are made by setting it.
  const std::vector<SoftBits> positive = {
      Bits(0x0000, 0),  // zero
      Bits(0x0000, 1),  // least denormal
      Bits(0x0000, 2),
      Bits(0x0000, 3),
      Bits(0x0000, 0x4000000000000000),  // a denormal with one bit
      Bits(0x0000, 0x7FFFFFFFFFFFFFFF),  // largest denormal
      Bits(0x0000, 0x8000000000000000),  // pseudo-denormals
      Bits(0x0000, 0xFFFFFFFFFFFFFFFF),
      Bits(0x0001, 0x8000000000000000),  // least normal
      Bits(0x0001, 0x8000000000000001),
      Bits(0x0002, 0x8000000000000000),
      Bits(0x003F, 0xC000000000000000),
      Bits(0x3FBF, 0x8000000000000000),  // 2^-64
      Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF),  // one ulp below 1
      Bits(0x3FFF, 0x8000000000000000),  // 1
      Bits(0x3FFF, 0x8000000000000001),  // one ulp above 1
      Bits(0x3FFF, 0xC000000000000000),  // 1.5
      Bits(0x3FFF, 0xFFFFFFFFFFFFFFFF),  // one ulp below 2
      Bits(0x4000, 0x8000000000000000),  // 2
      Bits(0x4000, 0xC000000000000000),  // 3
      Bits(0x4002, 0xA000000000000000),  // 10
      Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD),  // 0.1
      Bits(0x403E, 0x8000000000000000),  // 2^63
      Bits(0x403E, 0xFFFFFFFFFFFFFFFF),  // 2^64 - 1
      Bits(0x401D, 0xFFFFFFFE00000000),  // 2^31 - 1
      Bits(0x401E, 0x8000000000000000),  // 2^31
      Bits(0x401D, 0xFFFFFFFF00000000),  // 2^31 - 0.5
      Bits(0x43FE, 0xFFFFFFFFFFFFF800),  // largest binary64
      Bits(0x43FE, 0xFFFFFFFFFFFFFBFF),  // just below the binary64 overflow tie
      Bits(0x43FE, 0xFFFFFFFFFFFFFC00),  // the tie that rounds to 2^1024
      Bits(0x43FF, 0x8000000000000000),  // 2^1024
      Bits(0x3C01, 0x8000000000000000),  // least normal binary64
      Bits(0x3C00, 0xFFFFFFFFFFFFFC00),  // rounds up to it
      Bits(0x3BCD, 0x8000000000000000),  // least denormal binary64
      Bits(0x3BCC, 0x8000000000000000),  // half of it: ties to zero
      Bits(0x3BCC, 0x8000000000000001),  // just above half
      Bits(0x3BCD, 0xC000000000000000),  // 1.5 least denormals: ties to even
      Bits(0x7FFD, 0xFFFFFFFFFFFFFFFF),
      Bits(0x7FFE, 0x8000000000000000),  // 2^16383
      Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF),  // largest finite
      Bits(0x7FFF, 0x8000000000000000),  // infinity
      Bits(0x7FFF, 0xC000000000000000),  // quiet NaNs
      Bits(0x7FFF, 0xC000000000000001),
      Bits(0x7FFF, 0xFFFFFFFFFFFFFFFF),
      Bits(0x7FFF, 0x8000000000000001),  // signaling NaNs
      Bits(0x7FFF, 0xBFFFFFFFFFFFFFFF),
      Bits(0x3FFF, 0x4000000000000000),  // unnormal
      Bits(0x0001, 0x0000000000000001),  // unnormal at the least exponent
      Bits(0x7FFF, 0x0000000000000000),  // pseudo-infinity
      Bits(0x7FFF, 0x4000000000000001),  // pseudo-NaN
      Bits(0x4012, 0xE7D4A17C01234567),
  };
  std::vector<SoftBits> all = positive;
  for (SoftBits x : positive) all.push_back(Bits(x.sign_exponent | 0x8000, x.significand));
  return all;
}

// Random operands: a mix that reaches every path. Some draws are arbitrary bits, some
// normals near a chosen exponent, some with short significands (ties), some close to
// `near` (cancellation, carries).
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  // Makes two draws on every call, whichever case is taken. The first supplies the sign, the case,
  // the exponent and the shifts from different bit positions, and the second the significand.
  // Adding, removing or reordering draws changes every later operand of a seeded run.
  SoftBits Next(SoftBits near) {
    const std::uint64_t draw = random_();
    const std::uint64_t bits = random_();
    const auto sign = static_cast<std::uint16_t>(draw & 0x8000);
    switch ((draw >> 16) % 8) {
      case 0:  // arbitrary bits
        // The integer bit is random too, so about half of these are encodings without it, such as
        // unnormals.
        return Bits(static_cast<std::uint16_t>(draw >> 24), bits);
      case 1:  // any normal
        // The remainder is at most 0x7FFD, so the field runs from 1 to 0x7FFE and misses both the
        // denormals and the infinities.
        return Bits(sign | static_cast<std::uint16_t>(1 + (draw >> 24) % 0x7FFE),
                    bits | soft::kIntegerBit);
      case 2:  // a denormal or the low normals
        // Fields 0 to 2 with the integer bit drawn separately: field 0 with it set is a
        // pseudo-denormal, and fields 1 or 2 without it are unnormals.
        return Bits(sign | static_cast<std::uint16_t>((draw >> 24) % 3),
                    (bits >> ((draw >> 32) % 64)) | ((draw >> 40) & 1 ? soft::kIntegerBit : 0));
      case 3:  // near the top of the range
        return Bits(sign | static_cast<std::uint16_t>(0x7FFE - (draw >> 24) % 80),
                    bits | soft::kIntegerBit);
      case 4:  // a short significand: exact results and ties
        // Clears the lowest 0 to 63 bits. At 63 only the integer bit is left, which gives a power
        // of two.
        return Bits(sign | static_cast<std::uint16_t>(0x3FF0 + (draw >> 24) % 32),
                    (bits | soft::kIntegerBit) & ~((std::uint64_t{1} << ((draw >> 32) % 64)) - 1));
      case 5: {  // within a few ulps of `near`, either sign
        SoftBits x = near;
        // Adds -2 to 2. The subtraction is unsigned and wraps, which comes out right modulo 2^64.
        // The exponent is not adjusted, so a step below 0x8000000000000000 clears the integer bit
        // and yields an unnormal or a denormal.
        x.significand += (draw >> 24) % 5 - 2;
        x.sign_exponent ^= sign;
        return x;
      }
      case 6: {  // near `near`'s exponent
        // Offsets of -70 to 69 exceed the 64-bit significand on both sides, so in a sum the
        // smaller operand may overlap the larger or lie wholly below its last bit.
        const int field = near.ExponentField() + static_cast<int>((draw >> 24) % 140) - 70;
        // Outside the normal range a denormal is returned instead; the shift keeps the integer bit
        // clear.
        if (field < 1 || field > 0x7FFE) return Bits(sign, bits >> 1);
        return Bits(sign | static_cast<std::uint16_t>(field), bits | soft::kIntegerBit);
      }
      default:  // near the binary64 limits, where the store rounds and overflows or underflows
        // The fields cover 2^1009 to 2^1040 around the overflow at 2^1024, and 2^-1087 to 2^-1056
        // around the least denormal 2^-1074.
        return Bits(sign | static_cast<std::uint16_t>(((draw >> 24) & 1 ? 0x43F0 : 0x3BC0) +
                                                      (draw >> 32) % 32),
                    bits | soft::kIntegerBit);
    }
  }

 private:
  std::mt19937_64 random_;
};

// Collects mismatches, reporting the first few in full.
class Mismatches {
 public:
  void Add(const std::string& what) {
    // Every mismatch is counted, but only the first 20 are printed, so a broad failure does not
    // flood the log. Tests must still check Count at the end.
    if (count_++ < 20) ADD_FAILURE() << what;
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// The flags must agree exactly. The values are compared only when no flag is raised, so a
// difference in the result delivered with a fault goes unnoticed here.
bool SameOutcome(const Outcome& soft_result, const Outcome& x87) {
  if (soft_result.flags != x87.flags) return false;
  return soft_result.flags != 0 || soft_result.value == x87.value;
}

template <typename T>
bool SameValueOutcome(const ValueOutcome<T>& soft_result, const ValueOutcome<T>& x87) {
  if (soft_result.flags != x87.flags) return false;
  // Doubles are compared by their bits: == would take -0 for +0 and would reject a NaN that
  // matches itself.
  if constexpr (std::is_same_v<T, double>) {
    return soft_result.flags != 0 || std::bit_cast<std::uint64_t>(soft_result.value) ==
                                         std::bit_cast<std::uint64_t>(x87.value);
  } else {
    return soft_result.flags != 0 || soft_result.value == x87.value;
  }
}

void CheckBinary(SoftBits a, SoftBits b, Mismatches& mismatches) {
  struct Operation {
    const char* name;
    Outcome soft_result;
    Outcome x87;
  };
  const Operation operations[] = {
      {"+", soft::AddOrSubtract(a, b, false), x87_reference::Add(a, b)},
      {"-", soft::AddOrSubtract(a, b, true), x87_reference::Subtract(a, b)},
      {"*", soft::Multiply(a, b), x87_reference::Multiply(a, b)},
      {"/", soft::Divide(a, b), x87_reference::Divide(a, b)},
  };
  for (const Operation& op : operations) {
    if (!SameOutcome(op.soft_result, op.x87))
      mismatches.Add(Show(a) + " " + op.name + " " + Show(b) + ": soft " +
                     Show(op.soft_result.value) + " flags " + std::to_string(op.soft_result.flags) +
                     ", x87 " + Show(op.x87.value) + " flags " + std::to_string(op.x87.flags));
  }
  // In IEEE 754 the relational comparisons signal invalid for a quiet NaN while equality does not.
  // Hence < and <= share one call and == has its own, with the last argument changed.
  const ValueOutcome<soft::Ordering> ordered = soft::Compare(a, b, true);
  const ValueOutcome<soft::Ordering> quiet = soft::Compare(a, b, false);
  struct Comparison {
    const char* name;
    ValueOutcome<bool> soft_result;
    ValueOutcome<bool> x87;
  };
  const Comparison comparisons[] = {
      {"<", {ordered.value == soft::Ordering::kLess, ordered.flags}, x87_reference::Less(a, b)},
      {"<=",
       {ordered.value == soft::Ordering::kLess || ordered.value == soft::Ordering::kEqual,
        ordered.flags},
       x87_reference::LessEqual(a, b)},
      {"==", {quiet.value == soft::Ordering::kEqual, quiet.flags}, x87_reference::Equal(a, b)},
  };
  for (const Comparison& c : comparisons) {
    if (!SameValueOutcome(c.soft_result, c.x87))
      mismatches.Add(Show(a) + " " + c.name + " " + Show(b) + ": soft " +
                     std::to_string(c.soft_result.value) + " flags " +
                     std::to_string(c.soft_result.flags) + ", x87 " + std::to_string(c.x87.value) +
                     " flags " + std::to_string(c.x87.flags));
  }
}

void CheckUnary(SoftBits a, Mismatches& mismatches) {
  const ValueOutcome<double> stored = soft::ToDouble(a);
  const ValueOutcome<double> x87_stored = x87_reference::ToDouble(a);
  if (!SameValueOutcome(stored, x87_stored))
    mismatches.Add("store " + Show(a) + ": soft " +
                   std::to_string(std::bit_cast<std::uint64_t>(stored.value)) + " flags " +
                   std::to_string(stored.flags) + ", x87 " +
                   std::to_string(std::bit_cast<std::uint64_t>(x87_stored.value)) + " flags " +
                   std::to_string(x87_stored.flags));
  const struct {
    const char* name;
    ValueOutcome<std::int64_t> soft_result;
    ValueOutcome<std::int64_t> x87;
  } conversions[] = {
      {"int32", soft::TruncateToInteger(a, 32), x87_reference::ToInt32(a)},
      {"int64", soft::TruncateToInteger(a, 64), x87_reference::ToInt64(a)},
  };
  for (const auto& c : conversions) {
    if (!SameValueOutcome(c.soft_result, c.x87))
      mismatches.Add(std::string(c.name) + " " + Show(a) + ": soft " +
                     std::to_string(c.soft_result.value) + " flags " +
                     std::to_string(c.soft_result.flags) + ", x87 " + std::to_string(c.x87.value) +
                     " flags " + std::to_string(c.x87.flags));
  }
}

// Takes the bit pattern so that callers can name particular NaNs. The message prints that pattern
// in decimal.
void CheckFromDouble(std::uint64_t bits, Mismatches& mismatches) {
  const double d = std::bit_cast<double>(bits);
  if (!SameOutcome(soft::FromDouble(d), x87_reference::FromDouble(d)))
    mismatches.Add("widen " + std::to_string(bits));
}

// Reads the same 64 bits both ways: all ones is -1 as signed and 2^64 - 1 as unsigned. Every such
// integer fits the 64-bit significand exactly, so only values are compared.
void CheckFromInteger(std::uint64_t v, Mismatches& mismatches) {
  const auto as_signed = static_cast<std::int64_t>(v);
  if (soft::FromInt64(as_signed) != x87_reference::FromInt64(as_signed).value)
    mismatches.Add("from int64 " + std::to_string(as_signed));
  if (soft::FromInteger(false, v) != x87_reference::FromUint64(v).value)
    mismatches.Add("from uint64 " + std::to_string(v));
}

using SoftDifferential = testing::Test;

TEST_F(SoftDifferential, EveryPairOfBoundaryOperands) {
  const std::vector<SoftBits> operands = BoundaryOperands();
  Mismatches mismatches;
  for (SoftBits a : operands) {
    CheckUnary(a, mismatches);
    // Both orders of each pair occur, and each operand also meets itself, which matters for
    // subtraction, division and the choice between two NaNs.
    for (SoftBits b : operands) CheckBinary(a, b, mismatches);
  }
  EXPECT_EQ(mismatches.Count(), 0);
}

TEST_F(SoftDifferential, RandomOperandsWithFixedSeed) {
  OperandSource source(0x5EED0F80B175ull);
  Mismatches mismatches;
  SoftBits previous = Bits(0x3FFF, soft::kIntegerBit);
  for (int i = 0; i < 400000; ++i) {
    const SoftBits a = source.Next(previous);
    // Drawing b near a gives pairs that cancel or differ by a few ulps. Through `previous`, the
    // next a is in turn drawn near this b.
    const SoftBits b = source.Next(a);
    CheckUnary(a, mismatches);
    CheckBinary(a, b, mismatches);
    previous = b;
  }
  EXPECT_EQ(mismatches.Count(), 0);
}

TEST_F(SoftDifferential, ConversionsFromBinary64AndIntegers) {
  Mismatches mismatches;
  // The patterns serve as doubles and as integers: 0x7FF0000000000001 is a signaling NaN, and
  // 0x8000000000000000 is -0 as a double and the least int64.
  const std::uint64_t edges[] = {0,
                                 1,
                                 2,
                                 0x000FFFFFFFFFFFFF,
                                 0x0010000000000000,
                                 0x3FF0000000000000,
                                 0x7FEFFFFFFFFFFFFF,
                                 0x7FF0000000000000,
                                 0x7FF0000000000001,
                                 0x7FF7FFFFFFFFFFFF,
                                 0x7FF8000000000000,
                                 0x7FFFFFFFFFFFFFFF,
                                 0x7FFFFFFFFFFFFFFE,
                                 0x8000000000000000,
                                 0xFFFFFFFFFFFFFFFF};
  for (std::uint64_t e : edges) {
    CheckFromDouble(e, mismatches);
    // Flipping the top bit negates the double, so each edge is tested with both signs.
    CheckFromDouble(e ^ 0x8000000000000000, mismatches);
    CheckFromInteger(e, mismatches);
  }
  std::mt19937_64 random(0xD0B1E64);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    CheckFromDouble(bits, mismatches);
    // Shifts by the draw's own low six bits to vary the integer's length: a shift of 60 leaves a
    // value below 16. Unshifted, nearly all would have close to 64 bits.
    CheckFromInteger(bits >> (bits % 64), mismatches);
  }
  EXPECT_EQ(mismatches.Count(), 0);
}

}  // namespace

#endif
