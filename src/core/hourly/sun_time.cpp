/*
 * Turns an ISO 8601 date-time text into a SunTime. A Cursor walks the text once from the left,
 * taking one fixed-width field at a time, and parseSunTime calls it in order: date, 'T', time,
 * then the zone. Each read that fails raises InputError through refuse, naming the field that
 * broke. The range checks for year, day of month, seconds, minutes and hour 24 run only after the
 * whole text has parsed, so a malformed text is reported by its form before any range.
 */
#include "core/hourly/sun_time.h"

#include <string>

#include "core/model/errors.h"

namespace pvo::hourly {

namespace {

/// Reads the text field by field from the left; each read takes exactly what the rule allows.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return at_ == text_.size(); }
  // Returning '\0' at the end lets take() fail cleanly when the text is exhausted, so no caller
  // needs its own end check.
  char peek() const { return atEnd() ? '\0' : text_[at_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  /// Exactly `count` decimal digits as a number, or -1 (nothing taken).
  int digits(int count) {
    // at_ never passes the end, so this subtraction cannot wrap. On failure nothing is consumed,
    // and the caller's message names this field.
    if (text_.size() - at_ < static_cast<std::size_t>(count)) return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
      const char c = text_[at_ + static_cast<std::size_t>(k)];
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    at_ += static_cast<std::size_t>(count);
    return value;
  }
  /// One or more decimal digits read as the fraction 0.ddd; -1 when there is none.
  double fraction() {
    // Each digit adds its place value; for example "25" gives 0.2 + 0.05 = 0.25.
    double value = 0, scale = 0.1;
    const std::size_t start = at_;
    while (!atEnd() && peek() >= '0' && peek() <= '9') {
      value += (peek() - '0') * scale;
      scale /= 10;
      ++at_;
    }
    return at_ == start ? -1 : value;
  }
  std::string_view rest() const { return text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

[[noreturn]] void refuse(const std::string& why) {
  throw InputError(why);
}

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

SunTime parseSunTime(std::string_view text) {
  Cursor c(text);
  SunTime t;
  // Date: [±]YYYY-MM-DD.
  int sign = 1;
  // The sign is optional; a '+' is consumed and leaves the sign at 1.
  if (c.take('-')) {
    sign = -1;
  } else {
    c.take('+');
  }
  const int year = c.digits(4);
  if (year < 0 || !c.take('-')) refuse("not a date and time: the year is not [±]YYYY-");
  t.year = sign * year;
  t.month = c.digits(2);
  if (t.month < 0 || !c.take('-')) refuse("not a date and time: the month is not MM-");
  t.day = c.digits(2);
  if (t.day < 0) refuse("not a date and time: the day is not DD");
  if (!c.take('T')) refuse("not a date and time: no T between the date and the time");
  // Time: HH:MM[:SS[.fff]].
  t.hour = c.digits(2);
  if (t.hour < 0 || !c.take(':')) refuse("not a date and time: the hour is not HH:");
  t.minute = c.digits(2);
  if (t.minute < 0) refuse("not a date and time: the minutes are not MM");
  bool fractionGiven = false;
  if (c.take(':')) {
    const int second = c.digits(2);
    if (second < 0) refuse("the seconds are not SS");
    t.second = second;
    // Either a full stop or a comma may come before the fraction of a second.
    if (c.take('.') || c.take(',')) {
      const double f = c.fraction();
      if (f < 0) refuse("no digits after the seconds' decimal sign");
      t.second += f;
      fractionGiven = f > 0;
    }
  }
  // Zone: Z, ±HH:MM, ±HHMM or ±HH.
  if (c.atEnd()) refuse("no time zone");
  if (c.take('Z')) {
    t.zoneMinutes = 0;
  } else if (c.peek() == '+' || c.peek() == '-') {
    int zoneSign = 1;
    if (c.take('-')) {
      zoneSign = -1;
    } else {
      c.take('+');
    }
    const int zh = c.digits(2);
    if (zh < 0) refuse("the zone is not ±HH:MM");
    int zm = 0;
    if (c.take(':')) {
      zm = c.digits(2);
      if (zm < 0) refuse("the zone is not ±HH:MM");
    } else if (!c.atEnd()) {
      zm = c.digits(2);
      if (zm < 0) refuse("the zone is not ±HH:MM");
    }
    // The limit is on the size of the offset before the sign is applied, so both +14:01 and -14:01
    // are refused.
    if (zm > 59 || zh * 60 + zm > 14 * 60) refuse("the zone is outside -14:00..+14:00");
    t.zoneMinutes = zoneSign * (zh * 60 + zm);
  } else {
    refuse("unexpected \"" + std::string(c.rest()) + "\" after the time");
  }
  if (!c.atEnd()) refuse("unexpected \"" + std::string(c.rest()) + "\" after the zone");

  // Ranges.
  if (t.year < kSunFirstYear || t.year > kSunLastYear)
    refuse("year " + std::to_string(t.year) + " outside " + std::to_string(kSunFirstYear) + ".." +
           std::to_string(kSunLastYear) + ", the range of the solar position algorithm");
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.month < 1 || t.month > 12) refuse("month outside 01..12");
  // kDays allows 29 for February, and the leap test then refuses 29 February in common years. With
  // C++ truncating %, negative years work too: -400 is a leap year.
  if (t.day < 1 || t.day > kDays[t.month - 1] || (t.month == 2 && t.day == 29 && !isLeap(t.year)))
    refuse("no such day in that month");
  if (t.second >= 60) refuse("seconds outside 00..59 (UT has no leap second)");
  if (t.minute > 59) refuse("minutes outside 00..59");
  // Hour 24 passes only with zero minutes, zero seconds and no nonzero fraction.
  if (t.hour > 24 || (t.hour == 24 && (t.minute > 0 || t.second > 0 || fractionGiven)))
    refuse("time of day outside 00:00..24:00");
  return t;
}

}  // namespace pvo::hourly
