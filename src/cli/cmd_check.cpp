// pvorvano-cli check: the monthly method next to an hour-by-hour simulation of the same system
// over an hourly typical year (any weather format the program reads), and the method's error
// bar.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/hourly/check_table.h"
#include "core/hourly/hourly_check.h"
#include "core/load/measured_load.h"
#include "core/model/atomic_file.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/state.h"

namespace pvo::cli {
namespace {

using hourly::Energy;
using hourly::EnergyTable;

struct CheckOptions {
  std::string path;
  std::string epw;
  std::string sky = "isotropic";
  DesignChoice design;
  std::string format = "json";
  std::string load;  // a measured series (CSV), or none
  std::string units = "file";
  std::string stamps = "start";
  std::string zone;
  std::string hourlyOut;  // CSV of every hour of the chosen sky's run, or none
};

/// A share in % for JSON: null when there is none (no output, no load).
std::string shareJson(double pct) {
  return std::isfinite(pct) ? number17(pct) : std::string("null");
}

std::string energyJson(const Energy& e) {
  return "{\"Solar\": " + number17(e.solarKWh) + ", \"Array\": " + number17(e.arrayKWh) +
         ", \"Direct\": " + number17(e.directKWh) + ", \"Sell\": " + number17(e.sellKWh) +
         ", \"Buy\": " + number17(e.buyKWh) + ", \"Load\": " + number17(e.loadKWh) +
         ", \"selfConsumptionPct\": " + shareJson(hourly::SelfConsumptionPct(e)) +
         ", \"selfSufficiencyPct\": " + shareJson(hourly::SelfSufficiencyPct(e)) + "}";
}

/// The battery of one hourly run over a month or the year.
std::string batteryJson(const Energy& e) {
  return "{\"chargedKWh\": " + number17(e.chargeKWh) +
         ", \"deliveredKWh\": " + number17(e.dischargeKWh) +
         ", \"emptyHours\": " + std::to_string(e.emptyHours) +
         ", \"fullHours\": " + std::to_string(e.fullHours) + "}";
}

std::string barJson(const hourly::ErrorBar& b) {
  return "{\"quantity\": " + nlohmann::json(b.quantity).dump() +
         ", \"minMonthPct\": " + number17(b.minMonthPct) +
         ", \"maxMonthPct\": " + number17(b.maxMonthPct) + ", \"yearPct\": " + number17(b.yearPct) +
         ", \"methodAlone\": " + (b.methodAlone ? "true" : "false") +
         ", \"line\": " + nlohmann::json(b.line).dump() + "}";
}

void runCheck(const CheckOptions& o) {
  model::refuseOutputOverInputs(o.hourlyOut, {{"the parameter file", o.path},
                                              {"the weather file (--epw)", o.epw},
                                              {"the load series (--load)", o.load}});
  model::ProgramState state;
  openDesign(state, o.path, o.design);
  // The weather file is read in full before anything is calculated.
  const hourly::EpwYear year = hourly::readWeatherHours(o.epw);
  hourly::CheckOptions options;
  hourly::CheckLoad measured;
  if (!o.load.empty()) {
    load::ImportOptions read;
    if (o.units == "kW") read.units = load::ValueUnit::KW;
    if (o.units == "kWh") read.units = load::ValueUnit::KWh;
    read.stamps = o.stamps == "end" ? load::StampMark::End : load::StampMark::Start;
    read.zone = o.zone;
    measured = hourly::checkLoadOf(load::importLoadSeriesFile(o.load, read), o.load);
    options.load = &measured;
  }
  options.keepHours = !o.hourlyOut.empty();
  const hourly::HourlyCheck check =
      namingFile(o.path, [&] { return hourly::RunHourlyCheck(state, year, options); });
  const bool perez = o.sky == "perez";
  const EnergyTable& h = perez ? check.perez : check.isotropic;
  const hourly::ErrorBar& bar = perez ? check.perezBar : check.isotropicBar;
  const hourly::ErrorBar& sellBar = perez ? check.perezSellBar : check.isotropicSellBar;
  const hourly::ErrorBar& buyBar = perez ? check.perezBuyBar : check.isotropicBuyBar;

  std::ostringstream out;
  if (o.format == "tsv") {
    // Column names as the window's table names them ("Excess" off the utility).
    const std::string sell = hourly::SellName(hourly::SellsToUtility(check));
    out << "Month\tSolar method\tSolar hourly\tArray method\tArray hourly\tDirect method\t"
           "Direct hourly\t"
        << sell << " method\t" << sell << " hourly\tBuy method\tBuy hourly\n";
    for (std::size_t m = 1; m <= 13; ++m) {
      const std::size_t k = m == 13 ? 0 : m;
      const Energy& a = check.method[k];
      const Energy& b = h[k];
      out << (m == 13 ? std::string("Year") : std::to_string(m)) << '\t' << number17(a.solarKWh)
          << '\t' << number17(b.solarKWh) << '\t' << number17(a.arrayKWh) << '\t'
          << number17(b.arrayKWh) << '\t' << number17(a.directKWh) << '\t' << number17(b.directKWh)
          << '\t' << number17(a.sellKWh) << '\t' << number17(b.sellKWh) << '\t'
          << number17(a.buyKWh) << '\t' << number17(b.buyKWh) << '\n';
    }
    for (const hourly::ErrorBar* b : {&bar, &sellBar, &buyBar})
      out << "# " << o.sky << " sky, " << b->line << '\n';
    const auto pct = [](double v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f %%", v);
      return std::isfinite(v) ? std::string(buf) : std::string("none");
    };
    out << "# self-consumption over the year: method "
        << pct(hourly::SelfConsumptionPct(check.method[0])) << ", hourly "
        << pct(hourly::SelfConsumptionPct(h[0])) << "; self-sufficiency: method "
        << pct(hourly::SelfSufficiencyPct(check.method[0])) << ", hourly "
        << pct(hourly::SelfSufficiencyPct(h[0])) << '\n';
    if (check.battery) {
      out << "# battery over the year (hourly): " << std::lround(h[0].chargeKWh) << " kWh charged, "
          << std::lround(h[0].dischargeKWh) << " kWh delivered; " << h[0].emptyHours
          << " hours ending empty, " << h[0].fullHours << " ending full\n";
    }
    for (const std::string& n : check.notes) out << "# " << n << '\n';
    if (!check.shiftNote.empty()) out << "# " << check.shiftNote << '\n';
    for (const std::string& w : check.warnings) out << "# " << w << '\n';
  } else {
    out << "{\"months\": [";
    for (std::size_t m = 1; m <= 12; ++m) {
      out << (m > 1 ? ", " : "") << "{\"method\": " << energyJson(check.method[m])
          << ", \"hourly\": " << energyJson(h[m]) << "}";
    }
    out << "], \"year\": {\"method\": " << energyJson(check.method[0])
        << ", \"hourly\": " << energyJson(h[0]) << "}, \"sky\": " << nlohmann::json(o.sky).dump()
        << ", \"shift\": {\"hours\": [";
    for (std::size_t m = 1; m <= 12; ++m) out << (m > 1 ? ", " : "") << check.shiftHours[m];
    out << "], \"note\": " << nlohmann::json(check.shiftNote).dump()
        << "}, \"errorBar\": " << barJson(bar) << ", \"sellErrorBar\": " << barJson(sellBar)
        << ", \"buyErrorBar\": " << barJson(buyBar) << ", \"weatherMonths\": [";
    for (std::size_t i = 0; i < check.weatherDifferences.size(); ++i)
      out << (i > 0 ? ", " : "") << check.weatherDifferences[i].month;
    out << "], \"warnings\": " << nlohmann::json(check.warnings).dump()
        << ", \"notes\": " << nlohmann::json(check.notes).dump();
    if (check.battery) {
      out << ", \"battery\": {\"months\": [";
      for (std::size_t m = 1; m <= 12; ++m) out << (m > 1 ? ", " : "") << batteryJson(h[m]);
      out << "], \"year\": " << batteryJson(h[0]) << "}";
    }
    out << "}\n";
  }
  if (!o.hourlyOut.empty()) {
    model::writeFileAtomically(o.hourlyOut, hourly::HourlyResultsCsv(check, perez, year));
  }
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "check", "Hourly check: the monthly method against an hourly simulation over an EPW year");
  cmd->footer(
      "Opens the parameter file as the program does, calculates it with the monthly method, and "
      "simulates the same system hour by hour over the EPW typical year (plain or gzip; 29 "
      "February is left out), with the isotropic or the Perez 1990 sky. Months whose time "
      "stamps fit the sun clearly better one hour off are simulated shifted. JSON prints 12 "
      "months and the year, each {\"method\": ..., \"hourly\": ...} with Solar, Array, Direct, "
      "Sell, Buy and Load in kWh (17 significant digits), the sky, the shifts, the error bars of "
      "the array output, the sold (or excess) and the bought energy, the months in which the "
      "location's weather data differs from the EPW's monthly means by more than 3 % in "
      "radiation or 1.5 \u00B0C (the error bars are then not the method's alone), and warnings "
      "(e.g. a weather file far from the location's latitude). Each month and the year also "
      "give selfConsumptionPct (the share of the conditioned PV output used on site: 1 - "
      "sold / output) and selfSufficiencyPct (the share of the load covered: 1 - bought / load); "
      "battery systems add the hourly run's battery: energy charged and delivered, hours ending "
      "empty and full. --load takes a measured series (the forms `load import` reads; --units, "
      "--stamps and --zone as there) for both sides: the method its monthly average days and "
      "% standard deviation of load, the hourly simulation the series hour by hour, matched to "
      "the weather year by month, day and hour (days the series has not take their month's "
      "average day; the notes say so). --hourly-out writes the 8760 hours of the --sky run as "
      "CSV: time, global and plane-of-array irradiation, then the table's Solar, Array (before "
      "power conditioning), Conditioned (after it), Load, Direct (load met by the PV output, "
      "directly or through the battery), Sell (or Excess) and Buy, and with a battery the energy "
      "charged, delivered and stored. "
      "A bad weather file, a refused series or an input the calculation refuses ends with status "
      "2 and writes no file.");
  static CheckOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  cmd->add_option("--weather,--epw", options.epw,
                  "hourly weather file: EPW, PVGIS CSV/JSON/EPW, NSRDB PSM CSV, TMY3 or TMY2 "
                  "(plain or gzip)")
      ->required();
  cmd->add_option("--sky", options.sky, "sky model: isotropic or perez")
      ->check(CLI::IsMember({"isotropic", "perez"}))
      ->capture_default_str();
  addDesignOptions(*cmd, options.design, false);
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->add_option("--load", options.load,
                  "a measured load series (CSV, as load import reads it) for both sides");
  cmd->add_option("--units", options.units, "the series' values: file (its heading), kW or kWh")
      ->check(CLI::IsMember({"file", "kW", "kWh"}))
      ->capture_default_str();
  cmd->add_option("--stamps", options.stamps,
                  "the series' time stamps mark the interval's start or end")
      ->check(CLI::IsMember({"start", "end"}))
      ->capture_default_str();
  cmd->add_option("--zone", options.zone, "the series' time zone (tz name, e.g. America/Denver)");
  cmd->add_option("--hourly-out", options.hourlyOut,
                  "write every hour of the run of --sky as CSV to this file");
  cmd->callback([] { runCheck(options); });
}

}  // namespace

static CommandRegistrar registrar(34, setup);

}  // namespace pvo::cli
