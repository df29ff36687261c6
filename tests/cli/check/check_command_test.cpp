// pvorvano-cli check, run as a user runs it, against the hourly check run in this process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/params/param_file.h"
#include "core/weather/epw_import.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using pvo::hourly::Energy;
using pvo::model::ProgramState;
using pvo::testing::runCli;
using pvo::testing::TempDir;

// Each test starts from the same pair of files in a fresh temporary directory: a location file
// written from a test state, and an EPW year built from the test site. The location's monthly
// weather is set from that same EPW, so the check's two sides start from the same weather.
class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state starts from the calc fixture's state, and the EPW from the hourly fixture's site
    // at its defaults.
    ProgramState s = pvo::testing::makeState(1, 1);
    s.WType[2] = 0;
    epw_ = (dir_ / "site.epw").string();
    const pvo::testing::EpwSite site;
    const std::string text = pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5));
    // The EPW is written in binary mode so the text reaches disk byte for byte, with no newline
    // translation.
    std::ofstream(epw_, std::ios::binary) << text;
    // The location holds the EPW year's own monthly means (in SI, as the state), so that the
    // two sides of the check start from the same weather.
    const pvo::model::DataRec means = pvo::weather::parseEpw(text, epw_).record;
    for (std::size_t m = 1; m <= 12; ++m) {
      // The parsed EPW record holds English units, so it is converted before it goes into the
      // state: temperatures go from °F to °C, for example (50 − 32) / 1.8 = 10 °C, and radiation
      // is divided by 0.088.
      s.CurrentDataRec.H9[m] = pvo::model::Real48::fromDouble(means.H9[m].toDouble() / 0.088);
      s.CurrentDataRec.T9[m] = pvo::model::Real48::fromDouble((means.T9[m].toDouble() - 32) / 1.8);
    }
    file_ = (dir_ / "site.PVO").string();
    // The location file is written only after its monthly means are set, so the file that every
    // test hands to the command already holds the EPW's weather.
    pvo::params::WriteParamFile(s, file_);
  }

  /// The check run in this process on the file opened as the command opens it.
  pvo::hourly::HourlyCheck inProcess() const {
    ProgramState s;
    // Opens the file the way the command does. ArrayType is set before SetupInputSlots so the
    // slots are built for that array, and only then does the check run on the EPW's hours.
    pvo::params::ReadParamFile(s, file_);
    s.ArrayType = 1;
    pvo::input::SetupInputSlots(s);
    return pvo::hourly::RunHourlyCheck(s, pvo::hourly::readEpwYear(epw_));
  }

  // Exact equality, not a tolerance: the JSON must carry the very doubles that the in-process
  // check computes. `where` names the sky, side and month in any failure message.
  static void expectEnergy(const json& j, const Energy& e, const std::string& where) {
    EXPECT_EQ(j.at("Solar").get<double>(), e.solarKWh) << where;
    EXPECT_EQ(j.at("Array").get<double>(), e.arrayKWh) << where;
    EXPECT_EQ(j.at("Direct").get<double>(), e.directKWh) << where;
    EXPECT_EQ(j.at("Sell").get<double>(), e.sellKWh) << where;
    EXPECT_EQ(j.at("Buy").get<double>(), e.buyKWh) << where;
  }

  TempDir tmp_{"pvo-check"};
  // `dir_` is a reference to `tmp_`'s path, so `tmp_` must be declared first; members are
  // initialised in declaration order.
  const std::filesystem::path& dir_ = tmp_.path();
  std::string file_;
  std::string epw_;
};

