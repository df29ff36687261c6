// pvorvano-cli weather list / import-epw, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/weather/synthetic_epw.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace pvo::testing;

class WeatherCommandTest : public ::testing::Test {
 protected:
  CliResult cli(const std::vector<std::string>& args) { return runCli(args, dir_); }

  /// An EPW file of a steady climate: 10 °C, and 500 Wh/m² in each of six midday hours.
  fs::path writeEpw(const std::string& fileName, const std::string& location) {
    const auto steady = [](int, int, int h) {
      Hour v;
      v.dryBulbC = 10;
      v.globalWh = (h >= 10 && h <= 15) ? 500 : 0;
      return v;
    };
    const fs::path path = dir_ / fileName;
    std::ofstream(path, std::ios::binary) << joinLines(epwLines(steady, false, location));
    return path;
  }

  TempDir tmp_{"pvo-cliwea"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(WeatherCommandTest, ImportsAppendsAndLists) {
  const fs::path north = writeEpw("USA_CO_Testville-North.Field.999001_TMY3.epw",
                                  "LOCATION,Testville N,CO,USA,TMY3,999001,39.74,-105.18,-7,1000");
  const fs::path south = writeEpw("USA_CO_Testville-South.999002_TMY3.epw",
                                  "LOCATION,Testville S,CO,USA,TMY3,999002,39.50,-105.00,-7,1000");
  const fs::path other =
      writeEpw("elsewhere.epw", "LOCATION,LA_FE/CENTRO,-,CUB,SWERA,783210,-21.73,-82.75,-5,10");
  const std::string wea = (dir_ / "TEST.WEA").string();

  CliResult run = cli({"weather", "import-epw", wea, north.string(), south.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Both stations would be "Testville CO": each keeps its station to be told apart.
  EXPECT_NE(run.out.find("added     1  Testville North CO"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("added     2  Testville South CO"), std::string::npos) << run.out;

  run = cli({"weather", "import-epw", wea, other.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(wea), 3u * 455u);

  run = cli({"weather", "list", wea});
  ASSERT_EQ(run.status, 0) << run.err;
  // 10 °C = 50 °F; 6 x 500 Wh/m² = 3000 Wh/m² a day = 3000 / 3.15459075 = 951.0 Btu/ft².
  EXPECT_EQ(run.out,
            "    1  Testville North CO                lat   39.74  T   50.0 F  H   951.0 "
            "Btu/ft2/day\n"
            "    2  Testville South CO                lat   39.50  T   50.0 F  H   951.0 "
            "Btu/ft2/day\n"
            "    3  La Fe CUB                         lat  -21.73  T   50.0 F  H   951.0 "
            "Btu/ft2/day\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(WeatherCommandTest, RefusesWithoutTouchingTheFile) {
  const fs::path good = writeEpw("good.epw", kLocation);
  const std::string wea = (dir_ / "KEEP.WEA").string();
  ASSERT_EQ(cli({"weather", "import-epw", wea, good.string()}).status, 0);
  const std::string before = slurp(wea);

  // A truncated second input: nothing is appended, not even the good first one.
  auto lines = epwLines([](int, int, int) { return Hour{}; });
  lines.resize(5000);
  const fs::path bad = dir_ / "bad.epw";
  std::ofstream(bad, std::ios::binary) << joinLines(lines);
  CliResult run = cli({"weather", "import-epw", wea, good.string(), bad.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pvorvano-cli: " + bad.string() +
                         ": line 5001: the file ends after 4992 hourly lines; a full year has "
                         "8760\n");
  EXPECT_EQ(slurp(wea), before);

  // A name the program would cut to 15 characters is refused before anything is read.
  const std::string longName = (dir_ / "SIXTEEN_CHARS.WEA").string();
  run = cli({"weather", "import-epw", longName, good.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("\"SIXTEEN_CHARS.WEA\" has 17 characters"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(longName));

  run = cli({"weather", "list", (dir_ / "NONE.WEA").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pvorvano-cli: Cannot open " + (dir_ / "NONE.WEA").string() +
                         ": No such file or directory\n");
  EXPECT_TRUE(run.out.empty());
}

TEST_F(WeatherCommandTest, FileTextIsPrintedAsOneLineOfUtf8) {
  // A field of an EPW line, and a location name, may hold control bytes and single-byte text:
  // stderr and the listing printed them as they were, so a file could clear the terminal or
  // split the message.
  auto lines = epwLines([](int, int, int) { return Hour{}; });
  setField(lines[107], 6,
           "\x1B[2J\x1B]0;x\x07"
           "12\xB0");
  const fs::path bad = dir_ / "bad.epw";
  std::ofstream(bad, std::ios::binary) << joinLines(lines);
  const std::string wea = (dir_ / "NEW.WEA").string();
  CliResult run = cli({"weather", "import-epw", wea, bad.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pvorvano-cli: " + bad.string() +
                         ": line 108: dry-bulb temperature (field 7) "
                         "'\\x1B[2J\\x1B]0;x\\x0712\xC2\xB0' is not a number\n");

  // A weather file whose one location is named with a terminal sequence and "²" (0xB2).
  std::string record(455, '\0');
  const std::string name = "AB\x1B[2J\xB2";
  record[2] = static_cast<char>(name.size());
  record.replace(3, name.size(), name);
  std::ofstream(wea, std::ios::binary) << record;
  run = cli({"weather", "list", wea});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("    1  AB\\x1B[2J\xC2\xB2                        lat", 0), 0u)
      << run.out;

  // A file name with a line feed: the error is still one line.
  const std::string odd = (dir_ / "A\nB.WEA").string();
  run = cli({"weather", "list", odd});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pvorvano-cli: Cannot open " + (dir_ / "A").string() +
                         "\\x0AB.WEA: No such file or directory\n");
}

}  // namespace

namespace {

// `weather import` reads every format the services publish and says how it read each; the old
// name import-epw is the same command.
TEST_F(WeatherCommandTest, ImportsEveryFormatAndKeepsTheOldName) {
  const std::string data = std::string(PVORVANO_TEST_DATA) + "/weather/";
  const std::string wea = (dir_ / "ANY.WEA").string();
  CliResult run =
      cli({"weather", "import", wea, data + "pvgis_tmy_45.000_8.000_2005_2023.json.gz",
           data + "nsrdb_psm3_2017_30min_401182.csv.gz", data + "tmy3_723170TYA.csv.gz"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("added     1  45.000 N 8.000 E (PVGIS)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("note: PVGIS JSON, UTC stamps moved to local standard time UTC+1"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("added     2  40.530 N 108.540 W (NSRDB)"), std::string::npos);
  EXPECT_NE(run.out.find("note: half-hourly rows averaged to hours"), std::string::npos);
  EXPECT_NE(run.out.find("added     3  Greensboro Piedmont Triad NC"), std::string::npos);

  run = cli({"weather", "import-epw", wea, data + "tmy2_12839.tm2.gz"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("added     4  Miami FL"), std::string::npos) << run.out;
}

}  // namespace
