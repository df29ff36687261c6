#include "core/load/measured_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "core/load/series_detail.h"

namespace pvo::load {

using namespace detail;

namespace {

/// Days of the months of the calculation's year (no leap year): the weight of a month's hours.
constexpr std::array<int, 13> kDaysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Neumaier's compensated summation: the sum of a month's days (up to a few hundred values)
/// carries no rounding error of its own worth mentioning, so that a month of equal readings
/// averages to that reading exactly.
class CompensatedSum {
 public:
  void add(double x) {
    const double t = sum_ + x;
    compensation_ += std::abs(sum_) >= std::abs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
  }
  double value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0;
  double compensation_ = 0;
};

}  // namespace

std::string offsetText(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return buf;
}

std::string unitName(ValueUnit unit) {
  return unit == ValueUnit::KW ? "kW" : "kWh";
}

namespace {

MeasuredLoad importSeries(std::string_view text, const std::string& path,
                          const ImportOptions& options, Progress progress) {
  progress.step(20, 60);
  ParsedSeries parsed = parseRows(text, path, options, progress);
  if (parsed.readings.empty()) refuse(path, "no readings");

  progress.step(60, 75);
  Timeline timeline = resolveTimes(parsed.readings, path, options, progress);
  MeasuredLoad result;
  Coverage& c = result.coverage;
  progress.step(75, 95);
  const std::map<long, Day> days = coverDays(parsed, timeline, path, options, c, progress);
  progress.step(95, 100);
  const int interval = c.intervalMinutes;

  // The used days, by calendar month, as hourly mean power [W].
  std::array<std::vector<std::array<double, 25>>, 13> monthDays;
  std::set<int> years;
  const int perHour = 60 / interval;
  for (const auto& [dayNumber, day] : days) {
    const date::year_month_day ymd{date::local_days{date::days{dayNumber}}};
    const auto m = static_cast<std::size_t>(static_cast<unsigned>(ymd.month()));
    const bool complete = !day.conflict && std::none_of(day.slots.begin(), day.slots.end(),
                                                        [](double v) { return std::isnan(v); });
    if (!complete) {
      ++c.daysLeftOut[m];
      continue;
    }
    std::array<double, 25> power{};
    for (int h = 1; h <= 24; ++h) {
      CompensatedSum sum;
      for (int k = 0; k < perHour; ++k) {
        sum.add(day.slots[static_cast<std::size_t>((h - 1) * perHour + k)]);
      }
      // kWh: the hour's energy in Wh is its mean power in W; kW: the mean of the readings.
      power[static_cast<std::size_t>(h)] =
          parsed.units == ValueUnit::KWh ? sum.value() : sum.value() / perHour;
    }
    monthDays[m].push_back(power);
    result.days.push_back({static_cast<int>(ymd.year()), static_cast<int>(m),
                           static_cast<int>(static_cast<unsigned>(ymd.day())), power});
    ++c.daysUsed[m];
    years.insert(static_cast<int>(ymd.year()));
  }
  c.years = static_cast<int>(years.size());

  std::string short_;
  for (int m = 1; m <= 12; ++m) {
    if (c.daysUsed[static_cast<std::size_t>(m)] < kMinDaysPerMonth) {
      if (!short_.empty()) short_ += ", ";
      short_ += date::format("%b", date::month{static_cast<unsigned>(m)}) + " " +
                std::to_string(c.daysUsed[static_cast<std::size_t>(m)]);
    }
  }
  if (!short_.empty()) {
    refuse(path, "fewer than " + std::to_string(kMinDaysPerMonth) +
                     " complete days in a month (days used: " + short_ +
                     "); a year or more of readings is needed");
  }

  double spreadSum = 0, meanSum = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& list = monthDays[m];
    const double n = static_cast<double>(list.size());
    double monthSpread = 0, monthMean = 0;
    for (std::size_t h = 1; h <= 24; ++h) {
      CompensatedSum sum;
      for (const auto& p : list) sum.add(p[h]);
      const double mean = sum.value() / n;
      CompensatedSum squares;
      for (const auto& p : list) squares.add((p[h] - mean) * (p[h] - mean));
      const double spread = std::sqrt(squares.value() / n);
      result.table[m][h] = mean;
      monthSpread += spread;
      monthMean += mean;
    }
    result.monthlySigmaPercent[m] = monthMean > 0 ? 100 * monthSpread / monthMean : 0;
    spreadSum += kDaysInMonth[m] * monthSpread;
    meanSum += kDaysInMonth[m] * monthMean;
  }
  if (!(meanSum > 0)) refuse(path, "the readings are all zero: no consumption to describe");
  result.sigmaPercent = 100 * spreadSum / meanSum;
  progress.step(100, 100);
  return result;
}

}  // namespace

