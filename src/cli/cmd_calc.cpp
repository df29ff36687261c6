// pvorvano-cli calc: runs the Calculate command on a parameter file and prints the results.
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/results/calculate.h"
#include "core/results/results_csv.h"
#include "core/results/results_text.h"

namespace pvo::cli {
namespace {

using Json = nlohmann::ordered_json;
using model::PerfResultRec;
using model::ProgramState;

struct CalcOptions {
  std::string path;
  DesignChoice design;
  bool hourly = false;
  std::string format = "json";
};

/// Writes the document with every floating-point number in 17 significant digits (the JSON
/// library would write the shortest text that reads back, which may have fewer).
void writeJson(std::ostream& out, const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      out << '{';
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (!first) out << ", ";
        first = false;
        out << Json(key).dump() << ": ";
        writeJson(out, value);
      }
      out << '}';
      break;
    }
    case Json::value_t::array: {
      out << '[';
      bool first = true;
      for (const auto& value : j) {
        if (!first) out << ", ";
        first = false;
        writeJson(out, value);
      }
      out << ']';
      break;
    }
    case Json::value_t::number_float:
      out << number17(j.get<double>());
      break;
    default:
      out << j.dump();
      break;
  }
}

// The six quantities of a results cell, named as the record's fields.
Json resultFields(Json object, const PerfResultRec& r) {
  for (const results::PerfVariable& v : results::kPerfVariables) {
    object[std::string(v.name)] = v.Value(r);
  }
  return object;
}

// The economic results record, each field once, in the order of the economics summary, and
// the cash flow's years 0..N and totals.
Json economicsJson(const ProgramState& s) {
  Json j = Json::object();
  for (const results::EconSummaryRow& row : results::kEconSummary) {
    if (row.value != nullptr && !row.repeat) j[std::string(row.name)] = s.EconResults.*row.value;
  }
  Json rows = Json::array();
  const int years = results::EconPeriodYears(s);
  for (int y = 0; y <= years + 1; ++y) {
    Json row = Json::array();
    for (double v : s.CashFlow[static_cast<std::size_t>(y)]) row.push_back(v);
    rows.push_back(row);
  }
  j["CashFlow"] = rows;
  return j;
}

Json resultsJson(const ProgramState& s, bool hourly, bool economics) {
  Json doc = Json::object();
  doc["units"] = s.Units == model::UnitSystemType::SI ? "SI" : "English";
  doc["system"] = static_cast<int>(s.CalcSystemType);
  doc["array"] = static_cast<int>(s.ArrayType);
  Json months = Json::array();
  for (int m = 1; m <= 13; ++m) {
    months.push_back(
        resultFields(Json{{"month", m}}, s.PerfResults[static_cast<std::size_t>(m)][0]));
  }
  doc["months"] = months;
  if (hourly) {
    Json hours = Json::array();
    for (int m = 1; m <= 12; ++m) {
      Json day = Json::array();
      for (int h = 1; h <= 24; ++h) {
        day.push_back(
            resultFields(Json{{"hour", h}},
                         s.PerfResults[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)]));
      }
      hours.push_back(day);
    }
    doc["hours"] = hours;
  }
  doc["economics"] = economics ? economicsJson(s) : Json(nullptr);
  return doc;
}

void printTsv(std::ostream& out, const ProgramState& s, bool hourly, bool economics) {
  out << results::MonthlyTableTsv(s);
  if (hourly) {
    for (int m = 1; m <= 12; ++m) out << '\n' << results::HourlyTableTsv(s, m);
  }
  if (economics) {
    out << '\n' << results::EconSummaryTsv(s);
    out << '\n' << results::CashFlowTsv(s, results::EconPeriodYears(s));
  }
}

void runCalc(const CalcOptions& o) {
  ProgramState state;
  openDesign(state, o.path, o.design);

  const results::CalculateOutcome outcome =
      namingFile(o.path, [&] { return results::Calculate(state); });
  if (!outcome.economicsRefusal.empty()) throw InputError(o.path + ": " + outcome.economicsRefusal);
  const bool economics = outcome.economics;

  std::ostringstream out;
  if (o.format == "tsv") {
    printTsv(out, state, o.hourly, economics);
  } else if (o.format == "csv") {
    out << results::ResultsCsvSections(results::ResultsCsvTables(state, o.hourly, economics));
  } else {
    writeJson(out, resultsJson(state, o.hourly, economics));
    out << '\n';
  }
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* calc =
      app.add_subcommand("calc", "Calculate a parameter file (.PVO) and print the results");
  calc->footer(
      "Opens the file as the program does (its input windows' values converted to the file's "
      "unit system where a slot is held in the other one) and runs Calculate: the performance "
      "calculation and, when economics is on, the economics. A parameter file does not record "
      "the array kind: --array gives it (default flat). JSON prints the monthly results "
      "(months 1..12 and 13 for the year), with --hourly each month's 24 hours, and the "
      "economics (null when off) with every number in 17 significant digits; tsv prints the "
      "results windows' tables as tab-separated text; csv prints the same tables as CSV for a "
      "spreadsheet (File > Export Results... writes the same), each under a line with its title. "
      "An unreadable file or an input the "
      "calculation refuses ends with status 2.");
  static CalcOptions options;
  calc->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  addDesignOptions(*calc, options.design, true);
  calc->add_flag("--hourly", options.hourly, "also print each month's hours");
  calc->add_option("--format", options.format, "output format: json, tsv or csv")
      ->check(CLI::IsMember({"json", "tsv", "csv"}))
      ->capture_default_str();
  calc->callback([] { runCalc(options); });
}

}  // namespace

static CommandRegistrar registrar(30, setup);

}  // namespace pvo::cli
