/*
 * Extends a tz-database zone past its last listed change. When the zone's period holding
 * 2200-01-01 runs to the year 9999, ZoneRules reads the POSIX rule text from the end of the
 * system's compiled zone file and parses it with PosixZoneRule::parse, which reads the text
 * through RuleText. From the start of that period on, infoAt and localInfo answer from the rule
 * instead of the database. PosixZoneRule::infoAt places the changes of the year before, the year
 * of and the year after the instant with changeIn, then picks the period that holds the instant.
 * Before ruleFrom_, or when no rule was read, every query goes to the date library's zone.
 */
#include "core/load/zone_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace pvo::load {

namespace {

using Seconds = std::chrono::seconds;

/// The system's compiled zone files, where the date library's reader finds them too.
constexpr const char* kZoneDirectory = "/usr/share/zoneinfo/";

/// Periods ending after this are open-ended: the database lists no later transition.
const date::sys_seconds kOpenEnded{date::sys_days{date::year{9999} / 1 / 1}};

/// A reader of the rule's text, position by position.
class RuleText {
 public:
  explicit RuleText(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  // Consumes c only when it comes next; otherwise the position stays put, so callers can probe for
  // optional parts.
  bool take(char c) {
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  /// A zone abbreviation: three or more letters, or <...> of letters, digits, '+' and '-'.
  bool name() {
    // Bracketed form: at least three bytes before the closing '>', so "<+03>" passes with three.
    if (take('<')) {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] != '>') ++i_;
      return i_ - from >= 3 && take('>');
    }
    const std::size_t from = i_;
    while (i_ < s_.size() && ((s_[i_] >= 'A' && s_[i_] <= 'Z') || (s_[i_] >= 'a' && s_[i_] <= 'z')))
      ++i_;
    return i_ - from >= 3;
  }
  // Reads at most maxDigits digits, so "1234" with 3 yields 123 and leaves the 4 for the caller;
  // with no digit it returns nothing and the position does not move.
  std::optional<int> number(int maxDigits) {
    const std::size_t from = i_;
    int v = 0;
    while (i_ < s_.size() && i_ - from < static_cast<std::size_t>(maxDigits) && s_[i_] >= '0' &&
           s_[i_] <= '9')
      v = v * 10 + (s_[i_++] - '0');
    if (i_ == from) return std::nullopt;
    return v;
  }
  /// [+-]h[h[h]][:mm[:ss]] in seconds; `maxHours` bounds the hours.
  std::optional<int> time(int maxHours) {
    int sign = 1;
    if (take('-')) {
      sign = -1;
    } else {
      take('+');
    }
    // The sign applies to the whole sum, so "-2:30" gives -9000 seconds; minutes and seconds come
    // only after a colon and must be at most 59.
    const auto h = number(3);
    if (!h || *h > maxHours) return std::nullopt;
    int seconds = *h * 3600;
    for (int unit : {60, 1}) {
      if (!take(':')) break;
      const auto part = number(2);
      if (!part || *part > 59) return std::nullopt;
      seconds += *part * unit;
    }
    return sign * seconds;
  }
  std::optional<PosixZoneRule::Date> date() {
    PosixZoneRule::Date d;
    // Mm.w.d allows month 1–12, week 1–5 (5 is the last in changeIn) and weekday 0–6; a '/' time
    // after the date may reach 167 hours.
    if (take('M')) {
      const auto m = number(2);
      if (!m || !take('.')) return std::nullopt;
      const auto w = number(1);
      if (!w || !take('.')) return std::nullopt;
      const auto wd = number(1);
      if (*m < 1 || *m > 12 || *w < 1 || *w > 5 || !wd || *wd > 6) return std::nullopt;
      d.month = *m, d.week = *w, d.weekday = *wd;
    } else {
      const bool julian = take('J');
      const auto n = number(3);
      if (!n || (julian && (*n < 1 || *n > 365)) || (!julian && *n > 365)) return std::nullopt;
      d.kind = julian ? PosixZoneRule::Date::JulianNoLeap : PosixZoneRule::Date::DayOfYear;
      d.day = *n;
    }
    if (take('/')) {
      const auto t = time(167);
      if (!t) return std::nullopt;
      d.time = *t;
    }
    return d;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool isLeap(int y) {
  return date::year{y}.is_leap();
}

date::sys_info periodOf(date::sys_seconds begin, date::sys_seconds end, int offset, int save) {
  date::sys_info info;
  info.begin = begin;
  info.end = end;
  info.offset = Seconds{offset};
  // The save is converted from seconds to minutes, and a nonzero save under a minute becomes 1, so
  // the period still reads as daylight: 3600 gives 60, 30 gives 1.
  info.save = std::chrono::minutes{save == 0 ? 0 : (save / 60 != 0 ? save / 60 : 1)};
  return info;
}

}  // namespace

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
  RuleText r(text);
  PosixZoneRule rule;
  if (!r.name()) return std::nullopt;
  const auto standard = r.time(24);
  if (!standard) return std::nullopt;
  // POSIX offsets count west as positive, so "EST5" gives stdOffset -18000, making local time UTC
  // plus offset.
  rule.stdOffset = -*standard;
  if (r.done()) return rule;
  if (!r.name()) return std::nullopt;
  rule.hasDst = true;
  rule.dstOffset = rule.stdOffset + 3600;
  // After the daylight name, either a comma leads straight to the dates or an offset comes first;
  // a daylight name with nothing after it is refused, since no change dates would be known.
  if (!r.done() && !r.take(',')) {
    const auto dst = r.time(24);
    if (!dst) return std::nullopt;
    rule.dstOffset = -*dst;
    if (!r.take(',')) return std::nullopt;  // a daylight time without its dates
  } else if (r.done()) {
    return std::nullopt;
  }
  const auto start = r.date();
  if (!start || !r.take(',')) return std::nullopt;
  const auto end = r.date();
  if (!end || !r.done()) return std::nullopt;
  rule.start = *start;
  rule.end = *end;
  return rule;
}

date::sys_seconds PosixZoneRule::changeIn(int year, const Date& d, int offset) const {
  const date::year y{year};
  date::sys_days day;
  switch (d.kind) {
    case Date::MonthWeekDay: {
      const date::month m{static_cast<unsigned>(d.month)};
      const date::weekday wd{static_cast<unsigned>(d.weekday)};
      day = d.week == 5 ? date::sys_days{y / m / wd[date::last]}
                        : date::sys_days{y / m / wd[static_cast<unsigned>(d.week)]};
      break;
    }
    case Date::JulianNoLeap:
      // Jn skips February 29: in a leap year, days from 60 on move by one, so J60 is March 1 in
      // every year.
      day = date::sys_days{y / 1 / 1} + date::days{d.day - 1 + (isLeap(year) && d.day >= 60)};
      break;
    case Date::DayOfYear:
      // Day n is zero-based here, so 0 is January 1.
      day = date::sys_days{y / 1 / 1} + date::days{d.day};
      break;
  }
  // The change's time is wall time in the offset in force before it, so M3.2.0/2 with offset
  // -18000 falls at 07:00 UTC.
  return day + Seconds{d.time} - Seconds{offset};
}

date::sys_info PosixZoneRule::infoAt(date::sys_seconds t) const {
  if (!hasDst) return periodOf(date::sys_seconds::min(), date::sys_seconds::max(), stdOffset, 0);
  const int year = static_cast<int>(date::year_month_day{date::floor<date::days>(t)}.year());
  // The changes of the year before to the year after, in time order: (instant, daylight after).
  std::array<std::pair<date::sys_seconds, bool>, 6> changes{};
  // Daylight ends are converted with the daylight offset and starts with the standard one, each
  // being the offset in force before that change.
  for (int k = 0; k < 3; ++k) {
    changes[static_cast<std::size_t>(2 * k)] = {changeIn(year - 1 + k, end, dstOffset), false};
    changes[static_cast<std::size_t>(2 * k + 1)] = {changeIn(year - 1 + k, start, stdOffset), true};
  }
  // The sort interleaves the changes even when the end date falls earlier in the year than the
  // start; stable keeps the listed order for equal instants.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto next = std::upper_bound(changes.begin(), changes.end(), t,
                               [](date::sys_seconds v, const auto& c) { return v < c.first; });
  // Before the first of the six changes, the state is the opposite of what that change brings, and
  // the period begins at the minimum time.
  const bool daylight = next == changes.begin() ? !next->second : std::prev(next)->second;
  const date::sys_seconds begin =
      next == changes.begin() ? date::sys_seconds::min() : std::prev(next)->first;
  const date::sys_seconds finish = next == changes.end() ? date::sys_seconds::max() : next->first;
  const int save = dstOffset - stdOffset;
  return periodOf(begin, finish, daylight ? dstOffset : stdOffset,
                  daylight ? (save != 0 ? save : 60) : 0);
}

