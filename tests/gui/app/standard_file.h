#pragma once
// The parameter file the window tests start from: a complete, plausible system (utility
// interface with economics, the first location of the shipped USA.WEA, a constant 1 kW load),
// in SI units.

#include <string>

#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/weather/weather_file.h"

namespace pvo::gui::testing {

/// The values of a plausible system, item by item (item 0 = units, 0 SI).
inline void fillSystemSlot(model::ProgramState& s, int kind) {
  auto set = [&](int item, double v) { s.Params.set(1, kind, item, v); };
  set(0, 0);
  set(1, 0);     // City: the row shows the location name
  set(2, 45);    // NOCT [°C]
  set(3, 0.12);  // reference efficiency
  set(4, 25);    // reference temperature [°C]
  set(5, 4.0);   // temperature coefficient × 1000 [1/°C]
  set(6, 0.95);  // power tracking efficiency
  set(7, 0.9);   // power conditioning efficiency
  set(8, 20);    // % standard deviation of the load
  int next = 9;
  if (kind == 2) {
    set(9, 20);     // battery capacity [kW-hr]
    set(10, 0.85);  // battery efficiency
    next = 11;
  }
  set(next, 50);      // array area [m²]
  set(next + 1, 35);  // slope / axis slope / concentration ratio (shared item)
  set(next + 2, 0);   // azimuth
  set(next + 3, 1);   // CPC axis orientation "EW" / one-axis concentration ratio
  set(next + 4, 2);   // CPC concentration ratio
  set(next + 5, 40);  // CPC acceptance half-angle
}

inline void fillEconomicsSlot(model::ProgramState& s) {
  const double values[] = {0, 500, 1000, 20, 20, 8,     20,  6, 1, 3,   30, 1,  3, 10, 2,
                           0, 0,   0,    0,  2,  -1008, 0.1, 3, 2, 1.5, 10, 18, 6, 9,  1};
  for (int item = 0; item <= 29; ++item) s.Params.set(2, 1, item, values[item]);
  for (int year = 1; year <= 10; ++year)
    s.Schedules[2][static_cast<std::size_t>(year)] = model::Real48::fromDouble(10);
}

/// Writes the standard test parameter file to `path`; weather files come from the build.
inline void writeStandardFile(const std::string& path, int systemKind = 1, int economics = 1) {
  model::ProgramState s;
  s.ProgramDir = std::string(PVORVANO_BIN_DIR) + "/";
  s.Units = model::UnitSystemType::SI;
  s.WType[1] = static_cast<std::int16_t>(systemKind);
  s.WType[2] = static_cast<std::int16_t>(economics);
  for (int kind = 1; kind <= 3; ++kind) fillSystemSlot(s, kind);
  fillEconomicsSlot(s);
  for (int m = 1; m <= 12; ++m)
    for (int h = 1; h <= 24; ++h)
      s.Load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)] = 1000;
  weather::LoadLocation(s, "USA.WEA", 1);
  s.WDFile = "USA.WEA";
  s.CurrentCityNo = 1;
  s.LocationName = s.CurrentDataRec.name();
  for (int w = 1; w <= 2; ++w) {
    s.WindowPlacement[static_cast<std::size_t>(w)].WType = s.WType[static_cast<std::size_t>(w)];
    s.WindowPlacement[static_cast<std::size_t>(w)].visible =
        s.WType[static_cast<std::size_t>(w)] > 0;
    s.WindowPlacement[static_cast<std::size_t>(w)].left =
        static_cast<std::int16_t>(w == 1 ? 0 : 540);
    s.WindowPlacement[static_cast<std::size_t>(w)].top = 0;
  }
  params::WriteParamFile(s, path);
}

}  // namespace pvo::gui::testing
