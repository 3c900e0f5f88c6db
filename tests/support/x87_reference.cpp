#include "support/x87_reference.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cstring>

namespace x87_reference {
namespace {

long double ToLong(SoftBits x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &x.sign_exponent, 2);
  return v;
}

SoftBits FromLong(long double v) {
  SoftBits x;
  std::memcpy(&x.significand, &v, 8);
  std::memcpy(&x.sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  return x;
}

// The program's control word with invalid operation, division by zero and overflow masked.
constexpr std::uint16_t kMaskedControlWord = 0x1332 | 0x000D;

// Runs `operation` between clearing the flags and reading them; the volatile accesses
// keep the operation between the two.
template <typename Operation>
std::uint16_t StatusAfter(Operation operation) {
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  const std::uint16_t masked = kMaskedControlWord;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(masked) : "memory");
  operation();
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  return status;
}

// The flag of the fault an unmasked exception would raise: invalid, zero divide, overflow.
arith::ExceptionFlags FaultOf(std::uint16_t status) {
  if (status & 0x01) return arith::kFlagInvalid;
  if (status & 0x04) return arith::kFlagZeroDivide;
  if (status & 0x08) return arith::kFlagOverflow;
  return arith::kNoFlags;
}

template <typename Op>
Outcome Binary(SoftBits a, SoftBits b, Op op) {
  volatile long double x = ToLong(a), y = ToLong(b), result = 0;
  const std::uint16_t status = StatusAfter([&] { result = op(x, y); });
  return {FromLong(result), FaultOf(status)};
}

// The comparison instructions themselves, as GCC compiles the operators: the relational
// ones with fcomi (any NaN operand is invalid), equality with fucomi (only a signaling NaN
// is). Clang uses fucomi for all of them, so the operators cannot stand in here.
enum class Relation { kLess, kLessEqual, kEqual };

ValueOutcome<bool> Comparison(SoftBits a, SoftBits b, Relation relation) {
  const long double x = ToLong(a), y = ToLong(b);
  unsigned char above = 0, above_equal = 0, equal = 0, ordered = 0;
  const std::uint16_t status = StatusAfter([&] {
    if (relation == Relation::kEqual) {
      asm volatile(
          "fldt %[x]\n\tfldt %[y]\n\tfucomip %%st(1), %%st\n\tfstp %%st(0)\n\t"
          "sete %[equal]\n\tsetnp %[ordered]"
          : [equal] "=m"(equal), [ordered] "=m"(ordered)
          : [x] "m"(x), [y] "m"(y)
          : "cc", "st", "st(1)", "memory");
    } else {
      // y against x: "x < y" is "y above x", as GCC writes it.
      asm volatile(
          "fldt %[x]\n\tfldt %[y]\n\tfcomip %%st(1), %%st\n\tfstp %%st(0)\n\t"
          "seta %[above]\n\tsetae %[above_equal]"
          : [above] "=m"(above), [above_equal] "=m"(above_equal)
          : [x] "m"(x), [y] "m"(y)
          : "cc", "st", "st(1)", "memory");
    }
  });
  bool result = false;
  switch (relation) {
    case Relation::kLess:
      result = above != 0;
      break;
    case Relation::kLessEqual:
      result = above_equal != 0;
      break;
    case Relation::kEqual:
      result = equal != 0 && ordered != 0;
      break;
  }
  return {result, FaultOf(status)};
}

// The truncating conversions as instructions (fisttp): a cast would be undefined behaviour
// for exactly the operands whose fault is compared.
template <typename T>
ValueOutcome<std::int64_t> Truncation(SoftBits a) {
  const long double x = ToLong(a);
  T result = 0;
  const std::uint16_t status = StatusAfter([&] {
    if constexpr (sizeof(T) == 4) {
      asm volatile("fldt %1\n\tfisttpl %0" : "=m"(result) : "m"(x) : "st", "memory");
    } else {
      asm volatile("fldt %1\n\tfisttpll %0" : "=m"(result) : "m"(x) : "st", "memory");
    }
  });
  return {result, FaultOf(status)};
}

}  // namespace

Outcome Add(SoftBits a, SoftBits b) {
  return Binary(a, b, [](long double x, long double y) { return x + y; });
}
Outcome Subtract(SoftBits a, SoftBits b) {
  return Binary(a, b, [](long double x, long double y) { return x - y; });
}
Outcome Multiply(SoftBits a, SoftBits b) {
  return Binary(a, b, [](long double x, long double y) { return x * y; });
}
Outcome Divide(SoftBits a, SoftBits b) {
  return Binary(a, b, [](long double x, long double y) { return x / y; });
}
ValueOutcome<bool> Less(SoftBits a, SoftBits b) {
  return Comparison(a, b, Relation::kLess);
}
ValueOutcome<bool> LessEqual(SoftBits a, SoftBits b) {
  return Comparison(a, b, Relation::kLessEqual);
}
ValueOutcome<bool> Equal(SoftBits a, SoftBits b) {
  return Comparison(a, b, Relation::kEqual);
}

Outcome FromDouble(double d) {
  volatile double x = d;
  volatile long double result = 0;
  const std::uint16_t status = StatusAfter([&] { result = x; });
  return {FromLong(result), FaultOf(status)};
}
Outcome FromInt64(std::int64_t v) {
  volatile std::int64_t x = v;
  volatile long double result = 0;
  const std::uint16_t status = StatusAfter([&] { result = static_cast<long double>(x); });
  return {FromLong(result), FaultOf(status)};
}
Outcome FromUint64(std::uint64_t v) {
  volatile std::uint64_t x = v;
  volatile long double result = 0;
  const std::uint16_t status = StatusAfter([&] { result = static_cast<long double>(x); });
  return {FromLong(result), FaultOf(status)};
}

ValueOutcome<double> ToDouble(SoftBits a) {
  const long double x = ToLong(a);
  double result = 0;
  const std::uint16_t status = StatusAfter([&] {
    asm volatile("fldt %1\n\tfstpl %0" : "=m"(result) : "m"(x) : "st", "memory");
  });
  return {result, FaultOf(status)};
}

ValueOutcome<std::int64_t> ToInt32(SoftBits a) {
  return Truncation<std::int32_t>(a);
}
ValueOutcome<std::int64_t> ToInt64(SoftBits a) {
  return Truncation<std::int64_t>(a);
}

}  // namespace x87_reference

#endif
