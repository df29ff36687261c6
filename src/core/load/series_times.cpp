#include "core/load/series_detail.h"

#include <algorithm>

namespace pvo::load::detail {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The digits at s[pos, pos + n) as a number, or nothing.
std::optional<int> digitsAt(std::string_view s, std::size_t pos, std::size_t n) {
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!isDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

namespace {

/// "YYYY-MM-DD" at the start of `s`; throws with the cause.
date::local_days parseDate(std::string_view s, const std::string& field) {
  const auto y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
  if (!y || !m || !d || s[4] != '-' || s[7] != '-') {
    throw std::invalid_argument("not a date YYYY-MM-DD: " + quoted(field));
  }
  const date::year_month_day ymd{date::year{*y}, date::month{static_cast<unsigned>(*m)},
                                 date::day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) throw std::invalid_argument("no such date: " + quoted(field));
  return date::local_days{ymd};
}

/// The offset at s[pos...]: "Z", "+hh", "+hhmm" or "+hh:mm" (or "-"); nothing when empty.
std::optional<int> parseOffset(std::string_view s, std::size_t pos, const std::string& field) {
  if (pos >= s.size()) return std::nullopt;
  const std::string_view rest = s.substr(pos);
  if (rest == "Z" || rest == "z") return 0;
  if (rest[0] == '+' || rest[0] == '-') {
    const int sign = rest[0] == '-' ? -1 : 1;
    const auto h = digitsAt(rest, 1, 2);
    std::optional<int> m = 0;
    if (rest.size() == 6 && rest[3] == ':') {
      m = digitsAt(rest, 4, 2);
    } else if (rest.size() == 5) {
      m = digitsAt(rest, 3, 2);
    } else if (rest.size() != 3) {
      m = std::nullopt;
    }
    if (h && m && *h <= 18 && *m <= 59) return sign * (*h * 60 + *m);
  }
  throw std::invalid_argument("not a time stamp (the offset): " + quoted(field));
}

}  // namespace

int standardOffsetAt(const ZoneRules& zone, SysMinutes instant) {
  const auto minutesOf = [](const date::sys_info& i) {
    return static_cast<int>(std::chrono::duration_cast<Minutes>(i.offset).count());
  };
  // The nearest period at or before the instant that the database does not mark as daylight
  // saving.
  date::sys_info base = zone.infoAt(instant);
  for (int k = 0; k < 8 && base.save != Minutes{0}; ++k) {
    base = zone.infoAt(base.begin - std::chrono::seconds{1});
  }
  // A zone that never leaves daylight saving in the periods looked at: an hour less.
  if (base.save != Minutes{0}) return minutesOf(base) - 60;
  // Daylight saving that sets the clock back (Irish winter time, Morocco's month of Ramadan):
  // the period marked as daylight saving is the one closer to solar time, so its offset is the
  // standard one. Daylight saving that sets the clock forward leaves the base's offset.
  int standard = minutesOf(base);
  const date::sys_seconds kLongAgo{date::sys_days{date::year{1800} / 1 / 1}};
  std::vector<date::sys_info> neighbours;
  if (base.begin > kLongAgo)
    neighbours.push_back(zone.infoAt(base.begin - std::chrono::seconds{1}));
  if (base.end < date::sys_seconds{date::sys_days{date::year{9999} / 1 / 1}}) {
    neighbours.push_back(zone.infoAt(base.end));
  }
  for (const date::sys_info& n : neighbours) {
    if (n.save != Minutes{0} && minutesOf(n) < standard) standard = minutesOf(n);
  }
  return standard;
}

/// "hh:mm" or "hh:mm:ss" (seconds 00), 00:00 to 24:00, as minutes of the day; the rest of `s`
/// from `pos` must be empty or start with an offset, whose position is returned in `end`.
int parseTimeOfDay(std::string_view s, std::size_t pos, std::size_t& end,
                   const std::string& field) {
  const auto h = digitsAt(s, pos, 2), m = digitsAt(s, pos + 3, 2);
  if (!h || !m || s[pos + 2] != ':') {
    throw std::invalid_argument("not a time hh:mm: " + quoted(field));
  }
  end = pos + 5;
  if (end < s.size() && s[end] == ':') {
    const auto sec = digitsAt(s, end + 1, 2);
    if (!sec) throw std::invalid_argument("not a time hh:mm:ss: " + quoted(field));
    if (*sec != 0) {
      throw std::invalid_argument("seconds in " + quoted(field) +
                                  ": intervals start on whole minutes");
    }
    end += 3;
  }
  if (*m > 59 || *h > 24 || (*h == 24 && *m != 0)) {
    throw std::invalid_argument("no such time: " + quoted(field));
  }
  return *h * 60 + *m;
}

/// "YYYY-MM-DDThh:mm[:ss][offset]" or with a blank for the "T".
Stamp parseStamp(const std::string& field) {
  const std::string s = trimmed(field);
  if (s.size() < 16 || (s[10] != 'T' && s[10] != ' ')) {
    throw std::invalid_argument("not a time stamp YYYY-MM-DDThh:mm: " + quoted(field));
  }
  Stamp stamp;
  std::size_t end = 0;
  const int minute = parseTimeOfDay(s, 11, end, field);
  stamp.local = parseDate(s, field) + Minutes{minute};
  stamp.offsetMinutes = parseOffset(s, end, field);
  return stamp;
}

/// A date field and a time field.
Stamp parseDateAndTime(const std::string& dateField, const std::string& timeField) {
  const std::string d = trimmed(dateField), t = trimmed(timeField);
  if (d.size() != 10) throw std::invalid_argument("not a date YYYY-MM-DD: " + quoted(dateField));
  Stamp stamp;
  std::size_t end = 0;
  const int minute = parseTimeOfDay(t, 0, end, timeField);
  stamp.local = parseDate(d, dateField) + Minutes{minute};
  stamp.offsetMinutes = parseOffset(t, end, timeField);
  return stamp;
}

bool looksLikeDateOnly(const std::string& field) {
  const std::string s = trimmed(field);
  return s.size() == 10 && digitsAt(s, 0, 4) && s[4] == '-';
}

std::string localText(LocalMinutes t) {
  return date::format("%F %R", t);
}

Timeline resolveTimes(const std::vector<Reading>& readings, const std::string& path,
                      const ImportOptions& options, const Progress& progress) {
  std::optional<ZoneRules> zone;
  if (!options.zone.empty()) {
    try {
      zone.emplace(*date::locate_zone(options.zone));
    } catch (const std::exception&) {
      throw FileError(path, path + ": unknown time zone " + quoted(options.zone) +
                                " (a name of the tz database, such as America/Denver)");
    }
  }
  const bool withOffsets = readings.front().stamp.offsetMinutes.has_value();
  Timeline t;
  t.instants.reserve(readings.size());
  int smallestOffset = std::numeric_limits<int>::max();
  std::optional<SysMinutes> previous;
  for (const Reading& r : readings) {
    progress.at(t.instants.size(), readings.size());
    if (r.stamp.offsetMinutes.has_value() != withOffsets) {
      refuse(path, r.line,
             withOffsets ? "time stamp without an offset among stamps with offsets"
                         : "time stamp with an offset among stamps without");
    }
    SysMinutes instant;
    if (withOffsets) {
      instant = SysMinutes{r.stamp.local.time_since_epoch() - Minutes{*r.stamp.offsetMinutes}};
      smallestOffset = std::min(smallestOffset, *r.stamp.offsetMinutes);
    } else if (zone) {
      const date::local_info info = zone->localInfo(date::local_seconds{r.stamp.local});
      if (info.result == date::local_info::nonexistent) {
        refuse(path, r.line,
               localText(r.stamp.local) + " does not exist in " + options.zone +
                   " (the clock skips it); are the stamps standard time? then give no zone");
      }
      const auto at = [&](const date::sys_info& i) {
        return SysMinutes{r.stamp.local.time_since_epoch() -
                          std::chrono::duration_cast<Minutes>(i.offset)};
      };
      instant = at(info.first);
      // A repeated hour: its first occurrence first, then the second, so that time goes on.
      if (info.result == date::local_info::ambiguous && previous && instant <= *previous) {
        instant = at(info.second);
      }
    } else {
      instant = SysMinutes{r.stamp.local.time_since_epoch()};
    }
    t.instants.push_back(instant);
    previous = instant;
  }
  t.standardOffset.resize(t.instants.size(), 0);
  // The standard offset depends only on the period that holds the instant.
  date::sys_seconds periodBegin = date::sys_seconds::max(), periodEnd = date::sys_seconds::min();
  int periodStandard = 0;
  for (std::size_t i = 0; i < t.instants.size(); ++i) {
    if (zone) {
      const date::sys_seconds at{t.instants[i]};
      if (at < periodBegin || at >= periodEnd) {
        const date::sys_info here = zone->infoAt(at);
        periodBegin = here.begin;
        periodEnd = here.end;
        periodStandard = standardOffsetAt(*zone, t.instants[i]);
      }
      t.standardOffset[i] = periodStandard;
    } else if (withOffsets) {
      t.standardOffset[i] = smallestOffset;
    }
  }
  return t;
}

}  // namespace pvo::load::detail
