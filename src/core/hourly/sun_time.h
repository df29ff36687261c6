#pragma once
// An instant written in ISO 8601 (extended format, calendar date, proleptic Gregorian
// calendar), as `pvorvano-cli sun --time` takes it:
//
//   [±]YYYY-MM-DDTHH:MM[:SS[.fff]] followed by Z or ±HH:MM (also ±HHMM or ±HH)
//
// Every field has exactly its digits (the fraction of the second any number of them, after a
// full stop or a comma); no blanks, no signs inside the fields, no exponents. Hour 24 is allowed
// only as 24:00 or 24:00:00 (the end of the day). Seconds run to 59: the clock time is taken as
// UT1, which has no leap second. Years are those of the solar position algorithm's stated range,
// -2000..6000 in astronomical numbering (year 0 is 1 BC), and a day must exist in its month by
// the Gregorian rule; zones run from -14:00 to +14:00.

#include <string_view>

#include "core/hourly/solar_position.h"

namespace pvo::hourly {

/// A local date and time with its zone, as written.
struct SunTime {
  int year = 0, month = 0, day = 0;  // proleptic Gregorian, astronomical year numbering
  int hour = 0, minute = 0;
  double second = 0;    // 0 <= second < 60
  int zoneMinutes = 0;  // offset from UT, east of Greenwich positive
  /// Hours of the UT day [h]; may fall outside 0..24 when the zone moves the instant into the
  /// day before or after (the Julian day takes the day's fraction as it comes).
  double hourUt() const { return hour + minute / 60.0 + second / 3600.0 - zoneMinutes / 60.0; }
};

/// Reads `text` by the rule above. Throws pvo::InputError whose message is the cause alone
/// ("seconds outside 00..59"), for the caller to put behind the option that gave the text.
SunTime parseSunTime(std::string_view text);

}  // namespace pvo::hourly
