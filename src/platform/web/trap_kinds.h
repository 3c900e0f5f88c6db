// The engine traps the host tells apart, as the fault kinds they stand for. The host
// (web/host/traps.js) names a trap by these numbers from the engine's error.
#pragma once

#include <cstdint>

#include "failure/fault_kinds.h"

namespace platform::web {

enum TrapKind : std::uint32_t {
  kTrapCallStackExhausted =
      1,                 // the engine's call stack, or the module's stack run below its region
  kTrapOutOfBounds = 2,  // memory or table access out of bounds
  kTrapUnreachable = 3,
  kTrapIntegerDivideByZero = 4,
  kTrapIntegerOverflow = 5,
  kTrapOther = 6,
};

constexpr failure::FaultKind FaultKindOfTrap(std::uint32_t trap) {
  using failure::FaultKind;
  switch (trap) {
    case kTrapCallStackExhausted:
      return FaultKind::kStackOverflow;
    case kTrapOutOfBounds:
      return FaultKind::kAccessViolation;
    case kTrapUnreachable:
      return FaultKind::kIllegalInstruction;
    case kTrapIntegerDivideByZero:
      return FaultKind::kIntegerDivideByZero;
    case kTrapIntegerOverflow:
      return FaultKind::kIntegerOverflow;
    default:
      return FaultKind::kOtherError;
  }
}

}  // namespace platform::web