std::optional<std::string> zoneFileFooter(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Version 2 and later end with the rule between two line feeds.
  if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2' ||
      bytes.back() != '\n')
    return std::nullopt;
  // The footer is the text between the last two line feeds: the search starts before the final
  // one, and the substring leaves out both.
  const std::size_t open = bytes.rfind('\n', bytes.size() - 2);
  if (open == std::string::npos) return std::nullopt;
  return bytes.substr(open + 1, bytes.size() - open - 2);
}

ZoneRules::ZoneRules(const date::time_zone& zone) : zone_(&zone) {
  // If the period holding 2200 ends before the year 9999, the date library already lists later
  // changes and no rule is read.
  const date::sys_info last = zone.get_info(date::sys_days{date::year{2200} / 1 / 1});
  if (last.end < kOpenEnded) return;  // the database goes on by itself
  const std::string name(zone.name());
  // Names with ".." are not joined to the directory, so no file outside it is opened.
  if (name.find("..") != std::string::npos) return;
  if (const auto footer = zoneFileFooter(kZoneDirectory + name)) {
    rule_ = PosixZoneRule::parse(*footer);
    // A footer that fails to parse leaves rule_ empty, so the database answers every query.
    ruleFrom_ = last.begin;
  }
}

date::sys_info ZoneRules::infoAt(date::sys_seconds t) const {
  if (!rule_ || t < ruleFrom_) return zone_->get_info(t);
  date::sys_info info = rule_->infoAt(t);
  // Clipped so a period from the rule never begins before the hand-over.
  info.begin = std::max(info.begin, ruleFrom_);
  return info;
}

