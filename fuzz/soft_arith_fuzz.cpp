// The software 80-bit arithmetic against the x87 on arbitrary operand bits: the input's first
// byte picks the operation, the next 20 bytes are two 80-bit operands (significand, then
// sign and exponent, as the x87 stores them), the 8 after those a binary64 for the
// conversion from it. Every operation must give the x87's bits and fault where the x87
// would trap (checked with its exceptions masked, from its status flags).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "arith/soft/soft_core.h"
#include "fuzz_check.h"
#include "support/x87_reference.h"

namespace {

namespace soft = arith::soft;
using soft::SoftBits;

// Takes ten raw bytes as they come, so NaNs, subnormals and encodings without the integer bit all
// occur. The two-byte copy fills the low 16 bits of sign_exponent and the rest stay zero from the
// initializer, which matters because operator== compares the whole word.
SoftBits OperandAt(const std::uint8_t* bytes) {
  SoftBits x;
  std::memcpy(&x.significand, bytes, 8);
  std::memcpy(&x.sign_exponent, bytes + 8, 2);
  return x;
}

void CheckSame(const char* what, SoftBits a, SoftBits b, const soft::Outcome& soft_result,
               const soft::Outcome& x87) {
  // The value counts only when the x87 raised no flag; after a fault, equal flags are enough. Bits
  // are compared, so the sign of a zero and the payload of a NaN must match too.
  FUZZ_CHECK(soft_result.flags == x87.flags && (x87.flags != 0 || soft_result.value == x87.value),
             "%04X:%016llX %s %04X:%016llX: soft %04X:%016llX flags %u, x87 %04X:%016llX flags %u",
             static_cast<unsigned>(a.sign_exponent), static_cast<unsigned long long>(a.significand),
             what, static_cast<unsigned>(b.sign_exponent),
             static_cast<unsigned long long>(b.significand),
             static_cast<unsigned>(soft_result.value.sign_exponent),
             static_cast<unsigned long long>(soft_result.value.significand), soft_result.flags,
             static_cast<unsigned>(x87.value.sign_exponent),
             static_cast<unsigned long long>(x87.value.significand), x87.flags);
}

template <typename T>
void CheckSameValue(const char* what, SoftBits a, const soft::ValueOutcome<T>& soft_result,
                    const soft::ValueOutcome<T>& x87) {
  bool same_value = false;
  // Doubles are compared by bits: with == a NaN would differ from itself and -0 would pass for +0.
  // The size test alone would also catch 64-bit integers.
  if constexpr (sizeof(T) == 8 && !std::is_integral_v<T>) {
    same_value =
        std::bit_cast<std::uint64_t>(soft_result.value) == std::bit_cast<std::uint64_t>(x87.value);
  } else {
    same_value = soft_result.value == x87.value;
  }
  FUZZ_CHECK(soft_result.flags == x87.flags && (x87.flags != 0 || same_value),
             "%s %04X:%016llX: soft flags %u, x87 flags %u", what,
             static_cast<unsigned>(a.sign_exponent), static_cast<unsigned long long>(a.significand),
             soft_result.flags, x87.flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // 1 + 10 + 10 + 8 bytes: the full 29 are required even for an operation that reads one operand,
  // and later bytes are ignored.
  if (size < 29) return 0;
  const SoftBits a = OperandAt(data + 1);
  const SoftBits b = OperandAt(data + 11);
  double d;
  std::memcpy(&d, data + 21, 8);
  // Remainder 7 goes to the default: a first byte of 15 checks the widening.
  switch (data[0] % 8) {
    case 0:
      CheckSame("+", a, b, soft::AddOrSubtract(a, b, false), x87_reference::Add(a, b));
      break;
    case 1:
      CheckSame("-", a, b, soft::AddOrSubtract(a, b, true), x87_reference::Subtract(a, b));
      break;
    case 2:
      CheckSame("*", a, b, soft::Multiply(a, b), x87_reference::Multiply(a, b));
      break;
    case 3:
      CheckSame("/", a, b, soft::Divide(a, b), x87_reference::Divide(a, b));
      break;
    case 4: {
      // Less-than is invalid on a quiet NaN while equality is not, so each relation gets its own
      // Compare and its own flags.
      const auto ordered = soft::Compare(a, b, true);
      const auto quiet = soft::Compare(a, b, false);
      CheckSameValue<bool>("<", a, {ordered.value == soft::Ordering::kLess, ordered.flags},
                           x87_reference::Less(a, b));
      CheckSameValue<bool>("==", a, {quiet.value == soft::Ordering::kEqual, quiet.flags},
                           x87_reference::Equal(a, b));
      break;
    }
    case 5:
      CheckSameValue("store", a, soft::ToDouble(a), x87_reference::ToDouble(a));
      break;
    case 6:
      // Both widths take the same operand because their limits differ: 2147483648 fits in 64 bits
      // but not in 32.
      CheckSameValue("int32", a, soft::TruncateToInteger(a, 32), x87_reference::ToInt32(a));
      CheckSameValue("int64", a, soft::TruncateToInteger(a, 64), x87_reference::ToInt64(a));
      break;
    default:
      // The operand is d; a and b only fill in the message.
      CheckSame("widen", a, b, soft::FromDouble(d), x87_reference::FromDouble(d));
      break;
  }
  return 0;
}
