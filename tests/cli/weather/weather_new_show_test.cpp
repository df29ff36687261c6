// pvorvano-cli weather new / show, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/datarec.h"
#include "core/weather/weather_file.h"
#include "support/cli_runner.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace pvo::testing;
using pvo::model::DataRec;
using pvo::model::Real48;

// Builds a record at latitude -33.94 whose monthly radiation is h plus the month number (h = 1000
// gives 1001 in January and 1012 in December), with temperature t and fixed humidity and
// reflectance; months run 1..12.
DataRec location(const std::string& name, double h, double t) {
  DataRec rec;
  rec.CityNo = 3;
  rec.setName(name);
  rec.Latitude = Real48::fromDouble(-33.94);
  for (std::size_t m = 1; m <= 12; ++m) {
    rec.H9[m] = Real48::fromDouble(h + static_cast<double>(m));
    rec.T9[m] = Real48::fromDouble(t);
    rec.W9[m] = Real48::fromDouble(0.00512);
    rec.rho[m] = Real48::fromDouble(0.2);
  }
  return rec;
}

class WeatherNewShowTest : public ::testing::Test {
 protected:
  // A.WEA holds three records, two of them named "TWO", so "TWO" names no single record; B.WEA's
  // one name holds a colon.
  void SetUp() override {
    pvo::weather::createWeatherFile(
        a_, {location("ONE", 1000, 50), location("TWO", 2000, 32), location("TWO", 0, 0)});
    pvo::weather::createWeatherFile(b_, {location("B:COLON", 500, 212)});
  }
  CliResult cli(const std::vector<std::string>& args) { return runCli(args, dir_); }

  TempDir tmp_{"pvo-clinew"};
  const fs::path& dir_ = tmp_.path();
  const std::string a_ = (dir_ / "A.WEA").string();
  const std::string b_ = (dir_ / "B.WEA").string();
};

TEST_F(WeatherNewShowTest, ShowPrintsTheEditorGridInEitherUnitSystem) {
  // 1012 Btu/ft² / 0.088 = 11500 kJ/m², the December row checked below.
  CliResult run = cli({"weather", "show", a_, "ONE"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 1001 Btu/ft² / 0.088 = 11375 kJ/m²; 50 °F = 10 °C.
  EXPECT_EQ(run.out.substr(0, run.out.find("Feb")),
            "City:\tONE\nLatitude:\t-33.9\u00B0\n"
            "\tSolar Rad.\tTemp.\tHumidity\tReflect.\n"
            "\t[kJ/m^2]\t[\u00B0C]\t[kg/kg]\t\n"
            "Jan\t11375\t10.0\t0.0051\t0.20\n");
  EXPECT_NE(run.out.find("Dec\t11500\t10.0\t0.0051\t0.20\n"), std::string::npos) << run.out;

  // A record picked by its number; "--units english" prints the stored values as they are: 500 + 1
  // = 501 Btu/ft² and 212.0 °F.
  run = cli({"weather", "show", b_, "1", "--units", "english"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\t[Btu/ft^2]\t[\u00B0F]\t[lb/lb]\t\nJan\t501\t212.0\t"),
            std::string::npos)
      << run.out;
}

TEST_F(WeatherNewShowTest, NewCopiesRecordsInTheOrderGiven) {
  const std::string out = (dir_ / "NEW.WEA").string();
  // B.WEA's location name holds a colon; the file part ends at the first colon after a file.
  const CliResult run = cli({"weather", "new", out, b_ + ":B:COLON", a_ + ":3", a_ + ":ONE"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Records are 455 bytes each with nothing before them, so byte 910 starts record 3 and bytes
  // 0..455 are record 1; the expected file is B's record, then A's third, then A's first.
  const Bytes a = readBytes(a_), b = readBytes(b_);
  Bytes expected(b.begin(), b.end());
  expected.insert(expected.end(), a.begin() + 910, a.end());
  expected.insert(expected.end(), a.begin(), a.begin() + 455);
  EXPECT_EQ(readBytes(out), expected);
  // ONE is the third record written, so it is listed as number 3.
  EXPECT_NE(run.out.find("    3  ONE "), std::string::npos) << run.out;
}

TEST_F(WeatherNewShowTest, BadRecordsAreRefusedAndNothingIsWritten) {
  const std::string out = (dir_ / "KEEP.WEA").string();
  // Three bytes that no valid output would hold: any write, even a partial one, shows up as a
  // change.
  writeBytes(out, Bytes{1, 2, 3});
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"new", out, a_ + ":1", a_ + ":4"}, 2, a_ + ": no record 4 (the file holds 3 records)"},
      {{"new", out, a_ + ":TWO"},
       2,
       a_ + ": 2 locations are named \"TWO\" (records 2, 3); give the record number"},
      {{"new", out, a_ + ":NOBODY"}, 2, a_ + ": no location named \"NOBODY\""},
      {{"new", out, (dir_ / "NONE.WEA").string() + ":1"}, 2, "no weather file in"},
      {{"new", out, "A.WEA"}, 1, "is not SOURCE.WEA:RECORD"},
      {{"show", a_, "0"}, 2, "no record 0"},
      {{"show", a_, "1", "--units", "metric"}, 1, "metric"},
  };
  // Every case is prefixed with "weather"; usage errors exit 1 and refused records exit 2, and
  // none of them may touch KEEP.WEA.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"weather"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args[2]);
    const CliResult run = cli(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(out), (Bytes{1, 2, 3}));
  }
}

}  // namespace
