// The sun of the EPW hours: against the extraterrestrial fields of every shipped TMY3 year (the
// ratio ETRH / ETRN of an hour is that hour's mean cos(theta_z), computed by the data set's
// producer for the record's own date, place and hour), the record's year, and the daily nodes
// moved a day at a time.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/hourly/epw_fixture.h"
#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_sim.h"
#include "core/hourly/solar_position.h"
#include "core/weather/epw_import.h"

namespace {

using namespace pvo::hourly;

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    out.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

double toNumber(std::string_view s) {
  double v = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

/// Monthly mean of ETRH / ETRN - (mean cos theta_z over the hour) at the midday stamps 11..14,
/// [1..12]; the hour's mean from ten instants of the simulation's sun across it.
std::array<double, 13> middayResiduals(const std::string& path) {
  const std::string text = pvo::weather::readPossiblyCompressedFile(path);
  const pvo::weather::EpwLocation location = pvo::weather::parseEpw(text, path).location;
  const EpwSunSite site = makeEpwSunSite(location);
  EpwSunCursor cursor;
  std::array<double, 13> sum{};
  std::array<int, 13> count{};
  std::size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (++lineNo <= 8) continue;
    const auto f = fields(line);
    if (f.size() < 12) continue;
    const int year = static_cast<int>(toNumber(f[0])), month = static_cast<int>(toNumber(f[1])),
              day = static_cast<int>(toNumber(f[2])), hour = static_cast<int>(toNumber(f[3]));
    const double etrh = toNumber(f[10]), etrn = toNumber(f[11]);
    if (hour < 11 || hour > 14 || etrn <= 0 || etrh <= 0 || etrn >= 9999) continue;
    double meanCos = 0;
    for (int k = 0; k < 10; ++k) {
      const HourSun s = epwHourSun(site, cursor, year, month, day, hour, (k + 0.5) / 10 - 0.5).sun;
      meanCos += s.up ? s.cosZenith / 10 : 0.0;
    }
    sum[static_cast<std::size_t>(month)] += etrh / etrn - meanCos;
    ++count[static_cast<std::size_t>(month)];
  }
  std::array<double, 13> mean{};
  for (std::size_t m = 1; m <= 12; ++m) mean[m] = count[m] > 0 ? sum[m] / count[m] : 0.0;
  return mean;
}

TEST(EpwSunTest, ExtraterrestrialFieldsOfEveryShippedTmy3YearAgreeAtMidday) {
  // The data set computed its extraterrestrial fields with an accurate, refracted sun for each
  // record's date: the monthly mean residual of the hour's mean cos(theta_z) stays within 0.001
  // in every month (the same sun without refraction leaves 0.0025 at Anchorage in December and
  // fails five months at two sites). One month is listed
  // apart: at Anchorage Merrill Field in December the midday sun is 4-5° high, where the data
  // producer's refraction formula and eq. 42 differ by a few hundredths of a degree; it gives
  // 0.00104 and is held to 0.0015.
  const auto bound = [](const std::string& name, std::size_t month) {
    return name.rfind("USA_AK_Anchorage-Merrill.Field.702735_TMY3", 0) == 0 && month == 12 ? 0.0015
                                                                                           : 0.001;
  };
  int files = 0;
  double worst = 0;
  std::string worstWhere;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PVORVANO_SOURCE_DIR) + "/data/epw")) {
    const std::string name = entry.path().filename().string();
    if (name.find("_TMY3.epw") == std::string::npos) continue;
    ++files;
    const auto residual = middayResiduals(entry.path().string());
    for (std::size_t m = 1; m <= 12; ++m) {
      EXPECT_LE(std::abs(residual[m]), bound(name, m)) << name << " month " << m;
      if (std::abs(residual[m]) > worst) {
        worst = std::abs(residual[m]);
        worstWhere = name + " month " + std::to_string(m);
      }
    }
  }
  EXPECT_GT(files, 200);
  RecordProperty("worst", worstWhere + ": " + std::to_string(worst));
}

