// Reading an EPW year hour by hour: the values of the fields used, missing values filled and
// counted, a leap year without its 29 February, and bad files refused with a named error.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/model/errors.h"
#include "support/temp_dir.h"

namespace {

using namespace pvo::hourly;
using pvo::testing::EpwSite;
using pvo::testing::EpwValues;
using pvo::testing::makeEpw;

/// A year whose values tell where they came from: GHI = 100 x month + hour, DNI = day,
/// DHI = hour, dry bulb = month, albedo 0.01 x month.
EpwValues tagged(int m, int d, int h) {
  EpwValues v;
  v.ghi = 100 * m + h;
  v.dni = d;
  v.dhi = h;
  v.dryBulbC = m;
  v.albedo = 0.01 * m;
  return v;
}

TEST(HourlyEpwTest, ReadsTheFieldsOfEveryHourInOrder) {
  const EpwYear y = parseEpwYear(makeEpw({}, tagged), "tagged.epw");
  ASSERT_EQ(y.hours.size(), 8760u);
  EXPECT_FALSE(y.leapDaySkipped);
  EXPECT_TRUE(y.notes.empty());
  EXPECT_DOUBLE_EQ(y.location.latitudeDeg, 40);
  EXPECT_DOUBLE_EQ(y.location.timeZoneH, -7);
  const EpwHour& h = y.hours[(31 + 28 + 4) * 24 + 13];  // March 5, hour 14
  EXPECT_EQ(h.month, 3);
  EXPECT_EQ(h.day, 5);
  EXPECT_EQ(h.hour, 14);
  EXPECT_DOUBLE_EQ(h.ghiWh, 314);
  EXPECT_DOUBLE_EQ(h.dniWh, 5);
  EXPECT_DOUBLE_EQ(h.dhiWh, 14);
  EXPECT_DOUBLE_EQ(h.dryBulbC, 3);
  EXPECT_DOUBLE_EQ(h.albedo, 0.03);
  EXPECT_EQ(y.hours.back().month, 12);
  EXPECT_EQ(y.hours.back().day, 31);
  EXPECT_EQ(y.hours.back().hour, 24);
}

TEST(HourlyEpwTest, LeapYearLeavesOutTheTwentyNinthOfFebruary) {
  const EpwYear y = parseEpwYear(makeEpw({}, tagged, true), "leap.epw");
  ASSERT_EQ(y.hours.size(), 8760u);
  EXPECT_TRUE(y.leapDaySkipped);
  const EpwHour& last = y.hours[59 * 24 - 1];
  const EpwHour& next = y.hours[59 * 24];
  EXPECT_EQ(last.month, 2);
  EXPECT_EQ(last.day, 28);
  EXPECT_EQ(last.hour, 24);
  EXPECT_EQ(next.month, 3);
  EXPECT_EQ(next.day, 1);
  EXPECT_EQ(next.hour, 1);
  for (const EpwHour& h : y.hours) EXPECT_FALSE(h.month == 2 && h.day == 29);
}

TEST(HourlyEpwTest, MissingValuesAreFilledAndCounted) {
  const auto fn = [](int m, int d, int h) {
    EpwValues v;
    v.dryBulbC = 10;
    v.albedo = m == 6 ? 0.3 : 0.2;
    if (m == 6 && d == 10 && h == 12) {
      // noon of June 10 at 40° N, on the standard meridian: DNI cos(theta_z) + DHI = GHI
      v.ghiText = "9999";
      v.dni = 800;
      v.dhi = 100;
    }
    if (m == 6 && d == 11 && h == 12) {
      v.ghi = 900;
      v.dni = 800;
      v.dhiText = "9999";
    }
    if (m == 6 && d == 12 && h == 12) {  // two of three missing: nothing to close with
      v.ghi = 900;
      v.dniText = "9999";
      v.dhiText = " ";
    }
    if (m == 4 && d == 2) {
      // hours 5..7 missing between 10 °C (hour 4) and 14 °C (hour 8)
      if (h >= 5 && h <= 7) v.dryBulbText = "99.9";
      if (h == 8) v.dryBulbC = 14;
    }
    if (m == 6 && d == 1) v.albedoText = "999";    // the month's other values are 0.3
    if (m == 6 && d == 2) v.albedoText = "0.000";  // what many files hold for no measurement
    if (m == 7) v.albedoText = "999";              // no valid value in July: 0.2
    return v;
  };
  const EpwYear y = parseEpwYear(makeEpw({}, fn), "gaps.epw");
  const auto at = [&](int m, int d, int h) -> const EpwHour& {
    static constexpr int kBefore[] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return y.hours[static_cast<std::size_t>((kBefore[m] + d - 1) * 24 + h - 1)];
  };
  // Closure with the hour's sun: at 40° N on June 10 (declination 23.0°) the noon sun is
  // about 17° from the zenith.
  EXPECT_NEAR(at(6, 10, 12).ghiWh, 100 + 800 * std::cos(17.0 * std::numbers::pi / 180), 8);
  EXPECT_NEAR(at(6, 11, 12).dhiWh, 900 - 800 * std::cos(17.0 * std::numbers::pi / 180), 8);
  EXPECT_EQ(at(6, 12, 12).dniWh, 0);
  EXPECT_EQ(at(6, 12, 12).dhiWh, 0);
  EXPECT_DOUBLE_EQ(at(4, 2, 5).dryBulbC, 11);
  EXPECT_DOUBLE_EQ(at(4, 2, 6).dryBulbC, 12);
  EXPECT_DOUBLE_EQ(at(4, 2, 7).dryBulbC, 13);
  EXPECT_NEAR(at(6, 1, 5).albedo, 0.3, 1e-12);
  EXPECT_NEAR(at(6, 2, 13).albedo, 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(at(7, 4, 5).albedo, 0.2);
  const std::vector<std::string> expected = {
      "1 missing global horizontal values filled from direct and diffuse",
      "1 missing diffuse horizontal values filled from global and direct",
      "2 missing irradiance values taken as 0",
      "3 missing dry-bulb temperatures interpolated between neighbouring hours",
      "792 missing albedo values filled with the month's mean"};
  EXPECT_EQ(y.notes, expected);
}

TEST(HourlyEpwTest, BadFilesAreRefusedWithTheFileLineAndCause) {
  const std::string good = makeEpw({}, tagged);
  const std::size_t firstHour = good.find("\n1999,1,1,1,") + 1;
  const std::size_t line100 = [&] {
    std::size_t p = 0;
    for (int i = 0; i < 99; ++i) p = good.find('\n', p) + 1;
    return p;
  }();
  struct Case {
    const char* what;
    std::string text;
    std::string cause;  // part of the message
  };
  const Case cases[] = {
      {"empty", "", "line 1: the file is empty"},
      {"not EPW", "hello\n", "line 1: not an EPW weather file"},
      {"header only", good.substr(0, firstHour), "ends before the hourly data"},
      {"cut short", good.substr(0, good.find('\n', good.size() / 2) + 1), "a full year has 8760"},
      {"a line too many", good + good.substr(firstHour, good.find('\n', firstHour) - firstHour + 1),
       "more hourly lines than one year holds"},
      {"a damaged number",
       good.substr(0, line100) + "1999,4,x" +
           good.substr(good.find(',', good.find(',', line100) + 1)),
       "line 100: day (field 3) 'x' is not a number"},
      {"hours out of order",
       good.substr(0, firstHour) + good.substr(good.find('\n', firstHour) + 1),
       "line 9: expected month 1, day 1, hour 1"},
      // Before, a year no int holds reached the sun as -2147483648 (a float-cast overflow),
      // and a year beyond the algorithm's range was taken as 2000 without a word.
      {"a year of 1e300", good.substr(0, line100) + "1e300" + good.substr(line100 + 4),
       "line 100: year '1e300' is outside -2000..6000"},
      {"a year of 99999", good.substr(0, line100) + "99999" + good.substr(line100 + 4),
       "line 100: year '99999' is outside -2000..6000"},
      {"a year with a fraction", good.substr(0, line100) + "1999.5" + good.substr(line100 + 4),
       "line 100: year '1999.5' is not a whole number"},
      {"a year whose ΔT is beyond the algorithm's",
       good.substr(0, line100) + "-1500" + good.substr(line100 + 4),
       "line 100: year '-1500' has a ΔT of"},
  };
  for (const Case& c : cases) {
    try {
      parseEpwYear(c.text, "site.epw");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const pvo::FileError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind("site.epw", 0), 0u) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.cause), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST(HourlyEpwTest, ReadsPlainAndCompressedFilesAlike) {
  pvo::testing::TempDir tmp{"pvo-hourly-epw"};
  const std::string text = makeEpw({}, tagged);
  const std::string plain = (tmp.path() / "site.epw").string();
  std::ofstream(plain, std::ios::binary) << text;
  const std::string command = "gzip -k " + plain;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const EpwYear a = readEpwYear(plain);
  const EpwYear b = readEpwYear(plain + ".gz");
  ASSERT_EQ(a.hours.size(), b.hours.size());
  EXPECT_EQ(a.hours[5000].ghiWh, b.hours[5000].ghiWh);
  EXPECT_EQ(b.path, plain + ".gz");
  EXPECT_THROW(readEpwYear((tmp.path() / "none.epw").string()), pvo::FileError);
}

}  // namespace
