/*
 * Raises a software floating-point fault as a run-time error in the calling routine's frame, found
 * through `own_frame`'s first word.
 */
#include "arith/soft/soft_fault.h"

#include "failure/runtime_error.h"

namespace arith::soft {

bool faults_trap = false;

void RaiseFault(std::uint16_t number, void* return_address, void* own_frame) {
  failure::RaiseRunTimeError(number, reinterpret_cast<std::uintptr_t>(return_address),
                             *static_cast<void**>(own_frame));
}

}  // namespace arith::soft
