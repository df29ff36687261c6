#pragma once
// A plain, step-by-step reference of the performance calculation, kept only for the tests: the
// month and hour steps of the radiation model, the array output with the hourly utilizability,
// the storage correction and the year. Each formula is evaluated where it is used and in the
// order of its terms (a square is formed before it multiplies), with no caching and nothing
// computed ahead: even the cosines and sines of the declinations and of the latitude, which the
// calculation keeps as constants, are recomputed here. CalcPerformance may be faster, but must
// give the same numbers.
//
// Where the plain arithmetic has no value (a 0/0, a sine past 1 from rounding, a storage month
// without capacity or radiation) or where the program adds a rule of its own (the direct use
// of an hour capped at its load, a storage gain capped at the unmet load), the reference
// applies the program's rule; each such place is marked "program rule" in the source.

#include <array>

#include "core/model/state.h"

namespace pvo::testing {

/// The tables a performance calculation fills.
struct LiteralResults {
  model::PerfTable perfResults{};    // [1..13][0..24] as PerfResults
  model::HourTable soldTable{};      // [1..12][0..24] as SoldTable
  model::HourTable boughtTable{};    // [1..12][0..24] as BoughtTable
  std::array<double, 13> loadKWh{};  // [1..12] load column 0 [kWh]
  double annualLoad = 0;             // [kWh]
  double annualBought = 0;           // [kWh]
  double arrayArea = 0;              // the last month's array area [m²]
};

/// The performance calculation of `state` (system kind CalcSystemType, array kind ArrayType,
/// the current location, the load table and the monthly values) as the plain reference
/// computes it. `state` is not changed.
LiteralResults literalCalcPerformance(const model::ProgramState& state);

}  // namespace pvo::testing
