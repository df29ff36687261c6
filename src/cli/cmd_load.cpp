// pvorvano-cli load import: a measured load series (CSV) turned into the load table and the
// "% standard deviation of load", stored in a copy of a parameter file or written as a load
// file.
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/input/load_file.h"
#include "core/input/load_into_design.h"
#include "core/load/measured_load.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/format.h"
#include "core/model/state.h"
#include "core/params/param_file.h"

namespace pvo::cli {
namespace {

// Raw option text as parsed; an empty string means the option was not given, and only stamps and
// format have defaults.
struct LoadImportOptions {
  std::string series;
  std::string into;
  std::string output;
  std::string eld;
  std::string units;
  std::string stamps = "start";
  std::string zone;
  std::string format = "json";
};

// Index 0 is empty so month numbers 1..12 index the names directly.
const char* const kMonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Gaps and duplicates share one event type: a duplicate entry carries whether its readings
// conflict, a gap entry how many intervals it spans.
nlohmann::json eventsJson(const std::vector<load::SeriesEvent>& events, bool duplicates) {
  nlohmann::json list = nlohmann::json::array();
  for (const load::SeriesEvent& e : events) {
    nlohmann::json item = {{"line", e.line}, {"at", e.where}};
    if (duplicates) {
      item["conflicting"] = e.conflicting;
    } else {
      item["intervals"] = e.intervals;
    }
    list.push_back(item);
  }
  return list;
}

// The JSON is written by hand in a fixed key order; strings go through nlohmann for quoting and
// numbers through number17.
std::string printJson(const load::MeasuredLoad& m) {
  const load::Coverage& c = m.coverage;
  std::ostringstream out;
  out << "{\"form\": \"" << (c.form == load::SeriesForm::Generic ? "generic" : "utility-export")
      << "\", \"units\": \"" << load::unitName(c.units)
      << "\", \"interval_minutes\": " << c.intervalMinutes << ", \"readings\": " << c.rows
      << ", \"first\": " << nlohmann::json(c.first).dump()
      << ", \"last\": " << nlohmann::json(c.last).dump() << ", \"standard_offset\": \""
      << load::offsetText(c.standardOffsetMinutes)
      << "\", \"zone\": " << nlohmann::json(c.zone).dump() << ", \"years\": " << c.years
      << ", \"days_used\": [";
  // Coverage arrays are indexed by month 1..12, so element 0 is never printed.
  for (int mo = 1; mo <= 12; ++mo) out << (mo > 1 ? ", " : "") << c.daysUsed[mo];
  out << "], \"days_left_out\": [";
  for (int mo = 1; mo <= 12; ++mo) out << (mo > 1 ? ", " : "") << c.daysLeftOut[mo];
  out << "], \"gaps\": {\"count\": " << c.gapCount << ", \"missing\": " << c.missingIntervals
      << ", \"first\": " << eventsJson(c.gaps, false).dump() << "}"
      << ", \"duplicates\": {\"count\": " << c.duplicateCount
      << ", \"conflicting\": " << c.conflictingDuplicates
      << ", \"first\": " << eventsJson(c.duplicates, true).dump() << "}"
      << ", \"notes\": " << nlohmann::json(c.notes).dump()
      << ", \"sigma_percent\": " << number17(m.sigmaPercent) << ", \"monthly_sigma_percent\": [";
  for (int mo = 1; mo <= 12; ++mo)
    out << (mo > 1 ? ", " : "") << number17(m.monthlySigmaPercent[mo]);
  out << "], \"load_w\": [";
  // load_w holds twelve rows of 24 hourly watts; row 0 of the table is left out.
  for (int mo = 1; mo <= 12; ++mo) {
    out << (mo > 1 ? ", " : "") << "[";
    for (int h = 1; h <= 24; ++h) out << (h > 1 ? ", " : "") << number17(m.table[mo][h]);
    out << "]";
  }
  out << "]}\n";
  return out.str();
}

std::string printTsv(const load::MeasuredLoad& m) {
  const load::Coverage& c = m.coverage;
  std::ostringstream out;
  out << "month";
  // Hour column h is headed "h-1 - h", e.g. the first column is "0 - 1".
  for (int h = 1; h <= 24; ++h) out << '\t' << h - 1 << " - " << h;
  out << "\tdays used\tdays left out\tsigma [%]\n";
  for (int mo = 1; mo <= 12; ++mo) {
    out << kMonthNames[mo];
    for (int h = 1; h <= 24; ++h) out << '\t' << number17(m.table[mo][h]);
    out << '\t' << c.daysUsed[mo] << '\t' << c.daysLeftOut[mo] << '\t'
        << number17(m.monthlySigmaPercent[mo]) << '\n';
  }
  out << "% standard deviation of load\t" << number17(m.sigmaPercent) << '\n'
      << "form\t" << (c.form == load::SeriesForm::Generic ? "generic" : "utility-export") << '\n'
      << "units\t" << load::unitName(c.units) << '\n'
      << "interval [min]\t" << c.intervalMinutes << '\n'
      << "readings\t" << c.rows << '\n'
      << "first\t" << c.first << '\n'
      << "last\t" << c.last << '\n'
      << "standard offset\t" << load::offsetText(c.standardOffsetMinutes) << '\n'
      << "years\t" << c.years << '\n'
      << "gaps\t" << c.gapCount << '\t' << c.missingIntervals << " readings missing\n";
  // One line per gap event kept in c.gaps, after the count and missing total.
  for (const auto& e : c.gaps)
    out << "gap\t" << e.where << '\t' << e.intervals << "\tline " << e.line << '\n';
  out << "duplicates\t" << c.duplicateCount << '\t' << c.conflictingDuplicates << " conflicting\n";
  for (const auto& e : c.duplicates) {
    out << "duplicate\t" << e.where << '\t' << (e.conflicting ? "conflicting" : "same") << "\tline "
        << e.line << '\n';
  }
  for (const std::string& note : c.notes) out << "note\t" << note << '\n';
  return out.str();
}

/// The parameter file `path` with the imported table and spread stored; throws without
/// writing when the spread row cannot take the value.
void storeInto(const LoadImportOptions& o, const load::MeasuredLoad& m) {
  // The copy is built from the whole parameter file; a refused spread throws before anything is
  // written, so --output is never touched.
  model::ProgramState state;
  params::ReadParamFile(state, o.into);
  // An empty text means the spread row accepts sigmaPercent.
  const std::string refused = input::loadSpreadRefusal(state, m.sigmaPercent);
  if (!refused.empty()) throw InputError(o.into + ": " + refused);
  input::storeMeasuredLoad(state, m);
  params::WriteParamFile(state, o.output);
}

void runLoadImport(const LoadImportOptions& o) {
  // Exactly one destination: both empty or both given compare equal and are refused.
  if (o.into.empty() == o.eld.empty()) {
    throw UsageError("give either --into FILE.PVO with --output OUT.PVO, or --eld OUT.ELD");
  }
  if (!o.into.empty() && o.output.empty()) throw UsageError("--into needs --output OUT.PVO");
  if (o.into.empty() && !o.output.empty()) throw UsageError("--output goes with --into");
  const std::vector<model::ReadFile> inputs = {{"the load series", o.series},
                                               {"the parameter file (--into)", o.into}};
  // Both possible outputs are checked against both inputs before any file is read; an empty --into
  // path is listed too.
  model::refuseOutputOverInputs(o.output, inputs);
  model::refuseOutputOverInputs(o.eld, inputs);

  load::ImportOptions options;
  // Units left unset when --units is absent; the help says the series heading then names them.
  if (o.units == "kW") options.units = load::ValueUnit::KW;
  if (o.units == "kWh") options.units = load::ValueUnit::KWh;
  // Any value other than "end" counts as start.
  options.stamps = o.stamps == "end" ? load::StampMark::End : load::StampMark::Start;
  options.zone = o.zone;
  const load::MeasuredLoad m = load::importLoadSeriesFile(o.series, options);

  // The report is formatted before the file is stored, but printed only after the store or load
  // file is written, so a refused series prints no report.
  const std::string text = o.format == "tsv" ? printTsv(m) : printJson(m);
  if (!o.into.empty()) {
    storeInto(o, m);
  } else {
    // Row 0 of a load file is the editor's profile for all months: the year's average day,
    // each month weighted by its days.
    model::TLoad table = m.table;
    // A 365-day year with February at 28 days; the weights sum to the divisor below.
    constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int h = 1; h <= 24; ++h) {
      double sum = 0;
      for (int mo = 1; mo <= 12; ++mo) sum += kDays[mo] * table[mo][h];
      // E.g. 1000 W in every month for an hour gives 365000 / 365 = 1000 W; a 2000 W January over
      // 1000 W elsewhere gives 1000 + 31000 / 365, about 1084.9 W.
      table[0][h] = sum / 365;
    }
    input::writeLoadFile(o.eld, table);
  }
  std::cout << text;
}

void setup(CLI::App& app) {
  auto* load = app.add_subcommand("load", "Load tools: measured load series");
  // "load" alone is refused; exactly one tool must follow it.
  load->require_subcommand(1);
  auto* cmd = load->add_subcommand(
      "import", "The load table and % standard deviation of load from a measured series (CSV)");
  cmd->footer(
      "Reads a year or more of interval readings (5, 15, 30 or 60 minutes) in the generic form "
      "(heading line; time stamp, or date and time, then the value in kW or kWh) or the "
      "utility export form (account lines, then DATE, START TIME, END TIME, USAGE in kWh), "
      "and prints the mean power of each hour of each month's days (W, local standard time), "
      "the % standard deviation of load (the day-to-day spread of the hour's load around its "
      "monthly mean, weighted by energy) and what the series covers: interval, first and last "
      "reading, days used and left out per month, gaps and duplicates. --into stores the "
      "table and the spread (row 8 of the system input window) in a copy of FILE written to "
      "--output; --eld writes a load file instead. A refused series names the file, the line "
      "and the cause, exits with status 2 and writes nothing.");
  // Static so the capture-free callback reads the parsed options after setup returns.
  static LoadImportOptions options;
  cmd->add_option("SERIES", options.series, "the measured series (.csv)")->required();
  cmd->add_option("--into", options.into, "parameter file (.PVO) to take the load into");
  cmd->add_option("--output", options.output, "where --into writes its copy (.PVO)");
  cmd->add_option("--eld", options.eld, "write a load file (.ELD) instead");
  cmd->add_option("--units", options.units,
                  "unit of the values when the heading does not say it: kW or kWh")
      ->check(CLI::IsMember({"kW", "kWh"}));
  cmd->add_option("--stamps", options.stamps,
                  "what a time stamp marks: the start or the end of its interval")
      ->check(CLI::IsMember({"start", "end"}))
      ->capture_default_str();
  cmd->add_option("--zone", options.zone,
                  "time zone of stamps without offset (tz name such as America/Denver); "
                  "without it they are local standard time");
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->callback([] { runLoadImport(options); });
}

}  // namespace

static CommandRegistrar registrar(76, setup);

}  // namespace pvo::cli
