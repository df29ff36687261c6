#include "core/input/load_editor.h"

#include <cmath>
#include <cstdio>

#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/model/format.h"

namespace pvo::input {

void StoreLoadSpread(model::ProgramState& state, double sigmaPercent) {
  char value[40];
  std::snprintf(value, sizeof value, "%.17g", sigmaPercent);
  const int kind = state.WType[1];
  // A slot below -990 marks a row holding monthly values.
  if (state.Params.get(1, kind, kLoadSpreadRow) <= -990) {
    throw InputError("row " + std::to_string(kLoadSpreadRow) +
                     " (% standard deviation of load) holds monthly values; the yearly value " +
                     value + " is not stored over them");
  }
  const std::string refused =
      ErrorCheck(20, sigmaPercent, model::DecForm{model::DecStyle::FixedDecimal, 2});
  if (!refused.empty()) {
    throw InputError(std::string("% standard deviation of load ") + value + ": " + refused);
  }
  state.Params.set(1, kind, kLoadSpreadRow, sigmaPercent);
}

std::string loadFieldText(const model::TLoad& load, int tab, int hour) {
  return model::FormatAuto(model::DecForm{model::DecStyle::Auto, 4},
                           load[static_cast<std::size_t>(tab)][static_cast<std::size_t>(hour)]);
}

void setLoadValue(model::TLoad& load, int tab, int hour, double valueW) {
  const auto h = static_cast<std::size_t>(hour);
  load[static_cast<std::size_t>(tab)][h] = valueW;
  if (tab == kChangeAllTab) {
    for (std::size_t m = 1; m <= 12; ++m) load[m][h] = valueW;
  }
}

LoadFieldCommit commitLoadField(model::ProgramState& state, int tab, int hour,
                                std::string_view text, std::string_view holdText) {
  if (text == holdText) return LoadFieldCommit::Unchanged;
  state.ResultsValid = false;
  // The field shows FormatAuto's text, with the locale's comma where it has one.
  const model::ParsedNumber parsed = model::ParseLocaleNumber(text);
  // "inf" is the formatter's word for the infinity marker, not a load.
  if (!parsed.ok || model::isInfinityMarker(parsed.value)) return LoadFieldCommit::Invalid;
  const double valueW = static_cast<double>(parsed.value);
  if (!std::isfinite(valueW)) return LoadFieldCommit::Invalid;
  const model::TLoad before = state.Load;
  setLoadValue(state.Load, tab, hour, valueW);
  if (state.Load != before) state.Modified = true;
  return LoadFieldCommit::Stored;
}

LoadEditorBackup backupLoadEditor(const model::ProgramState& state) {
  return {state.Load, state.Modified};
}

void cancelLoadEditor(model::ProgramState& state, const LoadEditorBackup& backup) {
  state.Load = backup.load;
  state.Modified = backup.modified;
}

void acceptLoadEditor(model::ProgramState& state, int tab) {
  if (tab != kChangeAllTab) return;
  const model::TLoad before = state.Load;
  for (std::size_t m = 1; m <= 12; ++m) state.Load[m] = state.Load[0];
  if (state.Load != before) state.Modified = true;
}

LoadReadResult openLoadFile(model::ProgramState& state, const std::filesystem::path& path) {
  const model::TLoad before = state.Load;
  const LoadReadResult result = readLoadFile(path, state.Load);
  if (state.Load != before) {
    state.Modified = true;
    state.ResultsValid = false;
  }
  return result;
}

}  // namespace pvo::input