MeasuredLoad importLoadSeries(std::string_view text, const std::string& path,
                              const ImportOptions& options, const ReadProgress* progress) {
  try {
    return importSeries(text, path, options, Progress(progress));
  } catch (const std::bad_alloc&) {
    refuse(path, "not enough memory to read the series");
  }
}

std::vector<double> loadForCalendarYear(const MeasuredLoad& load, int* daysFromTable) {
  // Sums and counts by month and day of the month.
  std::array<std::array<std::array<double, 25>, 32>, 13> sums{};
  std::array<std::array<int, 32>, 13> counts{};
  for (const MeasuredDay& d : load.days) {
    const auto m = static_cast<std::size_t>(d.month);
    const auto dd = static_cast<std::size_t>(d.day);
    for (std::size_t h = 1; h <= 24; ++h) sums[m][dd][h] += d.powerW[h];
    ++counts[m][dd];
  }
  std::vector<double> hours;
  hours.reserve(8760);
  int fromTable = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    for (std::size_t dd = 1; dd <= static_cast<std::size_t>(kDaysInMonth[m]); ++dd) {
      const int n = counts[m][dd];
      if (n == 0) ++fromTable;
      for (std::size_t h = 1; h <= 24; ++h) {
        hours.push_back(n > 0 ? sums[m][dd][h] / n : load.table[m][h]);
      }
    }
  }
  if (daysFromTable != nullptr) *daysFromTable = fromTable;
  return hours;
}

MeasuredLoad importLoadSeriesFile(const std::filesystem::path& path, const ImportOptions& options,
                                  const ReadProgress* progress) {
  const std::string name = path.string();
  const auto cannot = [&](const std::string& verb, const std::string& cause) {
    return FileError(name, "Cannot " + verb + " " + name + ": " + cause);
  };
  // What the name is, before it is opened: opening a pipe for reading waits for its writer, and
  // a device or a pipe may never end.
  const std::string tooLarge =
      "larger than " + std::to_string(kMaxSeriesBytes >> 20) +
      " MB, the most a series is read from (about ten years of 5-minute readings)";
  const auto notAFile = [&](const struct stat& info) -> std::optional<std::string> {
    if (S_ISDIR(info.st_mode)) return "it is a directory, not a file";
    if (!S_ISREG(info.st_mode)) return "not a regular file (a device, a pipe or a socket)";
    if (static_cast<unsigned long long>(info.st_size) > kMaxSeriesBytes) return tooLarge;
    return std::nullopt;
  };
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) throw cannot("open", std::strerror(errno));
  if (const auto cause = notAFile(info)) throw cannot("open", *cause);
  // Without waiting, should the name have become a pipe since; then the open file is checked.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw cannot("open", std::strerror(errno));
  std::string text;
  try {
    if (::fstat(fd, &info) != 0) throw cannot("read", std::strerror(errno));
    if (const auto cause = notAFile(info)) throw cannot("open", *cause);
    Progress read(progress);
    read.step(0, 20);
    const auto size = static_cast<std::size_t>(info.st_size);
    text.reserve(size);
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw cannot("read", std::strerror(errno));
      if (n == 0) break;
      // A file that grows while it is read is held to the bound all the same.
      if (text.size() + static_cast<std::size_t>(n) > kMaxSeriesBytes) {
        throw cannot("open", tooLarge);
      }
      text.append(buffer.data(), static_cast<std::size_t>(n));
      read.at(0, 1, true);
      if (progress != nullptr && progress->report) {
        progress->report(static_cast<int>(20.0 * static_cast<double>(text.size()) /
                                          static_cast<double>(std::max<std::size_t>(size, 1))));
      }
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return importLoadSeries(text, name, options, progress);
}

}  // namespace pvo::load
