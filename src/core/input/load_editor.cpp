/*
 * Implements the load editor's operations on the program state: the text of hour fields and of
 * preview columns, committing a typed field, and the OK, Cancel and open-file paths. Commit, OK
 * and file open copy the whole table first and compare it afterwards, so Modified is set only when
 * some cell really changed. Cancel restores a snapshot from backupLoadEditor, so that snapshot
 * must be taken at activation, before any field is committed.
 */
#include "core/input/load_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/model/format.h"

namespace pvo::input {

std::string loadFieldText(const model::TLoad& load, int tab, int hour) {
  return model::FormatAuto(model::DecForm{model::DecStyle::Auto, 4},
                           load[static_cast<std::size_t>(tab)][static_cast<std::size_t>(hour)]);
}

std::array<std::string, 24> loadColumnTexts(const model::TLoad& load, int tab) {
  const auto& column = load[static_cast<std::size_t>(tab)];
  double largest = 0;
  // Only hours 1..24 count, because element 0 holds the month's energy and must not change the
  // column's decimals.
  for (int hour = 1; hour <= 24; ++hour)
    largest = std::max(largest, std::fabs(column[static_cast<std::size_t>(hour)]));
  // Four significant digits for the largest load, as the editor's own fields show it.
  const int decimals =
      largest > 0 ? std::clamp(3 - static_cast<int>(std::floor(std::log10(largest))), 0, 3) : 0;
  // For a largest load of 123.4 W, floor(log10) is 2, giving 1 decimal ("123.4"). For 0.05 W it is
  // 3 - (-2) = 5, clamped to 3. From 1000 W it is 0 or less, clamped to 0. An all-zero column also
  // gets 0.
  const model::DecForm form{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(decimals)};
  const char point = model::localeDecimalSeparator();
  std::array<std::string, 24> texts;
  for (int hour = 1; hour <= 24; ++hour) {
    std::string text = model::FormatNum(form, column[static_cast<std::size_t>(hour)]);
    // FormatNum writes a point, so the column uses the locale's separator just as the editor's
    // fields do.
    if (point != '.') std::replace(text.begin(), text.end(), '.', point);
    texts[static_cast<std::size_t>(hour - 1)] = std::move(text);
  }
  return texts;
}

void setLoadValue(model::TLoad& load, int tab, int hour, double valueW) {
  const auto h = static_cast<std::size_t>(hour);
  load[static_cast<std::size_t>(tab)][h] = valueW;
  if (tab == kChangeAllTab) {
    // Index 0 was already written above, so on the "Chg. All" tab all 13 rows hold the value for
    // this hour.
    for (std::size_t m = 1; m <= 12; ++m) load[m][h] = valueW;
  }
}

LoadFieldCommit commitLoadField(model::ProgramState& state, int tab, int hour,
                                std::string_view text, std::string_view holdText) {
  // Returning before ResultsValid is touched means that entering and leaving a field without
  // editing keeps the results.
  if (text == holdText) return LoadFieldCommit::Unchanged;
  state.ResultsValid = false;
  // The field shows FormatAuto's text, with the locale's comma where it has one.
  const model::ParsedNumber parsed = model::ParseLocaleNumber(text);
  // "inf" is the formatter's word for the infinity marker, not a load.
  if (!parsed.ok || model::isInfinityMarker(parsed.value)) return LoadFieldCommit::Invalid;
  const double valueW = static_cast<double>(parsed.value);
  if (!std::isfinite(valueW)) return LoadFieldCommit::Invalid;
  // The whole table is copied because the "Chg. All" tab writes 13 cells. Retyping the same value
  // returns Stored without setting Modified.
  const model::TLoad before = state.Load;
  setLoadValue(state.Load, tab, hour, valueW);
  if (state.Load != before) state.Modified = true;
  return LoadFieldCommit::Stored;
}

LoadEditorBackup backupLoadEditor(const model::ProgramState& state) {
  return {state.Load, state.Params, state.Modified};
}

void cancelLoadEditor(model::ProgramState& state, const LoadEditorBackup& backup) {
  state.Load = backup.load;
  state.Params = backup.params;
  state.Modified = backup.modified;
}

void acceptLoadEditor(model::ProgramState& state, int tab) {
  // On a month tab, each commit has already stored its value, so OK has nothing more to do.
  if (tab != kChangeAllTab) return;
  const model::TLoad before = state.Load;
  for (std::size_t m = 1; m <= 12; ++m) state.Load[m] = state.Load[0];
  if (state.Load != before) state.Modified = true;
}

LoadReadResult openLoadFile(model::ProgramState& state, const std::filesystem::path& path) {
  const model::TLoad before = state.Load;
  const LoadReadResult result = readLoadFile(path, state.Load);
  // readLoadFile throws before assigning when the file cannot be read, so on that path neither
  // flag is touched.
  if (state.Load != before) {
    state.Modified = true;
    state.ResultsValid = false;
  }
  return result;
}

}  // namespace pvo::input