date::local_info ZoneRules::localInfo(date::local_seconds t) const {
  const date::sys_seconds asUtc{t.time_since_epoch()};
  // Within two days of the rule's start the database's last period still holds the time.
  if (!rule_ || asUtc - date::days{2} < ruleFrom_) return zone_->get_info(t);
  date::local_info out{};
  int found = 0;
  // Tries each offset: local minus offset is a candidate instant, kept only when the rule's period
  // there has that offset and holds it. Two hits make the time ambiguous, none make it
  // nonexistent.
  for (const int offset : {rule_->stdOffset, rule_->dstOffset}) {
    const date::sys_seconds at = asUtc - Seconds{offset};
    const date::sys_info i = infoAt(at);
    if (i.offset != Seconds{offset} || at < i.begin || at >= i.end) continue;
    // Equal offsets would find the same period twice; the begin check keeps it once.
    if (found == 1 && out.first.begin == i.begin) continue;
    (found == 0 ? out.first : out.second) = i;
    ++found;
  }
  if (found == 2 && out.second.begin < out.first.begin) std::swap(out.first, out.second);
  out.result = found == 2   ? date::local_info::ambiguous
               : found == 1 ? date::local_info::unique
                            : date::local_info::nonexistent;
  // For a skipped time, the larger offset gives the earliest candidate, which lies before the gap:
  // first is the period before it and second the period after.
  if (found == 0) {
    const int earliest = std::max(rule_->stdOffset, rule_->dstOffset);
    out.first = infoAt(asUtc - Seconds{earliest});
    out.second = infoAt(out.first.end);
  }
  return out;
}

}  // namespace pvo::load
