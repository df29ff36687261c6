/*
 * Constructs the state, filling CosDecl and SinDecl [1..12] from the monthly declinations; index 0
 * stays zero.
 */
#include "core/model/state.h"

#include <cmath>

namespace pvo::model {

ProgramState::ProgramState() {
  for (int m = 1; m <= 12; ++m) {
    const double decl = kMonthlyDeclinationDeg[m - 1] * kDegToRad;
    CosDecl[m] = std::cos(decl);
    SinDecl[m] = std::sin(decl);
  }
}

}  // namespace pvo::model
