#include "core/results/calculate.h"

#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/model/errors.h"

namespace pvo::results {

bool EconomicsOn(const model::ProgramState& state) {
  return state.WType[2] != 0;
}

namespace {

/// The sequence after the performance calculation `performance` has run on `state`.
template <typename Performance>
CalculateOutcome calculate(model::ProgramState& state, EconomicsRun run,
                           const Performance& performance) {
  CalculateOutcome outcome;
  state.ResultsValid = false;
  state.CalcSystemType = state.WType[1];
  performance();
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

}  // namespace

CalculateOutcome Calculate(model::ProgramState& state, EconomicsRun run) {
  return calculate(state, run, [&state] { calc::CalcPerformance(state); });
}

CalculateOutcome Calculate(model::ProgramState& state, EconomicsRun run,
                           calc::RadiationSteps& steps) {
  return calculate(state, run, [&state, &steps] { calc::CalcPerformance(state, steps); });
}

}  // namespace pvo::results
