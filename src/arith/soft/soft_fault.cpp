/*
 * Defines the flag RaiseOnFault consults, initially false: faults start out masked.
 */
#include "arith/soft/soft_fault.h"

namespace arith::soft {

bool faults_trap = false;

}  // namespace arith::soft
