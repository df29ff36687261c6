#pragma once
// The hour-by-hour simulation of a system over an EPW year, and the check of each month's time
// stamps against the sun.

#include <array>
#include <string>
#include <vector>

#include "core/calc/calc_inputs.h"
#include "core/calc/performance.h"
#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_check.h"
#include "core/model/state.h"

namespace pvo::hourly {

/// The system as the hourly simulation needs it: the month parameters of the calculation (the
/// monthly values of the store applied), the prepared array surface of each month and the load.
struct HourlySystem {
  calc::SystemKind system = calc::SystemKind::UtilityInterface;
  std::array<calc::MonthParams, 13> months{};     // [1..12]
  std::array<calc::ArraySurface, 13> surfaces{};  // [1..12]
  model::TLoad loadW{};                           // [1..12][1..24] in W
  /// A load hour by hour [W], one value per hour of the simulated year in its order; empty:
  /// every day of a month is the month's average day, loadW.
  std::vector<double> hourlyLoadW;
};

/// The system of `state` for its calculated system kind (CalcSystemType, as Calculate leaves
/// it) and current array kind. `state` is a working copy: its store takes each month's values
/// while this runs and holds what it held before afterwards. Throws pvo::InputError for a
/// system row the calculation refuses.
HourlySystem hourlySystem(model::ProgramState& state);

/// The sun of every hour of a year with its time stamps as they are and moved by -1 and +1 h
/// (index 0, 1, 2 for -1, 0, +1 h; one entry per hour of the year, in its order). Hours without
/// any irradiance keep the sun down: nothing of theirs reaches the array. A shifted stamp takes
/// the neighbouring record's sun where that record is the adjacent hour of the same year.
struct YearSun {
  std::array<std::vector<EpwHourSun>, 3> byShift;
};
YearSun yearSun(const EpwYear& year);

/// One year hour by hour. `shifts` [1..12] moves the sun of a month's time stamps by whole
/// hours. `flows`, when given, receives every hour.
///
/// Battery storage: a simple hourly balance. Conditioned output beyond the load charges the
/// battery, the charge stored being the energy times the battery efficiency, up to the
/// capacity; the rest is sold. A load beyond the output draws on the stored charge before
/// buying. The year starts with the charge the same year ends with (the year is run twice).
/// Stand-alone systems have no battery rows: the excess is dumped, the shortfall not met.
EnergyTable SimulateHourly(const HourlySystem& system, const EpwYear& year, SkyModel sky,
                           const std::array<int, 13>& shifts,
                           std::vector<HourFlow>* flows = nullptr);
/// The same with the year's sun computed once beforehand (yearSun of the same `year`).
EnergyTable SimulateHourly(const HourlySystem& system, const EpwYear& year, const YearSun& sun,
                           SkyModel sky, const std::array<int, 13>& shifts,
                           std::vector<HourFlow>* flows = nullptr);

/// Closure error of each month: the sum over the sunlit hours of |GHI - DNI cos(theta_z) - DHI|
/// [Wh/m²] with the sun at the stamped time moved by -1, 0 and +1 h (index 0, 1, 2).
std::array<std::array<double, 3>, 13> closureErrors(const EpwYear& year);
std::array<std::array<double, 3>, 13> closureErrors(const EpwYear& year, const YearSun& sun);

/// The shift each month's time stamps need: -1 or +1 where that shift's closure error is less
/// than half the unshifted one, else 0. Returns [1..12].
std::array<int, 13> detectShifts(const EpwYear& year);
std::array<int, 13> detectShifts(const EpwYear& year, const YearSun& sun);

/// The error bar of the method's `quantity` (by default the array output) against an hourly
/// simulation's, named `name` in its line.
ErrorBar errorBar(const EnergyTable& method, const EnergyTable& hourly,
                  double Energy::*quantity = &Energy::arrayKWh,
                  const std::string& name = "array output");

/// Marks an error bar as not the method's alone: the weather data of the two sides differs in
/// `differences`' months.
void markWeatherDifference(ErrorBar& bar, const std::vector<WeatherDifference>& differences);

/// "months 1, 4, 5 shifted by +1 h" (and the same for -1 h, joined by "; "), empty when none.
std::string describeShifts(const std::array<int, 13>& shifts);

/// The shifts the check applies, from the months' own (detectShifts). A file whose clock is off
/// is off all year, but in months of low sun the closure test may not see it: when every month
/// that shows a shift shows the same one and they are more than half of the year, that shift
/// applies to all twelve months. Months that disagree (some +1 h, some -1 h) keep their own,
/// and the disagreement is said.
struct ShiftChoice {
  std::array<int, 13> shifts{};  // [1..12]
  std::string note;              // what was applied (describeShifts, or the year's offset)
  std::string disagreement;      // "months 1, 4 found +1 h, month 7 -1 h ...", or empty
};
ShiftChoice chooseShifts(const std::array<int, 13>& months);

}  // namespace pvo::hourly