TEST(EpwSunTest, TheRecordsYearPlacesTheSun) {
  // The same calendar hour a year apart: the sun's yearly path is a quarter of a day on each
  // year after a leap year, some 0.1° in declination near the equinox; the year's own sun
  // matches the full algorithm at the hour's middle to the interpolation's 1e-5°.
  pvo::weather::EpwLocation loc;
  loc.latitudeDeg = 39.83;
  loc.longitudeDeg = -104.65;
  loc.timeZoneH = -7;
  loc.elevationM = 1650;
  const EpwSunSite site = makeEpwSunSite(loc);
  EpwSunCursor cursor;
  const HourSun a = epwHourSun(site, cursor, 1995, 3, 21, 13, 0).sun;
  const HourSun b = epwHourSun(site, cursor, 1998, 3, 21, 13, 0).sun;
  EXPECT_GT(std::abs(a.zenithRad - b.zenithRad) * 180 / std::numbers::pi, 0.05);
  SpaSite spa = site.site;
  const SolarPosition full =
      solarPosition(julianDay(1998, 3, 21 + (12.5 + 7) / 24), defaultDeltaT(1998 + 2.5 / 12), spa);
  EXPECT_NEAR(b.zenithRad * 180 / std::numbers::pi, full.zenithDeg, 3e-5);
  EXPECT_NEAR(b.azimuthRad * 180 / std::numbers::pi, full.azimuthDeg - 180, 3e-5);
}

TEST(EpwSunTest, NodesMovedADayAtATimeAreTheNodesOfThatDay) {
  SunDayNodes moved = sunDayNodes(julianDay(2003, 12, 29), 64);
  for (int k = 0; k < 5; ++k) moved = nextDayNodes(moved);  // across the new year
  const SunDayNodes fresh = sunDayNodes(julianDay(2004, 1, 3), 64);
  EXPECT_EQ(moved.julianDayAt0, fresh.julianDayAt0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(moved.rightAscensionDeg[k], fresh.rightAscensionDeg[k]) << k;
    EXPECT_EQ(moved.declinationDeg[k], fresh.declinationDeg[k]) << k;
    EXPECT_EQ(moved.radiusAu[k], fresh.radiusAu[k]) << k;
    EXPECT_EQ(moved.nutationInRightAscensionDeg[k], fresh.nutationInRightAscensionDeg[k]) << k;
  }
}

TEST(EpwSunTest, TheYearsShiftedSunsAreTheSunsOfTheShiftedStamps) {
  // The year's sun takes a shifted stamp's sun from the neighbouring record where it can: every
  // lit hour's -1 h and +1 h sun must still be that of its own date moved by the hour, across
  // midnights, month ends, the year's ends and the splice of two years, here July 1999 after
  // June 2003 at 75° N, where the sun is up at that midnight.
  pvo::testing::EpwSite site;
  site.latitudeDeg = 75;
  site.longitudeDeg = 15;
  site.timeZoneH = 1;
  std::string text = pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5));
  for (std::size_t at = text.find("\n1999,"); at != std::string::npos;
       at = text.find("\n1999,", at + 1)) {
    const int month = std::stoi(text.substr(at + 6, 2));
    if (month <= 6) text.replace(at + 1, 4, "2003");
  }
  const EpwYear year = parseEpwYear(text, "spliced.epw");
  ASSERT_EQ(year.hours[0].year, 2003);
  ASSERT_EQ(year.hours[181 * 24 - 1].year, 2003);
  ASSERT_EQ(year.hours[181 * 24].year, 1999);
  ASSERT_GT(year.hours[181 * 24].ghiWh, 0);  // the splice is in daylight
  const YearSun sun = yearSun(year);
  const EpwSunSite sunSite = makeEpwSunSite(year.location);
  EpwSunCursor cursor;
  int compared = 0;
  for (std::size_t i = 0; i < year.hours.size(); ++i) {
    const EpwHour& h = year.hours[i];
    if (h.ghiWh <= 0) continue;
    for (const int shift : {-1, 0, 1}) {
      const EpwHourSun direct = epwHourSun(sunSite, cursor, h.year, h.month, h.day, h.hour, shift);
      const EpwHourSun& kept = sun.byShift[static_cast<std::size_t>(shift + 1)][i];
      ASSERT_EQ(kept.sun.up, direct.sun.up) << i << " " << shift;
      // Across a month's end the neighbour's ΔT is the next month's: 1e-8 rad apart.
      EXPECT_NEAR(kept.sun.zenithRad, direct.sun.zenithRad, 1e-7) << i << " " << shift;
      EXPECT_NEAR(kept.sun.azimuthRad, direct.sun.azimuthRad, 1e-7) << i << " " << shift;
      EXPECT_NEAR(kept.sun.sunlitFraction, direct.sun.sunlitFraction, 1e-6) << i << " " << shift;
      ++compared;
    }
  }
  EXPECT_GT(compared, 3 * 4000);
}

}  // namespace
