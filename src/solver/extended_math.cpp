// Placeholder until the accurate routines land.
#include "solver/extended_math.h"

#include <cmath>

namespace solver {

Extended ExpExtended(Extended x) { return expl(x); }
Extended LnExtended(Extended x) { return logl(x); }

}  // namespace solver
