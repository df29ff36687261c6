#include "core/input/load_editor.h"

#include <cmath>

#include "core/model/format.h"

namespace pvo::input {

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
  const model::ParsedNumber parsed = model::ParseNumber(text);
  // "inf" is the formatter's word for the infinity marker, not a load.
  if (!parsed.ok || model::isInfinityMarker(parsed.value)) return LoadFieldCommit::Invalid;
  const double valueW = static_cast<double>(parsed.value);
  if (!std::isfinite(valueW)) return LoadFieldCommit::Invalid;
  setLoadValue(state.Load, tab, hour, valueW);
  return LoadFieldCommit::Stored;
}

void acceptLoadEditor(model::TLoad& load, int tab) {
  if (tab != kChangeAllTab) return;
  for (std::size_t m = 1; m <= 12; ++m) load[m] = load[0];
}

}  // namespace pvo::input
