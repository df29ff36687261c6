#include "core/hourly/hourly_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "core/calc/calc_inputs.h"
#include "core/hourly/hourly_sim.h"
#include "core/hourly/irradiance_limits.h"
#include "core/input/load_into_design.h"
#include "core/model/errors.h"
#include "core/model/printable.h"
#include "core/results/calculate.h"

namespace pvo::hourly {
namespace {

/// The monthly method's energies from the tables Calculate fills: Solar and the efficiency
/// give the array output; what the load did not buy it used directly (the method's E_D, and
/// for battery storage the load met after the storage correction).
EnergyTable methodTable(const model::ProgramState& s) {
  EnergyTable t{};
  for (std::size_t m = 1; m <= 12; ++m) {
    const model::PerfResultRec& r = s.PerfResults[m][0];
    Energy& e = t[m];
    e.solarKWh = r.Solar;
    e.arrayKWh = r.Solar * r.Efficiency / 100;
    e.sellKWh = r.Sell;
    e.buyKWh = r.Buy;
    e.loadKWh = r.Load;
    e.directKWh = r.Load - r.Buy;
    Energy& y = t[0];
    y.solarKWh += e.solarKWh;
    y.arrayKWh += e.arrayKWh;
    y.sellKWh += e.sellKWh;
    y.buyKWh += e.buyKWh;
    y.loadKWh += e.loadKWh;
    y.directKWh += e.directKWh;
  }
  return t;
}

std::string number2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string signedPercent(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f %%", v);
  return buf;
}

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string monthList(const std::vector<WeatherDifference>& differences) {
  std::string list;
  for (const WeatherDifference& d : differences) {
    if (!list.empty()) list += ", ";
    list += kMonthNames[static_cast<std::size_t>(d.month - 1)];
  }
  return list;
}

/// "The location's weather data differs from the EPW's own monthly means by more than 3 % in
/// radiation or 1.5 °C in temperature in Jan (radiation +12.5 %), ...: ...".
std::string weatherWarning(const std::vector<WeatherDifference>& differences) {
  std::string months;
  for (const WeatherDifference& d : differences) {
    if (!months.empty()) months += ", ";
    months += kMonthNames[static_cast<std::size_t>(d.month - 1)];
    months += " (";
    if (d.radiation) months += "radiation " + signedPercent(d.radiationPct);
    if (d.radiation && d.temperature) months += ", ";
    if (d.temperature) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "temperature %+.1f \u00B0C", d.temperatureC);
      months += buf;
    }
    months += ")";
  }
  char limits[80];
  std::snprintf(limits, sizeof limits, "%g %% in radiation or %g \u00B0C in temperature",
                kRadiationDifferencePct, kTemperatureDifferenceC);
  return "The location's weather data differs from the EPW file's own monthly means by more "
         "than " +
         std::string(limits) + " in " + months +
         ": the two sides start from different weather, so the error bars are not the method's "
         "alone.";
}

}  // namespace

ErrorBar errorBar(const EnergyTable& method, const EnergyTable& hourly, double Energy::*quantity,
                  const std::string& name) {
  ErrorBar bar;
  bar.quantity = name;
  bool any = false;
  for (std::size_t m = 1; m <= 12; ++m) {
    if (method[m].*quantity <= 0 || hourly[m].*quantity <= 0) continue;
    const double pct = (method[m].*quantity / hourly[m].*quantity - 1) * 100;
    bar.minMonthPct = any ? std::min(bar.minMonthPct, pct) : pct;
    bar.maxMonthPct = any ? std::max(bar.maxMonthPct, pct) : pct;
    any = true;
  }
  if (hourly[0].*quantity > 0) bar.yearPct = (method[0].*quantity / hourly[0].*quantity - 1) * 100;
  if (any) {
    bar.line = name + ": monthly method within " + signedPercent(bar.minMonthPct) + " .. " +
               signedPercent(bar.maxMonthPct) + " of the hourly simulation per month, " +
               signedPercent(bar.yearPct) + " over the year";
  } else {
    bar.line = name + ": no month in which both sides have some: no error bar";
  }
  return bar;
}

