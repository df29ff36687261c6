#pragma once
// A small program state for calculation tests, built in code: a site with plausible monthly
// weather, a system slot for each system kind, an economics slot and a flat load.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/weather/weather_ranges.h"

namespace pvo::testing {

/// Values of the system rows 2..10 (SI) and the shared array items.
struct SystemValues {
  double noctC = 45;            // "Cell temperature at NOCT conditions" [°C]
  double refEfficiency = 0.12;  // "Array reference efficiency"
  double refTemperatureC = 25;  // "Array reference temperature" [°C]
  double tempCoeffX1000 = 4;    // "Array temperature coefficient * 1000" [1/°C]
  double trackingEfficiency = 0.95;
  double conditioningEfficiency = 0.9;
  double loadStdDevPercent = 20;
  double batteryCapacityKWh = 10;  // battery storage only
  double batteryEfficiency = 0.8;  // battery storage only
  double areaM2 = 20;
  // Array items R + 2 .. R + 6, shared by the array kinds (see the store layout).
  std::array<double, 5> arrayItems = {40, 0, 1, 3, 30};
};

/// A site at 40° N with monthly radiation [kJ/m² per day], temperature [°C] and reflectance;
/// at another latitude the same climate, with the seasons turned by six months south of the
/// equator (a southern winter with a northern summer's radiation would be more than reaches the
/// top of the atmosphere, which the calculation refuses).
inline model::DataRec testSite(double latitudeDeg = 40) {
  model::DataRec rec;
  rec.setName("Testville");
  rec.Latitude = model::Real48::fromDouble(latitudeDeg);
  constexpr std::array<double, 12> h = {7000,  10000, 14000, 18000, 21000, 23500,
                                        23000, 20500, 16500, 12000, 8000,  6300};
  constexpr std::array<double, 12> t = {-1, 1, 6, 12, 18, 23, 26, 25, 20, 14, 7, 1};
  const std::size_t turn = latitudeDeg < 0 ? 6 : 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    const std::size_t season = (m - 1 + turn) % 12;
    rec.H9[m] = model::Real48::fromDouble(h[season]);
    rec.T9[m] = model::Real48::fromDouble(t[season]);
    rec.rho[m] = model::Real48::fromDouble(season <= 1 || season == 11 ? 0.5 : 0.2);
  }
  return rec;
}

/// Moves a site (SI) to `latitudeDeg`, keeping its radiation where the sky there allows it and
/// lowering it elsewhere to a clearness of 0.6 of the month's extraterrestrial radiation (0 in
/// a month without sunrise): the calculation refuses more than reaches the top of the
/// atmosphere.
inline void moveSite(model::DataRec& rec, double latitudeDeg) {
  rec.Latitude = model::Real48::fromDouble(latitudeDeg);
  for (std::size_t m = 1; m <= 12; ++m) {
    const double possible =
        0.6 * weather::monthlyExtraterrestrialKJ(latitudeDeg, static_cast<int>(m));
    if (rec.H9[m].toDouble() > possible) rec.H9[m] = model::Real48::fromDouble(possible);
  }
}

/// Writes the system values into slot (1, kind) in SI.
inline void setSystem(model::ProgramState& s, int kind, const SystemValues& v) {
  const int n = kind == 2 ? 10 : 8;
  auto& P = s.Params;
  P.set(1, kind, 0, 0);
  P.set(1, kind, 1, 1);
  P.set(1, kind, 2, v.noctC);
  P.set(1, kind, 3, v.refEfficiency);
  P.set(1, kind, 4, v.refTemperatureC);
  P.set(1, kind, 5, v.tempCoeffX1000);
  P.set(1, kind, 6, v.trackingEfficiency);
  P.set(1, kind, 7, v.conditioningEfficiency);
  P.set(1, kind, 8, v.loadStdDevPercent);
  if (kind == 2) {
    P.set(1, kind, 9, v.batteryCapacityKWh);
    P.set(1, kind, 10, v.batteryEfficiency);
  }
  P.set(1, kind, n + 1, v.areaM2);
  for (int k = 0; k < 5; ++k) P.set(1, kind, n + 2 + k, v.arrayItems[static_cast<std::size_t>(k)]);
  s.RowCount[1][static_cast<std::size_t>(kind)] = static_cast<std::int16_t>(n);
}

/// Economics items 1..29 (SI), a residential system without rebates or peak schedule.
inline std::array<double, 30> defaultEconomics() {
  std::array<double, 30> e{};
  const double values[] = {0,  500,  2000, 20,   20, 8, 20,  6, 1, 3,   30, 1,  2, 10, 2,
                           30, 5000, 10,   8000, 2,  5, 0.1, 3, 2, 2.5, 12, 18, 6, 9,  0.5};
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = values[i];
  return e;
}

inline void setEconomics(model::ProgramState& s, const std::array<double, 30>& e) {
  s.Params.set(2, 1, 0, 0);
  for (int i = 1; i <= 29; ++i) s.Params.set(2, 1, i, e[static_cast<std::size_t>(i)]);
  s.RowCount[2][1] = 29;
}

/// A state ready to calculate: system kind `kind`, array kind `array`, SI, economics on,
/// a 500 W load around the clock.
inline model::ProgramState makeState(int kind = 1, int array = 1, const SystemValues& values = {}) {
  model::ProgramState s;
  s.WType[1] = static_cast<std::int16_t>(kind);
  s.WType[2] = 1;
  s.ArrayType = static_cast<std::int16_t>(array);
  s.CalcSystemType = static_cast<std::int16_t>(kind);
  s.Units = model::UnitSystemType::SI;
  s.CurrentDataRec = testSite();
  s.LocationName = "Testville";
  for (int k = 1; k <= 3; ++k) setSystem(s, k, values);
  setEconomics(s, defaultEconomics());
  for (std::size_t m = 1; m <= 12; ++m) {
    for (std::size_t h = 1; h <= 24; ++h) s.Load[m][h] = 500;
  }
  for (std::size_t y = 1; y <= 10; ++y) s.Schedules[2][y] = model::Real48::fromDouble(10);
  return s;
}

/// Gives item (w, kind, item) the twelve values `v` through monthly slot `slot`.
inline void setMonthly(model::ProgramState& s, int slot, int w, int kind, int item,
                       const std::array<double, 12>& v) {
  model::MonthArray a{};
  a[0] = model::Real48::fromDouble(w * 1000 + kind * 100 + item);
  for (std::size_t m = 1; m <= 12; ++m) a[m] = model::Real48::fromDouble(v[m - 1]);
  s.MonthData[static_cast<std::size_t>(slot)] = a;
  s.Params.set(w, kind, item, -990 - slot);
}

/// Expects `f` to throw an InputError whose message contains `part`.
template <typename F>
void expectInputError(F&& f, const std::string& part) {
  try {
    f();
    ADD_FAILURE() << "no InputError; expected one mentioning " << part;
  } catch (const pvo::InputError& e) {
    EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

}  // namespace pvo::testing
