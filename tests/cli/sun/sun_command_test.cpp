// pvorvano-cli sun, run as a user runs it: the report's worked example (Reda and Andreas 2004,
// NREL/TP-560-34302) to its printed digits, the two formats, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>

#include "core/hourly/epw_fixture.h"
#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_sim.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class SunCommandTest : public ::testing::Test {
 protected:
  /// The report's example: Golden, Colorado, 17 October 2003 12:30:30 at UTC-7, ΔT 67 s, and a
  /// plane of 30° slope turned 10° east of south.
  std::vector<std::string> example(const std::string& format) const {
    return {"sun",
            "--lat",
            "39.742476",
            "--lon",
            "-105.1786",
            "--time",
            "2003-10-17T12:30:30-07:00",
            "--elevation",
            "1830.14",
            "--pressure",
            "820",
            "--temperature",
            "11",
            "--delta-t",
            "67",
            "--slope",
            "30",
            "--azimuth",
            "-10",
            "--format",
            format};
  }
  TempDir tmp_{"pvo-sun"};
};

TEST_F(SunCommandTest, JsonAndTsvReproduceTheWorkedExample) {
  const auto run = runCli(example("json"), tmp_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  // The report prints zenith, azimuth and incidence to 5 decimals, δ to 5, H to 6, JD to 6.
  struct Case {
    const char* name;
    double expected, halfUnit;
  };
  const Case cases[] = {
      {"zenith", 50.11162, 5e-6},
      {"azimuth", 194.34024, 5e-6},
      {"incidence", 25.18700, 5e-6},
      {"declination", -9.31434, 5e-6},
      {"rightAscension", 202.22741, 5e-6},
      {"hourAngle", 11.105902, 5e-7},
      {"julianDay", 2452930.312847, 5e-7},
      {"radius", 0.9965422974, 5e-11},
      {"deltaT", 67, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(j.at(c.name).get<double>(), c.expected, c.halfUnit) << c.name;
  // The equation of time of that afternoon: apparent solar time runs 14.6 min ahead.
  EXPECT_NEAR(j.at("equationOfTime").get<double>(), 14.64, 0.01);

  const auto tsv = runCli(example("tsv"), tmp_.path());
  ASSERT_EQ(tsv.status, 0) << tsv.err;
  std::istringstream in(tsv.out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Quantity\tValue");
  std::map<std::string, std::string> rows;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    rows[line.substr(0, tab)] = line.substr(tab + 1);
  }
  // Six decimals whose first five are the report's.
  EXPECT_EQ(rows["zenith"].substr(0, 8), "50.11162") << rows["zenith"];
  EXPECT_EQ(rows["azimuth"].substr(0, 9), "194.34024") << rows["azimuth"];
  EXPECT_EQ(rows["incidence"].substr(0, 8), "25.18700") << rows["incidence"];
  EXPECT_EQ(rows["zenith"].size(), 9u);
}

TEST_F(SunCommandTest, TheZoneDecidesTheInstantAndNoPlaneNoIncidence) {
  // The same instant written in UT gives the same sun; without a plane there is no incidence.
  const auto local = runCli(
      {"sun", "--lat", "40", "--lon", "-105", "--time", "2003-06-21T12:00-07:00"}, tmp_.path());
  const auto ut = runCli({"sun", "--lat", "40", "--lon", "-105", "--time", "2003-06-21T19:00:00Z"},
                         tmp_.path());
  ASSERT_EQ(local.status, 0) << local.err;
  ASSERT_EQ(ut.status, 0) << ut.err;
  EXPECT_EQ(local.out, ut.out);
  const json j = json::parse(local.out);
  EXPECT_FALSE(j.contains("incidence"));
  // Near the June solstice at 40° N, noon of the zone's meridian: the sun is 16.6° from the
  // zenith (90 - 40 + 23.44 = 73.44° up); apparent solar time is mean solar time plus the
  // equation of time (-1.6 min), so the hour angle is that time at 15° an hour, a little
  // before transit, and the sun a little east of south (azimuth just under 180° from north).
  EXPECT_NEAR(j["zenith"].get<double>(), 40 - 23.44, 0.05);
  EXPECT_NEAR(j["equationOfTime"].get<double>(), -1.6, 0.2);
  EXPECT_NEAR(j["hourAngle"].get<double>(), j["equationOfTime"].get<double>() / 4, 0.01);
  EXPECT_LT(j["azimuth"].get<double>(), 180);
  EXPECT_GT(j["azimuth"].get<double>(), 177);
  EXPECT_NEAR(j["declination"].get<double>(), 23.44, 0.01);
}

TEST_F(SunCommandTest, UsageErrorsExitOneAndRefusedValuesTwo) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"sun", "--lat", "40", "--lon", "-105"}, 1, "--lat, --lon and --time are required"},
      {{"sun", "--epw", "x.epw"}, 1, "--epw needs --month"},
      {{"sun", "--epw", "x.epw", "--month", "3", "--lat", "40"},
       1,
       "--epw takes the site and the times from the file"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30Z", "--month", "3"},
       1,
       "--month goes with --epw"},
      {{"sun", "--epw", "x.epw", "--month", "13"}, 2, "--month 13 is outside 1..12"},
      {{"sun", "--epw", "none.epw", "--month", "3"}, 2, "none.epw"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30"}, 1, "no time zone"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-02-29T12:30Z"},
       1,
       "no such day in that month"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "noon"}, 1, "not a date and time"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30Z", "--slope", "30"},
       1,
       "--slope and --azimuth go together"},
      {{"sun", "--lat", "95", "--lon", "-105", "--time", "2003-10-17T12:30Z"},
       2,
       "--lat 95 is outside -90..90"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30Z", "--slope", "30",
        "--azimuth", "200"},
       2,
       "--azimuth 200 is outside -180..180"},
      // Before: negative fields, an exponent, a leap second and any five-digit year were read.
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T-1:30Z"},
       1,
       "--time 2003-10-17T-1:30Z: not a date and time"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:-5Z"},
       1,
       "--time 2003-10-17T12:-5Z: not a date and time"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30:1e1Z"},
       1,
       "--time 2003-10-17T12:30:1e1Z: the seconds are not SS"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30:60Z"},
       1,
       "--time 2003-10-17T12:30:60Z: seconds outside 00..59"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "6001-10-17T12:30Z", "--delta-t", "0"},
       1,
       "--time 6001-10-17T12:30Z: year 6001 outside -2000..6000"},
      // The algorithm's range of ΔT, given or for the date.
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "2003-10-17T12:30Z", "--delta-t",
        "8000.5"},
       2,
       "--delta-t 8000.5 is outside -8000..8000"},
      {{"sun", "--lat", "40", "--lon", "-105", "--time", "0100-06-21T12:00Z"},
       2,
       "--time 0100-06-21T12:00Z: ΔT for that date is"},
      // Before: the value was shown as the double it became ("--lon 180", "--lat 1e+99").
      {{"sun", "--lat", "40", "--lon", "180.0001", "--time", "2003-10-17T12:30Z"},
       2,
       "--lon 180.0001 is outside -180..180"},
      {{"sun", "--lat", "inf", "--lon", "-105", "--time", "2003-10-17T12:30Z"},
       2,
       "--lat inf is outside -90..90"},
  };
  for (const Case& c : cases) {
    const auto run = runCli(c.args, tmp_.path());
    EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.message;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(SunCommandTest, IsoDatesBeforeTheGregorianReformAreIsoDates) {
  // 1000-01-01 12:00 UT in the proleptic Gregorian calendar is JD 2086303.0 (the day count of
  // that calendar); the Julian-calendar reading gave JD 2086308.0. With a ΔT given, a year
  // far from ours is computed; the default ΔT of year 1000 is Espenak and Meeus' 1574 s.
  const auto given = runCli(
      {"sun", "--lat", "40", "--lon", "0", "--time", "1000-01-01T12:00Z", "--delta-t", "1574"},
      tmp_.path());
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(json::parse(given.out).at("julianDay").get<double>(), 2086303.0);
  const auto byDefault =
      runCli({"sun", "--lat", "40", "--lon", "0", "--time", "1000-01-01T12:00Z"}, tmp_.path());
  ASSERT_EQ(byDefault.status, 0) << byDefault.err;
  EXPECT_NEAR(json::parse(byDefault.out).at("deltaT").get<double>(), 1574, 1);
}

TEST_F(SunCommandTest, EpwMonthTableShowsTheSunWhateverTheRecordHolds) {
  // A year whose 10 March holds no irradiance at all: before, those hours were shown as "not
  // up", zenith 0, because the check computes the sun only around hours with irradiance.
  const pvo::testing::EpwSite site;
  auto average = pvo::testing::averageDayYear(site, 0.5);
  const std::string epw = (tmp_.path() / "dark.epw").string();
  std::ofstream(epw, std::ios::binary) << pvo::testing::makeEpw(site, [&](int m, int d, int h) {
    pvo::testing::EpwValues v = average(m, d, h);
    if (m == 3 && d == 10) v.ghi = v.dni = v.dhi = 0;
    return v;
  });
  const pvo::hourly::EpwYear year = pvo::hourly::readEpwYear(epw);
  const auto run = runCli({"sun", "--epw", epw, "--month", "3"}, tmp_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  ASSERT_EQ(j["shiftHours"], 0);
  const pvo::hourly::EpwSunSite sunSite = pvo::hourly::makeEpwSunSite(year.location);
  int up = 0;
  for (int h = 1; h <= 24; ++h) {
    const json& row = j["hours"][static_cast<std::size_t>(9 * 24 + h - 1)];
    pvo::hourly::EpwSunCursor cursor;
    const pvo::hourly::EpwHourSun s = pvo::hourly::epwHourSun(sunSite, cursor, 1999, 3, 10, h, 0);
    ASSERT_EQ(row["day"], 10);
    ASSERT_EQ(row["up"].get<bool>(), s.sun.up) << h;
    if (!s.sun.up) continue;
    ++up;
    EXPECT_NEAR(row["zenith"].get<double>(), s.sun.zenithRad / (std::numbers::pi / 180), 1e-9);
    EXPECT_EQ(row["sunlitFraction"].get<double>(), s.sun.sunlitFraction) << h;
  }
  EXPECT_GE(up, 12);
}

TEST_F(SunCommandTest, EpwMonthTableIsTheSunOfTheHourlyCheck) {
  // A synthetic year (1999, 40° N, 105° W, UTC-7) with March stamped an hour late: the table
  // gives March's hours with the shifted sun the check uses, value for value.
  const pvo::testing::EpwSite site;
  std::array<int, 13> shifted{};
  shifted[3] = 1;
  const std::string epw = (tmp_.path() / "year.epw").string();
  std::ofstream(epw, std::ios::binary)
      << pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5, shifted));
  const pvo::hourly::EpwYear year = pvo::hourly::readEpwYear(epw);
  const pvo::hourly::YearSun sun = pvo::hourly::yearSun(year);
  const auto run = runCli({"sun", "--epw", epw, "--month", "3"}, tmp_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  EXPECT_EQ(j["month"], 3);
  EXPECT_EQ(j["shiftHours"], 1);
  ASSERT_EQ(j["hours"].size(), 31u * 24u);
  const std::size_t march = (31 + 28) * 24;
  int up = 0;
  for (std::size_t k = 0; k < 31 * 24; ++k) {
    const json& row = j["hours"][k];
    const pvo::hourly::EpwHourSun& s = sun.byShift[2][march + k];
    EXPECT_EQ(row["year"], 1999);
    EXPECT_EQ(row["day"], static_cast<int>(k / 24 + 1));
    EXPECT_EQ(row["hour"], static_cast<int>(k % 24 + 1));
    ASSERT_EQ(row["up"].get<bool>(), s.sun.up) << k;
    if (!s.sun.up) continue;
    ++up;
    EXPECT_EQ(row["zenith"].get<double>(), s.sun.zenithRad / (std::numbers::pi / 180)) << k;
    EXPECT_EQ(row["sunlitFraction"].get<double>(), s.sun.sunlitFraction) << k;
    EXPECT_EQ(row["extraterrestrialNormal"].get<double>(), s.extraterrestrialNormalW) << k;
  }
  EXPECT_GT(up, 31 * 11);  // about twelve hours of daylight at the equinox

  const auto tsv = runCli({"sun", "--epw", epw, "--month", "3", "--format", "tsv"}, tmp_.path());
  ASSERT_EQ(tsv.status, 0) << tsv.err;
  EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 1 + 31 * 24 + 1);
  EXPECT_NE(tsv.out.find("# time stamps shifted by +1 h\n"), std::string::npos);
}

}  // namespace