std::vector<WeatherDifference> compareWeather(const model::DataRec& rec,
                                              model::UnitSystemType units,
                                              const model::DataRec& epwMeans) {
  const bool si = units == model::UnitSystemType::SI;
  std::vector<WeatherDifference> out;
  for (std::size_t m = 1; m <= 12; ++m) {
    // Both in English units with the program's factors, as a weather file holds them.
    const double h = rec.H9[m].toDouble() * (si ? 0.088 : 1.0);
    const double hEpw = epwMeans.H9[m].toDouble();
    const double tC = si ? rec.T9[m].toDouble() : (rec.T9[m].toDouble() - 32) / 1.8;
    const double tEpwC = (epwMeans.T9[m].toDouble() - 32) / 1.8;
    WeatherDifference d;
    d.month = static_cast<int>(m);
    d.radiationPct = hEpw > 0 ? (h / hEpw - 1) * 100 : (h > 0 ? HUGE_VAL : 0.0);
    d.temperatureC = tC - tEpwC;
    d.radiation = std::abs(h - hEpw) > kRadiationDifferencePct / 100 * hEpw;
    d.temperature = std::abs(d.temperatureC) > kTemperatureDifferenceC;
    if (d.radiation || d.temperature) out.push_back(d);
  }
  return out;
}

void markWeatherDifference(ErrorBar& bar, const std::vector<WeatherDifference>& differences) {
  if (differences.empty()) return;
  bar.methodAlone = false;
  bar.line += "; not the method's alone: the weather data differs in " + monthList(differences);
}

CheckLoad checkLoadOf(const load::MeasuredLoad& measured, const std::string& name) {
  CheckLoad load;
  load.name = name;
  load.series = measured;
  load.hourlyW = load::loadForCalendarYear(measured, &load.daysFromTable);
  std::set<int> years;
  for (const load::MeasuredDay& d : measured.days) years.insert(d.year);
  if (!years.empty()) {
    load.years = std::to_string(*years.begin());
    if (years.size() > 1) load.years += "-" + std::to_string(*years.rbegin());
  }
  return load;
}

double SelfConsumptionPct(const Energy& e) {
  if (!(e.conditionedKWh > 0)) return std::numeric_limits<double>::quiet_NaN();
  return 100 * (1 - e.sellKWh / e.conditionedKWh);
}

double SelfSufficiencyPct(const Energy& e) {
  if (!(e.loadKWh > 0)) return std::numeric_limits<double>::quiet_NaN();
  return 100 * (1 - e.buyKWh / e.loadKWh);
}

