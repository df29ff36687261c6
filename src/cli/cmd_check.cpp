// pvorvano-cli check: the monthly method next to an hour-by-hour simulation of the same system
// over an EPW typical year, and the method's error bar.
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/hourly/hourly_check.h"
#include "core/model/errors.h"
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
};

std::string energyJson(const Energy& e) {
  return "{\"Solar\": " + number17(e.solarKWh) + ", \"Array\": " + number17(e.arrayKWh) +
         ", \"Direct\": " + number17(e.directKWh) + ", \"Sell\": " + number17(e.sellKWh) +
         ", \"Buy\": " + number17(e.buyKWh) + ", \"Load\": " + number17(e.loadKWh) + "}";
}

std::string barJson(const hourly::ErrorBar& b) {
  return "{\"quantity\": " + nlohmann::json(b.quantity).dump() +
         ", \"minMonthPct\": " + number17(b.minMonthPct) +
         ", \"maxMonthPct\": " + number17(b.maxMonthPct) + ", \"yearPct\": " + number17(b.yearPct) +
         ", \"methodAlone\": " + (b.methodAlone ? "true" : "false") +
         ", \"line\": " + nlohmann::json(b.line).dump() + "}";
}

void runCheck(const CheckOptions& o) {
  model::ProgramState state;
  openDesign(state, o.path, o.design);
  // The weather file is read in full before anything is calculated.
  const hourly::EpwYear year = hourly::readEpwYear(o.epw);
  const hourly::HourlyCheck check =
      namingFile(o.path, [&] { return hourly::RunHourlyCheck(state, year); });
  const bool perez = o.sky == "perez";
  const EnergyTable& h = perez ? check.perez : check.isotropic;
  const hourly::ErrorBar& bar = perez ? check.perezBar : check.isotropicBar;
  const hourly::ErrorBar& sellBar = perez ? check.perezSellBar : check.isotropicSellBar;
  const hourly::ErrorBar& buyBar = perez ? check.perezBuyBar : check.isotropicBuyBar;

  std::ostringstream out;
  if (o.format == "tsv") {
    out << "Month\tSolar method\tSolar hourly\tArray method\tArray hourly\tDirect method\t"
           "Direct hourly\tSell method\tSell hourly\tBuy method\tBuy hourly\n";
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
    out << "], \"warnings\": " << nlohmann::json(check.warnings).dump() << "}\n";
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
      "(e.g. a weather file far from the location's latitude). "
      "A bad weather file or an input the calculation refuses ends with status 2.");
  static CheckOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  cmd->add_option("--epw", options.epw, "EPW weather file (.epw or .epw.gz)")->required();
  cmd->add_option("--sky", options.sky, "sky model: isotropic or perez")
      ->check(CLI::IsMember({"isotropic", "perez"}))
      ->capture_default_str();
  addDesignOptions(*cmd, options.design, false);
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->callback([] { runCheck(options); });
}

}  // namespace

static CommandRegistrar registrar(34, setup);

}  // namespace pvo::cli
