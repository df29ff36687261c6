/*
 * Looks up the unit table and converts values between the English and SI systems. GetUnitInfo maps
 * a kind to its table entry. englishToSI and siToEnglish apply that entry's factor and offset in
 * long double, then return a double. convertUnits picks the direction from the two systems.
 */
#include "core/model/units.h"

#include <array>
#include <stdexcept>
#include <string>

namespace pvo::model {
namespace {

// Index = kind - 1. Factors and offsets exactly as the unit table gives them; kind 38's
// English name is deliberately lower-case, and kind 32 writes C and F without the degree sign.
constexpr std::array<UnitInfo, kUnitKindCount> kUnits = {{
    {"", "", 1.00000e+0, 0},                        // 1
    {"degrees", "degrees", 1.00000e+0, 0},          // 2
    {"m^2/W-C", "ft^2-hr-F/Btu", 1.73064e+0, 0},    // 3
    {"m^2", "ft^2", 9.29000e-2, 0},                 // 4
    {"m", "ft", 3.04800e-1, 0},                     // 5
    {"°C", "°F", 5.55556e-1, 32},                   // 6
    {"hours", "hours", 1.00000e+0, 0},              // 7
    {"kW-hr/day", "Btu/day", 2.93057e-4, 0},        // 8
    {"%", "%", 1.00000e+0, 0},                      // 9
    {"liters", "gallons", 3.78544e+0, 0},           // 10
    {"$/kW-hr", "$/kW-hr", 1.00000e+0, 0},          // 11
    {"$/GJ", "$/10^6Btu", 1.05500e+0, 0},           // 12
    {"$/liter", "$/gallon", 2.64170e-1, 0},         // 13
    {"years", "years", 1.00000e+0, 0},              // 14
    {"$", "$", 1.00000e+0, 0},                      // 15
    {"W/m-C", "Btu/hr-ft-F", 1.73100e+0, 0},        // 16
    {"kg/m^3", "lb/ft^3", 1.60184e+1, 0},           // 17
    {"kg/hr", "lb/hr", 4.53597e-1, 0},              // 18
    {"MJ/C", "Btu/F", 1.89900e-3, 0},               // 19
    {"kg/day", "lb/day", 4.53597e-1, 0},            // 20
    {"m^3/m^2", "ft^3/ft^2", 3.04800e-1, 0},        // 21
    {"$/m^3", "$/100ft^3", 3.53140e-1, 0},          // 22
    {"W/m^2-C", "Btu/hr-ft^2-F", 5.67790e+0, 0},    // 23
    {"W/C", "Btu/hr-F", 5.27500e-1, 0},             // 24
    {"$/m^2", "$/ft^2", 1.07640e+1, 0},             // 25
    {"kJ/kg-C", "Btu/lb-F", 4.18650e+0, 0},         // 26
    {"hr/day", "hr/day", 1.00000e+0, 0},            // 27
    {"GJ/day", "10^6Btu/day", 1.05500e+0, 0},       // 28
    {"kg/sec-m^2", "lb/hr-ft^2", 1.35630e-3, 0},    // 29
    {"m/sec", "miles/hr", 4.47000e-1, 0},           // 30
    {"liter/sec", "cfm", 4.71900e-1, 0},            // 31
    {"C", "F", 5.55556e-1, 32},                     // 32
    {"kJ/day", "Btu/day", 1.05500e+0, 0},           // 33
    {"GJ", "10^6Btu", 1.05500e+0, 0},               // 34
    {"liters/m^2", "gallons/ft^2", 4.07427e+1, 0},  // 35
    {"kW", "Btu/hr", 0.0002931, 0},                 // 36
    {"1/°C", "1/°F", 1.8, 0},                       // 37
    {"kW-hr", "kw-hr", 1.0, 0},                     // 38
}};

}  // namespace

const UnitInfo& GetUnitInfo(int kind) {
  // Kinds are 1-based, so 0, negatives and kinds past kUnitKindCount throw std::out_of_range, with
  // a message naming the kind and the allowed range.
  if (kind < 1 || kind > kUnitKindCount) {
    throw std::out_of_range("unit kind " + std::to_string(kind) + " outside 1.." +
                            std::to_string(kUnitKindCount));
  }
  // The table is indexed by kind - 1, so kind 1 returns the first, unitless entry.
  return kUnits[static_cast<std::size_t>(kind - 1)];
}

double englishToSI(double value, int kind) {
  const UnitInfo& unit = GetUnitInfo(kind);
  // The offset comes off before the factor: 77 °F as kind 6 gives (77 - 32) * 0.555556 = 25.00002
  // °C.
  const long double si = (static_cast<long double>(value) - unit.offset) * unit.factor;
  return static_cast<double>(si);
}

double siToEnglish(double value, int kind) {
  const UnitInfo& unit = GetUnitInfo(kind);
  // The inverse of englishToSI divides by the factor and then adds the offset. For 25 °C as kind 6
  // it gives 25 / 0.555556 + 32 = 76.999964 °F, because the factor has six significant digits.
  const long double eng = static_cast<long double>(value) / unit.factor + unit.offset;
  return static_cast<double>(eng);
}

double convertUnits(double value, int kind, UnitSystemType from, UnitSystemType to) {
  // Equal systems return the value untouched, so it never picks up a round trip's conversion
  // noise.
  if (from == to) return value;
  // Only two systems exist, so any case that is not English to SI is SI to English.
  return from == UnitSystemType::Eng ? englishToSI(value, kind) : siToEnglish(value, kind);
}

}  // namespace pvo::model
