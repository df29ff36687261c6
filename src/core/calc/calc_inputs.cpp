#include "core/calc/calc_inputs.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/model/errors.h"
#include "core/params/definitions.h"
#include "core/weather/weather_ranges.h"

namespace pvo::calc {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

/// A definition row's label without its trailing blanks, for messages.
std::string labelOf(int W, int T, int row) {
  std::string label = params::parseParamDef(params::GetParamDef(W, T, row)).label;
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

/// Item of the concentration ratio within the array rows (1-based), 0 for the flat plate.
int concentrationRow(ArrayKind array) {
  switch (array) {
    case ArrayKind::Cpc:
      return 5;
    case ArrayKind::OneAxisTracking:
      return 4;
    case ArrayKind::TwoAxisTracking:
      return 2;
    case ArrayKind::FlatPlate:
      break;
  }
  return 0;
}

std::string formatValue(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// Decodes an owner code into (window, kind, item) the way the calculation reads it.
bool decodeOwner(double code, int& window, int& kind, int& item) {
  // Windows 1 and 2 only: codes 1000 .. 2999 (free slots hold 0 or -1).
  if (!(code >= 1000 && code < 3000)) return false;
  window = static_cast<int>(std::trunc(code / 1000));
  const double rest = code - 1000.0 * window;
  kind = static_cast<int>(std::trunc(rest / 100));
  item = static_cast<int>(std::trunc(rest - 100.0 * kind));
  // Kind 0 names no slot of the store, and item 0 is a slot's unit system: neither takes
  // monthly values.
  return kind >= 1 && kind <= model::ParamBlock::kKinds && item >= 1 &&
         item < model::ParamBlock::kItems;
}

}  // namespace

int systemRowCount(SystemKind kind) {
  return kind == SystemKind::BatteryStorage ? 10 : 8;
}

int arrayRowCount(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::FlatPlate:
      return 3;
    case ArrayKind::Cpc:
      return 6;
    case ArrayKind::OneAxisTracking:
      return 4;
    case ArrayKind::TwoAxisTracking:
      return 2;
  }
  return 0;
}

SystemKind calculatedSystemKind(const model::ProgramState& state) {
  const int k = state.CalcSystemType;
  if (k < 1 || k > 3) {
    throw InputError("The system kind " + std::to_string(k) +
                     " cannot be calculated: it must be 1 (utility interface), 2 (battery "
                     "storage) or 3 (stand-alone).");
  }
  return static_cast<SystemKind>(k);
}

ArrayKind currentArrayKind(const model::ProgramState& state) {
  const int k = state.ArrayType;
  if (k < 1 || k > 4) {
    throw InputError("The array kind " + std::to_string(k) +
                     " cannot be calculated: it must be 1 (flat-plate), 2 (CPC), 3 (one-axis "
                     "tracking) or 4 (two-axis tracking).");
  }
  return static_cast<ArrayKind>(k);
}

std::string systemRowLabel(SystemKind system, ArrayKind array, int item) {
  const int n = systemRowCount(system);
  if (item <= n) return labelOf(1, static_cast<int>(system), item);
  return labelOf(0, static_cast<int>(array), item - n);
}

MonthlyValuesInStore::MonthlyValuesInStore(model::ProgramState& state) : state_(state) {
  for (int r = 1; r <= model::kMonthSlots; ++r) {
    const auto& slot = state.MonthData[static_cast<std::size_t>(r)];
    if (!slot) continue;
    Target t;
    t.slot = r;
    if (!decodeOwner((*slot)[0].toDouble(), t.window, t.kind, t.item)) continue;
    targets_[static_cast<std::size_t>(targetCount_++)] = t;
    bool known = false;
    for (int i = 0; i < savedCount_; ++i) {
      const Saved& s = saved_[static_cast<std::size_t>(i)];
      known = known || (s.window == t.window && s.kind == t.kind && s.item == t.item);
    }
    if (!known) {
      saved_[static_cast<std::size_t>(savedCount_++)] =
          Saved{t.window, t.kind, t.item, state.Params.raw(t.window, t.kind, t.item)};
    }
  }
}

MonthlyValuesInStore::~MonthlyValuesInStore() {
  restore();
}

void MonthlyValuesInStore::apply(int month) {
  for (int i = 0; i < targetCount_; ++i) {
    const Target& t = targets_[static_cast<std::size_t>(i)];
    state_.Params.raw(t.window, t.kind, t.item) =
        (*state_.MonthData[static_cast<std::size_t>(t.slot)])[static_cast<std::size_t>(month)];
  }
}

void MonthlyValuesInStore::restore() {
  if (restored_) return;
  restored_ = true;
  for (int i = 0; i < savedCount_; ++i) {
    const Saved& s = saved_[static_cast<std::size_t>(i)];
    state_.Params.raw(s.window, s.kind, s.item) = s.value;
  }
}

bool MonthlyValuesInStore::supplies(int window, int kind, int item) const {
  for (int i = 0; i < targetCount_; ++i) {
    const Target& t = targets_[static_cast<std::size_t>(i)];
    if (t.window == window && t.kind == kind && t.item == item) return true;
  }
  return false;
}

ParamVector readSlot(const model::ParamBlock& params, int window, int kind) {
  ParamVector p{};
  for (int i = 0; i < model::ParamBlock::kItems; ++i) {
    p[static_cast<std::size_t>(i)] = params.get(window, kind, i);
  }
  return p;
}

void checkSystemRow(const ParamVector& p, const MonthlyValuesInStore& monthly, SystemKind system,
                    ArrayKind array, int month) {
  const int kind = static_cast<int>(system);
  const int n = systemRowCount(system) + arrayRowCount(array);
  for (int item = 2; item <= n; ++item) {
    const double v = p[static_cast<std::size_t>(item)];
    if (v <= -990 && !monthly.supplies(1, kind, item)) {
      const long slot = std::lround(-v) - 990;
      throw InputError("\"" + systemRowLabel(system, array, item) +
                       "\" refers to monthly values that do not exist (monthly slot " +
                       std::to_string(slot) + "); enter its value again.");
    }
  }
  const int cRow = concentrationRow(array);
  if (cRow > 0) {
    const int item = systemRowCount(system) + cRow;
    const double c = p[static_cast<std::size_t>(item)];
    if (c <= 0) {
      std::string where;
      if (monthly.supplies(1, kind, item)) {
        where = " in " + std::string(kMonthNames[static_cast<std::size_t>(month - 1)]);
      }
      throw InputError("\"" + systemRowLabel(system, array, item) + "\" is " + formatValue(c) +
                       where + "; it must be greater than 0.");
    }
  }
}

void checkLocation(const model::ProgramState& state) {
  weather::checkWeatherForCalculation(state.CurrentDataRec, state.Units, state.LocationName);
}

void checkLocation(model::ProgramState& state) {
  weather::checkWeatherForCalculation(state.CurrentDataRec, state.Units, state.LocationName,
                                      state.WeatherBounds);
}

ArrayGeometry arrayGeometry(const ParamVector& p, int systemRows, ArrayKind array) {
  auto at = [&](int row) { return p[static_cast<std::size_t>(systemRows + row)]; };
  ArrayGeometry g;
  g.kind = array;
  switch (array) {
    case ArrayKind::FlatPlate:
      g.slopeDeg = at(2);
      g.azimuthDeg = at(3);
      g.concentrationRatio = 1;
      break;
    case ArrayKind::Cpc:
      g.slopeDeg = at(2);
      g.azimuthDeg = at(3);
      // Choice "EW" is 1, "NS" is 2.
      g.cpcAxis = std::lround(at(4)) == 2 ? CpcAxis::NorthSouth : CpcAxis::EastWest;
      g.concentrationRatio = at(5);
      g.acceptanceHalfAngleDeg = at(6);
      break;
    case ArrayKind::OneAxisTracking:
      g.axisSlopeDeg = at(2);
      g.axisAzimuthDeg = at(3);
      g.concentrationRatio = at(4);
      break;
    case ArrayKind::TwoAxisTracking:
      g.concentrationRatio = at(2);
      break;
  }
  return g;
}

}  // namespace pvo::calc
