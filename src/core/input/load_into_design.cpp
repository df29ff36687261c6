/*
 * Moves a measured load series into the design and describes it. storeMeasuredLoad first asks
 * loadSpreadRefusal whether the spread can go into the parameter block and throws InputError
 * before writing anything, so a refused import changes neither the table nor the parameters.
 * Otherwise it writes the twelve monthly profiles and the spread, and sets the flags only on a
 * real change. coverageSummary turns the series' coverage record into display lines.
 */
#include "core/input/load_into_design.h"

#include "core/input/input_rows.h"
#include "core/model/errors.h"

namespace pvo::input {

using load::Coverage;
using load::MeasuredLoad;
using load::offsetText;
using load::SeriesEvent;
using load::SeriesForm;
using load::unitName;

namespace {

/// "1 reading", "3 readings".
std::string counted(long n, const std::string& noun) {
  // With 1 the noun stays singular; 0 and every other count take an "s" ("0 readings").
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

// An empty result means the spread may be stored. Otherwise the result is the reason, from the
// first check that fails: no window 1, monthly values in the row, or the value rejected by
// ErrorCheck.
std::string loadSpreadRefusal(const model::ProgramState& state, double sigmaPercent) {
  if (!InputWindowExists(state, 1)) {
    return "the design has no system kind, so no row " + std::to_string(kLoadSpreadRow) +
           " (% standard deviation of load) to store the spread in";
  }
  // The value is formatted with the row's own form, so the message shows it as the row would.
  const std::string shown = model::FormatNum(kLoadSpreadForm, sigmaPercent);
  const double held = state.Params.get(1, state.WType[1], kLoadSpreadRow);
  // A value of -990 or less refers to a monthly slot.
  if (held <= -990) {
    return "row " + std::to_string(kLoadSpreadRow) +
           " (% standard deviation of load) holds monthly values; the yearly value " + shown +
           " is not stored over them";
  }
  // An empty string from ErrorCheck means the value passes; any other text is the rejection
  // reason.
  const std::string refused = ErrorCheck(20, sigmaPercent, kLoadSpreadForm);
  if (!refused.empty()) return "% standard deviation of load " + shown + ": " + refused;
  return {};
}

void storeMeasuredLoad(model::ProgramState& state, const MeasuredLoad& measured) {
  const std::string refused = loadSpreadRefusal(state, measured.sigmaPercent);
  if (!refused.empty()) throw InputError(refused);
  bool changed = false;
  // Only months 1..12 and hours 1..24 are written. Load[0] and each month's element 0 keep their
  // contents.
  for (std::size_t m = 1; m <= 12; ++m) {
    for (std::size_t h = 1; h <= 24; ++h) {
      // Once changed is true, the comparison is skipped, but the copy on the next line still runs
      // for every cell.
      changed = changed || state.Load[m][h] != measured.table[m][h];
      state.Load[m][h] = measured.table[m][h];
    }
  }
  model::Real48& spread = state.Params.raw(1, state.WType[1], kLoadSpreadRow);
  // The comparison is made in the stored Real48 form, so a spread that rounds to the value already
  // held counts as unchanged.
  const model::Real48 stored = model::Real48::fromDouble(measured.sigmaPercent);
  changed = changed || spread != stored;
  spread = stored;
  if (changed) {
    state.Modified = true;
    state.ResultsValid = false;
  }
}

std::vector<std::string> coverageSummary(const MeasuredLoad& measured) {
  const Coverage& c = measured.coverage;
  std::vector<std::string> lines;
  lines.push_back(std::string("form: ") +
                  (c.form == SeriesForm::Generic ? "generic" : "utility export") +
                  ", units: " + unitName(c.units));
  lines.push_back("interval: " + std::to_string(c.intervalMinutes) +
                  " min, readings: " + std::to_string(c.rows));
  lines.push_back("first: " + c.first);
  lines.push_back("last: " + c.last);
  lines.push_back("standard offset: " + offsetText(c.standardOffsetMinutes) +
                  (c.zone.empty() ? std::string() : ", zone " + c.zone));
  long used = 0, leftOut = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    used += c.daysUsed[m];
    leftOut += c.daysLeftOut[m];
  }
  lines.push_back("days used: " + std::to_string(used) + " in " + counted(c.years, "year") +
                  ", days left out: " + std::to_string(leftOut));

  lines.push_back("gaps: " + std::to_string(c.gapCount) + ", " +
                  counted(c.missingIntervals, "reading") + " missing");
  for (const SeriesEvent& e : c.gaps) {
    lines.push_back("  gap at " + e.where + " (line " + std::to_string(e.line) +
                    "): " + counted(e.intervals, "reading") + " missing");
  }
  // The listed gaps can be fewer than gapCount. For example, 12 gaps with 10 listed adds "and 2
  // more".
  if (c.gapCount > static_cast<long>(c.gaps.size())) {
    lines.push_back("  and " + std::to_string(c.gapCount - static_cast<long>(c.gaps.size())) +
                    " more");
  }
  lines.push_back("duplicates: " + std::to_string(c.duplicateCount) + ", " +
                  std::to_string(c.conflictingDuplicates) + " conflicting");
  for (const SeriesEvent& e : c.duplicates) {
    lines.push_back("  duplicate at " + e.where + " (line " + std::to_string(e.line) +
                    "): " + (e.conflicting ? "conflicting" : "same reading"));
  }
  if (c.duplicateCount > static_cast<long>(c.duplicates.size())) {
    lines.push_back("  and " +
                    std::to_string(c.duplicateCount - static_cast<long>(c.duplicates.size())) +
                    " more");
  }
  // Notes come last, after the duplicate lines, each with its own prefix.
  for (const std::string& note : c.notes) lines.push_back("note: " + note);
  return lines;
}

}  // namespace pvo::input
