#include "core/hourly/hourly_check.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/calc/calc_inputs.h"
#include "core/hourly/hourly_sim.h"
#include "core/hourly/irradiance_limits.h"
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

std::string signedPercent(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f %%", v);
  return buf;
}

}  // namespace

ErrorBar errorBar(const EnergyTable& method, const EnergyTable& hourly) {
  ErrorBar bar;
  bool any = false;
  for (std::size_t m = 1; m <= 12; ++m) {
    if (method[m].arrayKWh <= 0 || hourly[m].arrayKWh <= 0) continue;
    const double pct = (method[m].arrayKWh / hourly[m].arrayKWh - 1) * 100;
    bar.minMonthPct = any ? std::min(bar.minMonthPct, pct) : pct;
    bar.maxMonthPct = any ? std::max(bar.maxMonthPct, pct) : pct;
    any = true;
  }
  if (hourly[0].arrayKWh > 0) bar.yearPct = (method[0].arrayKWh / hourly[0].arrayKWh - 1) * 100;
  if (any) {
    bar.line = "monthly method within " + signedPercent(bar.minMonthPct) + " .. " +
               signedPercent(bar.maxMonthPct) + " of the hourly simulation per month, " +
               signedPercent(bar.yearPct) + " over the year";
  } else {
    bar.line = "no month with array output: no error bar";
  }
  return bar;
}

// Besides the comparison, hours whose irradiance no sky can give (irradiance_limits.h) are
// counted in a warning, and a year where they are most of the hours is refused with
// pvo::FileError naming the file.
HourlyCheck RunHourlyCheck(const model::ProgramState& state, const EpwYear& year) {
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
  results::Calculate(copy);
  HourlyCheck check;
  check.method = methodTable(copy);
  const HourlySystem system = hourlySystem(copy);

  check.shiftHours = detectShifts(year);
  check.shiftNote = describeShifts(check.shiftHours);
  check.isotropic = SimulateHourly(system, year, SkyModel::Isotropic, check.shiftHours);
  check.perez = SimulateHourly(system, year, SkyModel::Perez, check.shiftHours);
  check.isotropicBar = errorBar(check.method, check.isotropic);
  check.perezBar = errorBar(check.method, check.perez);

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
  // File names are bytes: quoted printably, so that a warning stays one line of valid UTF-8
  // for the window, the terminal and JSON.
  const std::string file = model::printableText(year.path, model::TextEncoding::Utf8);
  for (const std::string& n : year.notes) check.warnings.push_back(file + ": " + n);
  if (!impossibleNote.empty()) check.warnings.push_back(file + ": " + impossibleNote);
  return check;
}

}  // namespace pvo::hourly
