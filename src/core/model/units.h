#pragma once
// Unit kinds: the label shown beside a value in each unit system and the linear rule that
// converts a value between the systems.
//
// Unit names are UTF-8 strings ("°C", "1/°F"): they are only ever displayed, printed or
// copied as text, never stored in a file. Code that needs the single-byte Windows-1252 form
// (for example to measure the name against a 15-character capacity) converts it with
// utf8ToWindows1252() from core/model/bytes.h.

#include <string_view>

#include "core/model/state.h"

namespace pvo::model {

inline constexpr int kUnitKindCount = 38;

/// Properties of one unit kind.
struct UnitInfo {
  std::string_view siName;   // UTF-8, empty for kind 1
  std::string_view engName;  // UTF-8, empty for kind 1
  double factor;             // multiplier English -> SI (after removing the offset)
  double offset;             // offset of the English scale (32 for °F, else 0)

  /// The name in the given unit system.
  std::string_view name(UnitSystemType units) const {
    return units == UnitSystemType::SI ? siName : engName;
  }
};

/// The properties of unit kind 1..38. Any other kind throws std::out_of_range (the
/// definition tables use none).
const UnitInfo& GetUnitInfo(int kind);

/// English to SI: (v - offset) * factor, computed in extended precision.
double englishToSI(double value, int kind);
/// SI to English: v / factor + offset, computed in extended precision.
double siToEnglish(double value, int kind);
/// Converts from one unit system to another; equal systems return the value unchanged.
double convertUnits(double value, int kind, UnitSystemType from, UnitSystemType to);

}  // namespace pvo::model