// Besides the comparison, hours whose irradiance no sky can give (irradiance_limits.h) are
// counted in a warning, and a year where they are most of the hours is refused with
// pvo::FileError naming the file.
HourlyCheck RunHourlyCheck(const model::ProgramState& state, const EpwYear& year,
                           const CheckOptions& options) {
  // Irradiance no sky can give: a year made mostly of it is refused before any simulation.
  const ImpossibleIrradiance impossible = findImpossibleIrradiance(year);
  const std::string impossibleNote =
      describeImpossibleIrradiance(impossible, static_cast<int>(year.hours.size()));
  if (static_cast<std::size_t>(impossible.hours) * 2 > year.hours.size()) {
    throw FileError(year.path, year.path + ": " +
                                   impossibleNote.substr(0, impossibleNote.find(';')) +
                                   ": most of the year is not physically possible weather");
  }

  model::ProgramState copy = state;
  HourlyCheck check;
  if (options.load != nullptr) {
    // Both sides take the measured load: the method its average days and their spread.
    const CheckLoad& load = *options.load;
    if (load.hourlyW.size() != year.hours.size()) {
      throw std::invalid_argument("RunHourlyCheck: the measured load does not cover the year");
    }
    input::storeMeasuredLoad(copy, load.series);
  }
  results::Calculate(copy);
  check.method = methodTable(copy);
  HourlySystem system = hourlySystem(copy);
  check.battery = system.system == calc::SystemKind::BatteryStorage;
  check.standAlone = system.system == calc::SystemKind::StandAlone;
  // The method's output on site is its array output through the month's power conditioning.
  for (std::size_t m = 1; m <= 12; ++m) {
    check.method[m].conditionedKWh =
        check.method[m].arrayKWh * system.months[m].conditioningEfficiency;
    check.method[0].conditionedKWh += check.method[m].conditionedKWh;
  }
  if (options.load != nullptr) {
    const CheckLoad& load = *options.load;
    system.hourlyLoadW = load.hourlyW;
    std::string note = "Load: the measured series " +
                       model::printableText(load.name, model::TextEncoding::Utf8) +
                       ", hour by hour on the hourly side, matched to the weather year by month, "
                       "day and hour (the series is of " +
                       load.years +
                       ", not the weather file's years); the method takes its "
                       "monthly average days and its % standard deviation of load, " +
                       number2(load.series.sigmaPercent) + " %.";
    if (load.daysFromTable > 0) {
      note += " " + std::to_string(load.daysFromTable) +
              " days the series has not take their month's average day.";
    }
    check.notes.push_back(note);
  }

  const YearSun sun = yearSun(year);  // once for the time-stamp test and both skies
  const ShiftChoice shifts = chooseShifts(detectShifts(year, sun));
  check.shiftHours = shifts.shifts;
  check.shiftNote = shifts.note;
  if (!shifts.disagreement.empty()) check.warnings.push_back(shifts.disagreement);
  check.isotropic = SimulateHourly(system, year, sun, SkyModel::Isotropic, check.shiftHours,
                                   options.keepHours ? &check.isotropicHours : nullptr);
  check.perez = SimulateHourly(system, year, sun, SkyModel::Perez, check.shiftHours,
                               options.keepHours ? &check.perezHours : nullptr);
  check.isotropicBar = errorBar(check.method, check.isotropic);
  check.perezBar = errorBar(check.method, check.perez);
  // The quantities that carry money: the utility pays for what is sold, the load for what is
  // bought; they depend on how the output meets the load hour by hour and differ more.
  const std::string sold =
      system.system == calc::SystemKind::UtilityInterface ? "sold energy" : "excess energy";
  check.isotropicSellBar = errorBar(check.method, check.isotropic, &Energy::sellKWh, sold);
  check.perezSellBar = errorBar(check.method, check.perez, &Energy::sellKWh, sold);
  check.isotropicBuyBar = errorBar(check.method, check.isotropic, &Energy::buyKWh, "bought energy");
  check.perezBuyBar = errorBar(check.method, check.perez, &Energy::buyKWh, "bought energy");

  // The method runs on the location's monthly means, the hourly side on the EPW's hours: the
  // comparison shows the method's error only where the two describe the same weather.
  check.weatherDifferences = compareWeather(state.CurrentDataRec, state.Units, year.monthlyMeans);
  for (ErrorBar* bar : {&check.isotropicBar, &check.perezBar, &check.isotropicSellBar,
                        &check.perezSellBar, &check.isotropicBuyBar, &check.perezBuyBar})
    markWeatherDifference(*bar, check.weatherDifferences);

  // The location's latitude is kept in degrees in both unit systems.
  const double latitude = state.CurrentDataRec.Latitude.toDouble();
  if (std::abs(latitude - year.location.latitudeDeg) > 1.0) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "The weather file's latitude (%.2f°) differs from the location's (%.2f°) by "
                  "more than 1°: the hourly simulation is for another site than the method's.",
                  year.location.latitudeDeg, latitude);
    check.warnings.emplace_back(buf);
  }
  if (!check.weatherDifferences.empty())
    check.warnings.push_back(weatherWarning(check.weatherDifferences));
  // File names are bytes: quoted printably, so that a warning stays one line of valid UTF-8
  // for the window, the terminal and JSON.
  const std::string file = model::printableText(year.path, model::TextEncoding::Utf8);
  for (const std::string& n : year.notes) check.warnings.push_back(file + ": " + n);
  if (!impossibleNote.empty()) check.warnings.push_back(file + ": " + impossibleNote);
  return check;
}

}  // namespace pvo::hourly