TEST_F(CheckCommandTest, JsonGivesTheSameNumbersAsTheCheckInProcess) {
  const auto check = inProcess();
  // Each sky model gets its own run of the command. The JSON's "sky" field and its error bars must
  // match the in-process results for that model.
  for (const std::string sky : {"isotropic", "perez"}) {
    const auto run = runCli({"check", file_, "--epw", epw_, "--sky", sky}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    // The in-process check holds one hourly series for each sky model but only one "method"
    // series; the test picks the series that matches this run.
    const auto& hourly = sky == "perez" ? check.perez : check.isotropic;
    ASSERT_EQ(j.at("months").size(), 12u);
    for (std::size_t m = 1; m <= 12; ++m) {
      // JSON months are zero-based, while the check's arrays are one-based with index 0 holding
      // the year. So month m is read from months[m - 1] and compared with method[m].
      expectEnergy(j["months"][m - 1]["method"], check.method[m],
                   sky + " method " + std::to_string(m));
      expectEnergy(j["months"][m - 1]["hourly"], hourly[m], sky + " hourly " + std::to_string(m));
    }
    expectEnergy(j["year"]["method"], check.method[0], sky + " method year");
    expectEnergy(j["year"]["hourly"], hourly[0], sky + " hourly year");
    EXPECT_EQ(j["sky"], sky);
    EXPECT_EQ(j["errorBar"]["line"], (sky == "perez" ? check.perezBar : check.isotropicBar).line);
    EXPECT_EQ(j["sellErrorBar"]["line"],
              (sky == "perez" ? check.perezSellBar : check.isotropicSellBar).line);
    EXPECT_EQ(j["buyErrorBar"]["line"],
              (sky == "perez" ? check.perezBuyBar : check.isotropicBuyBar).line);
    EXPECT_EQ(j["errorBar"]["quantity"], "array output");
    EXPECT_EQ(j["sellErrorBar"]["quantity"], "sold energy");
    EXPECT_EQ(j["buyErrorBar"]["quantity"], "bought energy");
    EXPECT_EQ(j["errorBar"]["methodAlone"], true);
    // The location's weather comes from this same EPW, so no month is flagged, the error bars are
    // the method's alone, and no warning is given.
    EXPECT_TRUE(j["weatherMonths"].empty());
    EXPECT_EQ(j["shift"]["note"], "");
    EXPECT_EQ(j["shift"]["hours"].size(), 12u);
    EXPECT_TRUE(j["warnings"].empty());
  }
}

TEST_F(CheckCommandTest, TsvHasAHeadingTwelveMonthsTheYearAndTheErrorBar) {
  const auto run = runCli({"check", file_, "--epw", epw_, "--format", "tsv"}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream in(run.out);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // Fifteen lines at least: the heading, twelve months and the year. Once the year line has been
  // checked, two more lines are required for the three error-bar comments.
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[0].rfind("Month\tSolar method\tSolar hourly\tArray method", 0), 0u);
  EXPECT_EQ(lines[1].rfind("1\t", 0), 0u);
  EXPECT_EQ(lines[13].rfind("Year\t", 0), 0u);
  // Ten tabs give eleven columns: the label plus method and hourly values for five quantities.
  EXPECT_EQ(std::count(lines[13].begin(), lines[13].end(), '\t'), 10);
  ASSERT_GE(lines.size(), 17u);
  const auto check = inProcess();
  // Without --sky, the TSV comments name the isotropic sky, so the check's isotropic bars are the
  // ones expected.
  EXPECT_EQ(lines[14], "# isotropic sky, " + check.isotropicBar.line);
  EXPECT_EQ(lines[15], "# isotropic sky, " + check.isotropicSellBar.line);
  EXPECT_EQ(lines[16], "# isotropic sky, " + check.isotropicBuyBar.line);
  EXPECT_EQ(lines[15].rfind("# isotropic sky, sold energy: monthly method within ", 0), 0u);
}

// A location whose weather data is not the EPW year's: the check says so in its warnings,
// names the months and marks the error bars as not the method's alone.
TEST_F(CheckCommandTest, WeatherDataThatDiffersFromTheEpwIsNamedInTheJson) {
  ProgramState s;
  pvo::params::ReadParamFile(s, file_);
  // February is made 3 °C warmer and November's radiation is cut by 20 % (a factor of 0.8). These
  // are the two months and the figures that the warning must quote.
  s.CurrentDataRec.T9[2] = pvo::model::Real48::fromDouble(s.CurrentDataRec.T9[2].toDouble() + 3);
  s.CurrentDataRec.H9[11] =
      pvo::model::Real48::fromDouble(s.CurrentDataRec.H9[11].toDouble() * 0.8);
  const std::string edited = (dir_ / "edited.PVO").string();
  pvo::params::WriteParamFile(s, edited);
  const auto run = runCli({"check", edited, "--epw", epw_}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  // Only the two edited months are listed; every other month still matches the EPW.
  EXPECT_EQ(j["weatherMonths"], json::array({2, 11}));
  ASSERT_EQ(j["warnings"].size(), 1u);
  const std::string warning = j["warnings"][0];
  EXPECT_NE(warning.find("in Feb (temperature +3.0 °C), Nov (radiation -20.0 %)"),
            std::string::npos)
      << warning;
  for (const char* bar : {"errorBar", "sellErrorBar", "buyErrorBar"}) {
    SCOPED_TRACE(bar);
    EXPECT_EQ(j[bar]["methodAlone"], false);
    const std::string line = j[bar]["line"];
    EXPECT_NE(line.find("; not the method's alone: the weather data differs in Feb, Nov"),
              std::string::npos)
        << line;
  }
}

// A record with impossible weather (a file written elsewhere can hold one) is refused by every
// command that calculates, with the weather editor's message, instead of giving zeros.
TEST_F(CheckCommandTest, ImpossibleWeatherIsRefusedWithTheEditorsMessage) {
  ProgramState s;
  pvo::params::ReadParamFile(s, file_);
  // 20000 °C lies outside the limits that the message quotes, −90.0 to 60.0 °C.
  s.CurrentDataRec.T9[4] = pvo::model::Real48::fromDouble(20000);
  const std::string bad = (dir_ / "hot.PVO").string();
  pvo::params::WriteParamFile(s, bad);
  const std::string message =
      "has no valid \"Temp.\" for April (20000.0 °C); it must lie between -90.0 and "
      "60.0 °C.";
  // The study and optimize commands take a row number. That number is found from the input window
  // built the same way the commands open the file, by matching the label "Array slope"; rows are
  // counted from 1.
  ProgramState opened = s;
  opened.ArrayType = 1;
  pvo::input::SetupInputSlots(opened);
  const auto window = pvo::input::BuildInputWindow(opened, 1);
  std::string slope;
  for (int r = 1; r <= window.rowCount(); ++r)
    if (window.row(r).Label.rfind("Array slope", 0) == 0) slope = std::to_string(r);
  // If no row matched, `slope` stays empty and the command lists below would be meaningless.
  ASSERT_NE(slope, "");
  const std::vector<std::vector<std::string>> commands = {
      {"calc", bad},
      {"check", bad, "--epw", epw_},
      {"study", bad, "--row", slope, "--low", "10", "--high", "50", "--result", "efficiency"},
      {"optimize", bad, "--vary", slope + ":10:50", "--maximize", "efficiency"},
      {"monthly", bad, "--vars", "solar"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const auto run = runCli(args, dir_);
    // Each calculating command must refuse the file in the same way: status 2, nothing on stdout,
    // and the editor's message on exactly one line of stderr.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(CheckCommandTest, BadWeatherFileEndsWithOneLineAndStatusTwo) {
  const std::string bad = (dir_ / "bad.epw").string();
  std::ofstream(bad) << "LOCATION,X,-,USA,TMY3,1,40,-105,-7,1600\n";
  const auto run = runCli({"check", file_, "--epw", bad}, dir_);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(bad + ": line 2: the file ends before the hourly data"), std::string::npos)
      << run.err;

  const auto missing = runCli({"check", file_, "--epw", (dir_ / "none.epw").string()}, dir_);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.epw"), std::string::npos) << missing.err;

  // Without any weather option the run ends with status 1, not the status 2 given for a weather
  // file that cannot be read.
  const auto noEpw = runCli({"check", file_}, dir_);
  EXPECT_EQ(noEpw.status, 1);
}

TEST_F(CheckCommandTest, WeatherFileForAnotherLatitudeWarns) {
  const std::string far = (dir_ / "far.epw").string();
  pvo::testing::EpwSite site;
  // Only the latitude changes. Because the sky geometry changes with it, the EPW's weather also
  // stops matching the location's, which gives the second warning.
  site.latitudeDeg = 47;
  std::ofstream(far, std::ios::binary)
      << pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5));
  const auto run = runCli({"check", file_, "--epw", far}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  // The latitude first; the EPW's weather is also another than the location's.
  ASSERT_EQ(j["warnings"].size(), 2u);
  EXPECT_NE(j["warnings"][0].get<std::string>().find("latitude (47.00°)"), std::string::npos);
  EXPECT_NE(j["warnings"][1].get<std::string>().find("weather data differs"), std::string::npos);
}

// A warning that quotes the weather file's name: a name that is not UTF-8 (Latin-1 "é") is
// escaped, so that the JSON can be written at all and the TSV comment stays printable.
TEST_F(CheckCommandTest, WarningsQuoteAFileNameThatIsNotUtf8Printably) {
  // The byte 0xE9 on its own is not valid UTF-8, so the file name cannot go into JSON unescaped.
  const std::string name = (dir_ / "caf\xe9.epw").string();
  const pvo::testing::EpwSite site;
  const pvo::testing::EpwHourFn year = pvo::testing::averageDayYear(site, 0.5);
  std::ofstream(name, std::ios::binary) << pvo::testing::makeEpw(site, [&](int m, int d, int h) {
    pvo::testing::EpwValues v = year(m, d, h);
    // An albedo of 999 marks a missing value. The reader fills it in and warns, and that warning
    // quotes the file name.
    if (m == 3 && d == 1) v.albedoText = "999";  // missing: filled, and said so
    return v;
  });
  const auto run = runCli({"check", file_, "--epw", name}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  ASSERT_EQ(j["warnings"].size(), 1u);
  EXPECT_NE(j["warnings"][0].get<std::string>().find("caf\\xE9.epw: "), std::string::npos)
      << j["warnings"][0];

  const auto tsv = runCli({"check", file_, "--epw", name, "--format", "tsv"}, dir_);
  ASSERT_EQ(tsv.status, 0) << tsv.err;
  // The raw byte must not appear anywhere in the TSV output; only its escaped form "\xE9" may.
  EXPECT_EQ(tsv.out.find('\xe9'), std::string::npos);
  EXPECT_NE(tsv.out.find("caf\\xE9.epw: "), std::string::npos) << tsv.out;
}

TEST_F(CheckCommandTest, MeasuredLoadAndEveryHourOut) {
  // A year of hourly readings: 400 W at night, 1500 W from 17 to 22 h.
  const std::string series = (dir_ / "series.csv").string();
  {
    std::ofstream out(series);
    out << "timestamp,power (kW)\n";
    // The year has 365 days, so it covers 8760 hours, the row count expected in the hourly output.
    const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= days[m]; ++d) {
        for (int h = 0; h < 24; ++h) {
          char line[64];
          // Hours 17 through 21 (five hours) get 1.5 kW and the other 19 hours get 0.4 kW.
          std::snprintf(line, sizeof line, "2022-%02d-%02dT%02d:00,%s\n", m, d, h,
                        h >= 17 && h < 22 ? "1.5" : "0.4");
          out << line;
        }
      }
    }
  }
  const std::string hours = (dir_ / "hours.csv").string();
  const auto run = runCli(
      {"check", file_, "--epw", epw_, "--load", series, "--sky", "perez", "--hourly-out", hours},
      dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  const json& year = j.at("year");
  // Both sides take the series' load: (5 h x 1500 W + 19 h x 400 W) a day.
  EXPECT_NEAR(year.at("hourly").at("Load").get<double>(), 365 * 15.1, 1e-6);
  EXPECT_NEAR(year.at("method").at("Load").get<double>(), 365 * 15.1, 1e-6);
  for (const char* side : {"method", "hourly"}) {
    const double share = year.at(side).at("selfSufficiencyPct").get<double>();
    const json& e = year.at(side);
    // Self-sufficiency is the share of the load that is not bought: 100 × (1 − Buy / Load).
    EXPECT_NEAR(share, 100 * (1 - e.at("Buy").get<double>() / e.at("Load").get<double>()), 1e-9);
    EXPECT_GT(year.at(side).at("selfConsumptionPct").get<double>(), 0);
  }
  ASSERT_EQ(j.at("notes").size(), 1u);
  EXPECT_NE(j.at("notes")[0].get<std::string>().find("series.csv"), std::string::npos);
  EXPECT_FALSE(j.contains("battery"));  // a utility-interface system
  std::ifstream in(hours);
  std::string heading, first;
  std::getline(in, heading);
  std::getline(in, first);
  EXPECT_EQ(heading.rfind("Hour starting (local standard time),", 0), 0u) << heading;
  EXPECT_NE(first.find("-01-01T00:00,"), std::string::npos) << first;
  // The first hour's load of 0.4 kW appears in watts, as 400.0.
  EXPECT_NE(first.find(",400.0,"), std::string::npos) << first;  // the load of hour 1
  // The count starts at 1 because the first data row has already been read; the remaining rows are
  // then added to it.
  int rows = 1;
  for (std::string line; std::getline(in, line);) ++rows;
  EXPECT_EQ(rows, 8760);

  // A refused series: status 2, the series named, no hours written.
  const std::string bad = (dir_ / "bad.csv").string();
  // The value "x" is not a number, so the series is refused.
  std::ofstream(bad) << "timestamp,power (kW)\n2022-01-01T00:00,x\n";
  const std::string none = (dir_ / "none.csv").string();
  const auto refused =
      runCli({"check", file_, "--epw", epw_, "--load", bad, "--hourly-out", none}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("bad.csv"), std::string::npos) << refused.err;
  EXPECT_TRUE(refused.out.empty());
  // When the series is refused, the --hourly-out file is never created.
  EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace

namespace {

// --weather reads every format (here PVGIS's CSV, whose UTC stamps the reader moves to local
// standard time, so that no month is shifted) and gives the check in process; --epw is the
// same option.
TEST_F(CheckCommandTest, WeatherOfAnyFormatAndEpwAsItsAlias) {
  // PVGIS's hours are stamped in UTC. The reader moves them to local standard time, so the check
  // reports no month shift.
  const std::string pvgis =
      std::string(PVORVANO_TEST_DATA) + "/weather/pvgis_tmy_45.000_8.000_2005_2023.csv.gz";
  const auto run = runCli({"check", file_, "--weather", pvgis}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  ProgramState s;
  pvo::params::ReadParamFile(s, file_);
  s.ArrayType = 1;
  pvo::input::SetupInputSlots(s);
  const auto check = pvo::hourly::RunHourlyCheck(s, pvo::hourly::readWeatherHours(pvgis));
  EXPECT_EQ(check.shiftNote, "");
  EXPECT_EQ(j["shift"]["note"].get<std::string>(), "");
  // There are twelve zeros: no month is shifted.
  EXPECT_EQ(j["shift"]["hours"], json(std::vector<int>(12, 0)));
  // The zone that the reader chose is named somewhere in the JSON.
  EXPECT_NE(j.dump().find("UTC+1 (the longitude's zone)"), std::string::npos) << j.dump();

  const auto alias = runCli({"check", file_, "--epw", pvgis}, dir_);
  ASSERT_EQ(alias.status, 0) << alias.err;
  // Given the same weather file, --epw must give output identical byte for byte to --weather.
  EXPECT_EQ(alias.out, run.out);
}

}  // namespace
