#include "core/input/window_setup.h"

#include "core/input/slot_conversion.h"
#include "core/weather/weather_file.h"

namespace pvo::input {

void SetupInputSlots(model::ProgramState& state) {
  for (int w = 1; w <= 2; ++w) {
    if (InputWindowExists(state, w)) BuildInputWindow(state, w);
  }
}

void SwitchUnits(model::ProgramState& state, model::UnitSystemType to,
                 const std::vector<InputWindow*>& windows) {
  const model::UnitSystemType from = state.Units;
  if (from == to) return;

  std::vector<InputWindow*> shown;
  for (InputWindow* window : windows) {
    if (window != nullptr) shown.push_back(window);
  }
  // Plan every slot's conversion first: a value that cannot be converted stops the command
  // before anything has changed.
  std::vector<SlotConversion> plans;
  if (shown.empty()) {
    for (int w = 1; w <= 2; ++w) {
      if (!InputWindowExists(state, w)) continue;
      const int t = state.slotKind(w);
      plans.push_back(
          planSlotConversion(state, w, t, slotRowsFor(w, t, state.ArrayType), from, to));
    }
  } else {
    for (InputWindow* window : shown) {
      plans.push_back(
          planSlotConversion(state, window->W, window->T, slotRowsOf(*window), from, to));
    }
  }

  // The location's weather data first, then the windows' slots.
  weather::ConvertWeatherUnits(state, from, to);
  for (const SlotConversion& plan : plans) applySlotConversion(state, plan);

  state.Units = to;
  state.Modified = true;
  state.ResultsValid = false;
  for (InputWindow* window : shown) RefreshRowTexts(state, *window);
}

}  // namespace pvo::input
