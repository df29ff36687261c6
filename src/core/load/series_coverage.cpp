#include "core/load/series_detail.h"

#include <algorithm>
#include <cmath>

namespace pvo::load::detail {

namespace {

/// The interval: the most common step between consecutive stamps.
int seriesInterval(const std::vector<Reading>& readings, const Timeline& t,
                   const std::string& path) {
  std::map<long long, std::pair<long, long>> steps;  // step -> (count, first line)
  for (std::size_t i = 1; i < t.instants.size(); ++i) {
    const long long step = (t.instants[i] - t.instants[i - 1]).count();
    if (step <= 0) continue;
    auto [it, added] = steps.try_emplace(step, 0, readings[i].line);
    ++it->second.first;
  }
  if (steps.empty()) {
    refuse(path, readings.front().line, "fewer than two readings at different times");
  }
  auto best = steps.begin();
  for (auto it = steps.begin(); it != steps.end(); ++it) {
    if (it->second.first > best->second.first) best = it;
  }
  const long long step = best->first;
  if (std::find(kIntervals.begin(), kIntervals.end(), step) == kIntervals.end()) {
    refuse(path, best->second.second,
           "the readings are " + std::to_string(step) +
               " minutes apart (the most common step); intervals of 5, 15, 30 or 60 minutes "
               "are read");
  }
  return static_cast<int>(step);
}

}  // namespace

std::map<long, Day> coverDays(const ParsedSeries& parsed, Timeline& timeline,
                              const std::string& path, const ImportOptions& options, Coverage& c,
                              const Progress& progress) {
  const std::vector<Reading>& readings = parsed.readings;
  int interval = 0;
  if (parsed.form == SeriesForm::UtilityExport) {
    // END TIME is the interval's last minute (00:14) or its end (00:15).
    for (const Reading& r : readings) {
      int length = r.endMinuteCheck;
      if (std::find(kIntervals.begin(), kIntervals.end(), length + 1) != kIntervals.end()) ++length;
      if (std::find(kIntervals.begin(), kIntervals.end(), length) == kIntervals.end()) {
        refuse(path, r.line,
               "an interval of " + std::to_string(r.endMinuteCheck) +
                   " minutes from start to end time; intervals of 5, 15, 30 or 60 minutes are "
                   "read");
      }
      if (interval != 0 && length != interval) {
        refuse(path, r.line,
               "an interval of " + std::to_string(length) + " minutes among intervals of " +
                   std::to_string(interval));
      }
      interval = length;
    }
  } else {
    interval = seriesInterval(readings, timeline, path);
    if (options.stamps == StampMark::End) {
      for (auto& instant : timeline.instants) instant -= Minutes{interval};
    }
  }

  c.form = parsed.form;
  c.units = parsed.units;
  c.intervalMinutes = interval;
  c.rows = static_cast<long>(readings.size());
  c.zone = options.zone;
  c.standardOffsetMinutes = timeline.standardOffset.front();

  const int slotsPerDay = 1440 / interval;
  std::map<long, Day> days;  // local standard days since 1970-01-01
  auto localStandard = [&](std::size_t i) {
    return LocalMinutes{timeline.instants[i].time_since_epoch() +
                        Minutes{timeline.standardOffset[i]}};
  };
  auto slotOf = [&](LocalMinutes t) -> std::pair<Day&, std::size_t> {
    const date::local_days d = date::floor<date::days>(t);
    Day& day = days[static_cast<long>(d.time_since_epoch().count())];
    if (day.slots.empty()) day.slots.assign(static_cast<std::size_t>(slotsPerDay), kNaN);
    return {day, static_cast<std::size_t>((t - d).count() / interval)};
  };
  auto addGap = [&](long line, LocalMinutes from, long count) {
    ++c.gapCount;
    c.missingIntervals += count;
    if (c.gaps.size() < kMaxListedEvents) c.gaps.push_back({line, localText(from), count, false});
  };

  std::optional<std::string> hourSkipped, hourRepeated;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    progress.at(i, readings.size());
    const Reading& r = readings[i];
    const LocalMinutes t = localStandard(i);
    if (t.time_since_epoch().count() % interval != 0) {
      refuse(path, r.line,
             "the interval starting " + localText(t) + " (local standard time) is not on the " +
                 std::to_string(interval) + "-minute grid");
    }
    if (i > 0) {
      const long long step = (timeline.instants[i] - timeline.instants[i - 1]).count();
      if (step < 0) {
        refuse(path, r.line,
               "time goes back from " + localText(localStandard(i - 1)) + " (line " +
                   std::to_string(readings[i - 1].line) + ") to " + localText(t) +
                   " (local standard time)" +
                   (!r.stamp.offsetMinutes && options.zone.empty()
                        ? "; clock time with daylight saving? then give the time zone"
                        : ""));
      }
      if (step > 0 && step % interval != 0) {
        refuse(path, r.line,
               "a step of " + std::to_string(step) + " minutes from line " +
                   std::to_string(readings[i - 1].line) + " is not a whole number of " +
                   std::to_string(interval) + "-minute intervals");
      }
      if (step > interval) {
        addGap(r.line, localStandard(i - 1) + Minutes{interval},
               static_cast<long>(step / interval - 1));
        if (step - interval == 60 && !hourSkipped)
          hourSkipped = localText(localStandard(i - 1) + Minutes{interval});
      }
      if (step == 0) {
        auto [day, slot] = slotOf(t);
        const double before = day.slots[slot];
        const bool same = (std::isnan(before) && !r.value) || (r.value && before == *r.value);
        ++c.duplicateCount;
        if (interval == 60 && !hourRepeated) hourRepeated = localText(t);
        if (!same) {
          ++c.conflictingDuplicates;
          day.conflict = true;
        }
        if (c.duplicates.size() < kMaxListedEvents) {
          c.duplicates.push_back({r.line, localText(t), 1, !same});
        }
        continue;
      }
    }
    auto [day, slot] = slotOf(t);
    if (r.value) {
      day.slots[slot] = *r.value;
    } else {
      addGap(r.line, t, 1);  // an empty value: a missing reading
    }
  }
  // Clock time read as standard time: the spring change leaves an hour out, the autumn change
  // repeats one (with shorter intervals time goes back there, which is refused above). The
  // table would then be an hour late all summer.
  if (hourSkipped && hourRepeated && !readings.front().stamp.offsetMinutes &&
      options.zone.empty()) {
    c.notes.push_back("an hour is missing at " + *hourSkipped + " and one repeated at " +
                      *hourRepeated +
                      ": are the stamps clock time with daylight saving? then give the time "
                      "zone, or the summer's hours are read an hour late");
  }
  c.first = localText(localStandard(0));
  c.last = localText(localStandard(readings.size() - 1));
  return days;
}

}  // namespace pvo::load::detail
