#pragma once
// Everything a calculation reads from the program state, taken as one value: two designs that
// compare equal give the same results. A results window keeps the inputs it was calculated
// from, so that it can tell when what it shows no longer belongs to the design.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/state.h"

namespace pvo::model {

struct DesignInputs {
  ParamBlock Params;
  std::array<std::int16_t, 3> WType{};
  std::int16_t ArrayType = 0;
  UnitSystemType Units = UnitSystemType::SI;
  std::array<std::optional<MonthArray>, kMonthSlots + 1> MonthData;
  std::array<MonthArray, 3> Schedules{};
  TLoad Load{};
  std::string WDFile;
  std::int16_t CurrentCityNo = 0;
  DataRec CurrentDataRec;
  friend bool operator==(const DesignInputs&, const DesignInputs&) = default;
};

/// The calculation inputs of `state` as they stand now.
inline DesignInputs designInputs(const ProgramState& state) {
  return {state.Params,    state.WType, state.ArrayType, state.Units,         state.MonthData,
          state.Schedules, state.Load,  state.WDFile,    state.CurrentCityNo, state.CurrentDataRec};
}

}  // namespace pvo::model
