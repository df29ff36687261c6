#pragma once
// The Calculate command without a window: the one sequence that the program, the command-line
// tool and the parametric study run to turn the stored inputs into result tables.

#include <string>

#include "core/calc/performance.h"
#include "core/model/state.h"

namespace pvo::results {

/// Economics is on when the economics input window exists, which the state records as
/// WType[2] = 1 (the parameter file allows only 0 and 1).
bool EconomicsOn(const model::ProgramState& state);

/// When the economics runs after the performance calculation.
enum class EconomicsRun {
  WhenOn,  // only when economics is on (the Calculate command)
  Always,  // also when it is off, from the economics values in the store (the parametric study)
};

/// What one Calculate produced.
struct CalculateOutcome {
  /// The economics ran and EconResults and CashFlow belong to the performance results.
  bool economics = false;
  /// When the economics was asked for but refused its inputs: the refusal, else empty.
  /// EconResults and CashFlow then hold nothing of this calculation.
  std::string economicsRefusal;
};

/// Runs the Calculate sequence on `state`: the calculated system kind becomes the selected one
/// (CalcSystemType := WType[1]), the performance calculation fills PerfResults, SoldTable and
/// BoughtTable, and the economics follows as `run` says. ResultsValid is cleared first and set
/// once the performance results are complete.
///
/// A performance input the calculation refuses throws InputError; ResultsValid then stays
/// false. A refused economics input does not throw: the performance results stay valid and the
/// refusal comes back in the outcome, for the caller to report or to ignore.
CalculateOutcome Calculate(model::ProgramState& state, EconomicsRun run = EconomicsRun::WhenOn);

/// Calculate with the radiation steps kept in `steps` from one calculation of a study or search
/// to the next (calc::RadiationSteps): the same results, bit for bit.
CalculateOutcome Calculate(model::ProgramState& state, EconomicsRun run,
                           calc::RadiationSteps& steps);

}  // namespace pvo::results
