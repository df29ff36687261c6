#include "core/results/calculate.h"

#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/model/errors.h"

namespace pvo::results {

bool EconomicsOn(const model::ProgramState& state) {
  return state.WType[2] != 0;
}

CalculateOutcome Calculate(model::ProgramState& state, EconomicsRun run) {
  CalculateOutcome outcome;
  state.ResultsValid = false;
  state.CalcSystemType = state.WType[1];
  calc::CalcPerformance(state);
  state.ResultsValid = true;
  if (run == EconomicsRun::Always || EconomicsOn(state)) {
    try {
      econ::CalcEconomics(state);
      outcome.economics = true;
    } catch (const InputError& e) {
      outcome.economicsRefusal = e.what();
    }
  }
  return outcome;
}

}  // namespace pvo::results
