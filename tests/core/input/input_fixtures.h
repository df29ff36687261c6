#pragma once
// Small program states for the input-window tests: a utility-interface system with a
// flat-plate array and the economics window, in SI units, with one monthly row and the
// depreciation schedule.

#include <initializer_list>

#include "core/model/state.h"

namespace pvo::input::testing {

inline void fillSlot(model::ProgramState& s, int w, int t, std::initializer_list<double> items) {
  int i = 1;
  for (double v : items) s.Params.set(w, t, i++, v);
}

inline model::MonthArray monthValues(double owner, double first, double step) {
  model::MonthArray a{};
  a[0] = model::Real48::fromDouble(owner);
  for (int m = 1; m <= 12; ++m) a[m] = model::Real48::fromDouble(first + (m - 1) * step);
  return a;
}

// System slot (1, 1): City, NOCT (monthly slot 1), efficiency, reference temperature,
// temperature coefficient, tracking and conditioning efficiencies, load deviation, then the
// flat-plate rows area, slope, azimuth. Economics slot (2, 1): 29 rows.
inline model::ProgramState utilityWithEconomics() {
  model::ProgramState s;
  s.Units = model::UnitSystemType::SI;
  s.WType[1] = 1;
  s.WType[2] = 1;
  s.ArrayType = 1;
  s.LocationName = "Madison, WI";
  fillSlot(s, 1, 1, {0, -991, 0.12345, 25, 4, 0.95, 0.9, 0, 30, 45, 0});
  s.MonthData[1] = monthValues(0, 40, 1);  // NOCT 40..51 °C, owner not yet recorded
  fillSlot(s, 2, 1, {10,   500, 20,   20, 8,     20,  6, 3, 3, 30, 1.5, 2, 10, 2, 25,
                     1000, 15,  2000, 1,  -1008, 0.1, 3, 2, 2, 13, 18,  6, 9,  1});
  const double schedule[10] = {10, 18, 16, 14, 12, 10, 8, 6, 4, 2};
  for (int y = 1; y <= 10; ++y) s.Schedules[2][y] = model::Real48::fromDouble(schedule[y - 1]);
  return s;
}

}  // namespace pvo::input::testing
