// pvorvano-cli load import, run as a user runs it: the table and the spread stored in a copy of
// a parameter file or written as a load file, the printed report, and refusals that change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/load_file.h"
#include "core/load/series_fixture.h"
#include "core/params/param_file.h"
#include "support/cli_runner.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pvo::model::ProgramState;
using pvo::testing::runCli;
using pvo::testing::SeriesShape;
using pvo::testing::TempDir;

// Refusal messages name it as "row 8 (% standard deviation of load)".
constexpr int kSpreadRow = 8;  // "% standard deviation of load" in the system input window

class LoadImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both this design and the series are rebuilt for each test, so a test that writes outputs
    // cannot affect another.
    ProgramState s = pvo::testing::makeState(2, 1);  // battery storage: row 8 is still the row
    // Row 0 gets a marked value, so the test can check that the import leaves that row as it was.
    s.Load[0][5] = 123;                              // the editor's "all months" row
    design_ = (dir_ / "home.PVO").string();
    pvo::params::WriteParamFile(s, design_);
    series_ = writeSeries("series.csv", pvo::testing::makeSeriesLines(shape_));
  }

  std::string writeSeries(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = (dir_ / name).string();
    // Binary mode keeps the joined lines byte for byte.
    std::ofstream(path, std::ios::binary) << pvo::testing::joinLines(lines);
    return path;
  }

  TempDir tmp_{"load-import"};
  const fs::path& dir_ = tmp_.path();
  // 15 is the interval in minutes, which the report echoes as interval_minutes.
  SeriesShape shape_{15, false, pvo::testing::FixtureTime::Offsets};
  std::string design_, series_;
};

TEST_F(LoadImportCommandTest, IntoStoresTheTableAndTheSpreadAndNothingElse) {
  const std::string out = (dir_ / "out.PVO").string();
  // --into reads design_ and --output writes the copy, so design_ itself is only read.
  const auto run = runCli({"load", "import", series_, "--into", design_, "--output", out}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  // Standard output is a single JSON report, so parsing it fails on any stray text.
  const json printed = json::parse(run.out);
  EXPECT_EQ(printed["interval_minutes"], 15);
  EXPECT_EQ(printed["units"], "kW");
  // The spread is compared with a 1e-9 tolerance because the command and the fixture compute it in
  // doubles.
  EXPECT_NEAR(printed["sigma_percent"].get<double>(), pvo::testing::fixtureSigma(shape_), 1e-9);

  ProgramState before, after;
  pvo::params::ReadParamFile(before, design_);
  pvo::params::ReadParamFile(after, out);
  for (int m = 1; m <= 12; ++m) {
    for (int h = 1; h <= 24; ++h) {
      ASSERT_EQ(after.Load[m][h], pvo::testing::fixtureBase(m, h));
      // The JSON table is zero-based, so month m, hour h is load_w[m-1][h-1].
      EXPECT_EQ(printed["load_w"][m - 1][h - 1].get<double>(), pvo::testing::fixtureBase(m, h));
    }
  }
  EXPECT_EQ(after.Load[0], before.Load[0]);
  // The spread in row 8 of the file's system kind, as the six-byte store holds it.
  EXPECT_EQ(after.Params.raw(1, 2, kSpreadRow),
            pvo::model::Real48::fromDouble(pvo::testing::fixtureSigma(shape_)));
  // Copying the old spread back into after lets the whole Params comparison prove that no other
  // parameter changed.
  after.Params.raw(1, 2, kSpreadRow) = before.Params.raw(1, 2, kSpreadRow);
  EXPECT_EQ(after.Params, before.Params);
  EXPECT_EQ(after.WType, before.WType);
  EXPECT_EQ(after.LocationName, before.LocationName);
}

TEST_F(LoadImportCommandTest, EldWritesTheTableAndTsvPrintsIt) {
  const std::string eld = (dir_ / "out.ELD").string();
  const auto run = runCli({"load", "import", series_, "--eld", eld, "--format", "tsv"}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  pvo::model::TLoad read{};
  // 13 rows means row 0 plus the twelve months.
  ASSERT_EQ(pvo::input::readLoadFile(eld, read).rowsRead, 13);
  for (int m = 1; m <= 12; ++m) {
    for (int h = 1; h <= 24; ++h) ASSERT_EQ(read[m][h], pvo::testing::fixtureBase(m, h));
  }
  // Row 0: the year's average day, months weighted by their days.
  constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  double sum = 0;
  for (int m = 1; m <= 12; ++m) sum += kDays[m] * pvo::testing::fixtureBase(m, 1);
  // For example, if every hour-1 value were 100, the sum would be 36500 and the average 36500 /
  // 365 = 100. Months with more days weigh more.
  EXPECT_NEAR(read[0][1], sum / 365, 1e-9);
  // The TSV output starts with a header whose hour columns are written as "0 - 1", "1 - 2" and so
  // on.
  EXPECT_EQ(run.out.rfind("month\t0 - 1\t1 - 2\t", 0), 0u);
  // The Jan cell is expected as the fixture value cut to a whole number by static_cast<int>.
  EXPECT_NE(run.out.find("\nJan\t" +
                         std::to_string(static_cast<int>(pvo::testing::fixtureBase(1, 1))) + "\t"),
            std::string::npos);
  EXPECT_NE(run.out.find("\n% standard deviation of load\t"), std::string::npos);
}

TEST_F(LoadImportCommandTest, EveryRefusalLeavesTheOutputsAsTheyWere) {
  // A series whose spread is beyond the row's 0..100: one day in four uses all the energy.
  std::vector<std::string> spiky = {"time,kWh"};
  for (int d = 0; d < 365; ++d) {
    for (int h = 0; h < 24; ++h) {
      char line[64];
      std::snprintf(line, sizeof line, "%s,%s",
                    (pvo::testing::detail::dateText(d * 1440LL + 19358LL * 1440) + "T" +
                     pvo::testing::detail::timeText(h * 60))
                        .c_str(),
                    d % 4 == 0 ? "2.000" : "0.000");
      spiky.push_back(line);
    }
  }
  auto broken = pvo::testing::makeSeriesLines(shape_);
  broken[100] = broken[100].substr(0, 22) + ",x";
  ProgramState monthly = pvo::testing::makeState(1, 1);
  // Row 8 here holds twelve monthly values, so a single imported spread has nowhere to go.
  pvo::testing::setMonthly(monthly, 3, 1, 1, kSpreadRow,
                           {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
  const std::string monthlyDesign = (dir_ / "monthly.PVO").string();
  pvo::params::WriteParamFile(monthly, monthlyDesign);

  struct Case {
    const char* name;
    std::string series, design;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a reading that is not a number", writeSeries("broken.csv", broken), design_, 2,
       "broken.csv: line 101: not a number: \"x\""},
      {"a spread the row refuses", writeSeries("spiky.csv", spiky), design_, 2,
       "This parameter must be >= 0.00 and <= 100.00"},
      {"a row holding monthly values", series_, monthlyDesign, 2,
       "monthly.PVO: row 8 (% standard deviation of load) holds monthly values"},
      {"a series that cannot be opened", (dir_ / "none.csv").string(), design_, 2, "none.csv"},
      {"a device that never ends", "/dev/zero", design_, 2,
       "Cannot open /dev/zero: not a regular file (a device, a pipe or a socket)"},
  };
  const std::string out = (dir_ / "out.PVO").string();
  const std::string eld = (dir_ / "out.ELD").string();
  // Both outputs start with marker text, and every refused run must leave that text in place.
  std::ofstream(out) << "old design";
  std::ofstream(eld) << "old load";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run =
        runCli({"load", "import", c.series, "--into", c.design, "--output", out}, dir_);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Exactly one newline means the refusal is a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_EQ(pvo::testing::slurp(out), "old design");
    // Only the cases that fail while reading the series are repeated with --eld, which takes no
    // design. The other two depend on the row in the design given with --into.
    if (c.name != std::string("a row holding monthly values") &&
        c.name != std::string("a spread the row refuses")) {
      const auto eldRun = runCli({"load", "import", c.series, "--eld", eld}, dir_);
      EXPECT_EQ(eldRun.status, 2);
      EXPECT_EQ(pvo::testing::slurp(eld), "old load");
    }
  }
  // The design read is never written.
  ProgramState s;
  pvo::params::ReadParamFile(s, design_);
  // design_ still holds the state it was written with, not an imported table.
  EXPECT_EQ(s.Load[1][1], 500);
}

/// Whether every number in `j` is finite (the JSON text parsed, so none is NaN written as such).
bool allFinite(const json& j) {
  // The function recurses into arrays and objects. Strings, booleans and null count as finite.
  if (j.is_number()) return std::isfinite(j.get<double>());
  if (j.is_array() || j.is_object()) {
    return std::all_of(j.begin(), j.end(), [](const json& v) { return allFinite(v); });
  }
  return true;
}

// Extreme readings: every JSON output parses with finite numbers, every refusal is one line
// naming the file and the cause and writes nothing.
TEST_F(LoadImportCommandTest, ExtremeReadingsGiveParsableJsonOrARefusal) {
  const auto constant = [&](const std::string& value, const std::string& march = "") {
    // The lines form an hourly series. Each reading becomes value, except the readings dated
    // 2023-03-10, which become march when it is given.
    std::vector<std::string> lines = pvo::testing::makeSeriesLines({60, true});
    lines[0] = "time,kWh";
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const bool inMarch = lines[i].compare(0, 10, "2023-03-10") == 0;
      // The first 16 characters are the timestamp, which is followed by the new reading.
      lines[i] = lines[i].substr(0, 16) + "," + (inMarch && !march.empty() ? march : value);
    }
    return lines;
  };
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* refusal;  // nullptr: read
  };
  // The first three cases are refused while the series is read. The others are read, but their
  // spread may still be refused later.
  const Case cases[] = {
      {"one reading of 1e300 kWh", constant("0.5", "1e300"), "is more than a meter reports"},
      {"1e300 kWh every hour", constant("1e300"), "is more than a meter reports"},
      {"1e305 kWh every hour", constant("1e305"), "is more than a meter reports"},
      {"the largest reading every hour", constant("1000000"), nullptr},
      {"the largest reading one day, nothing the rest", constant("0", "1000000"), nullptr},
      {"the smallest reading every hour", constant("4.9e-324"), nullptr},
      {"tiny readings", constant("1e-300", "1e-299"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string series = writeSeries("extreme.csv", c.lines);
    const std::string eld = (dir_ / "extreme.ELD").string();
    // Removing the output first makes the exists checks reflect only this case.
    fs::remove(eld);
    const auto run = runCli({"load", "import", series, "--eld", eld}, dir_);
    if (c.refusal != nullptr) {
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find("extreme.csv: line "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_FALSE(fs::exists(eld));
      continue;
    }
    // Read: the JSON parses and holds only finite numbers; a spread the row cannot take is
    // refused after it.
    if (run.status == 0) {
      json printed;
      ASSERT_NO_THROW(printed = json::parse(run.out)) << run.out;
      EXPECT_TRUE(allFinite(printed)) << run.out;
    } else {
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_NE(run.err.find("extreme.csv"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(eld));
    }
  }
}

TEST_F(LoadImportCommandTest, UsageErrorsExitWithStatusOne) {
  const std::string x = (dir_ / "x.ELD").string(), o = (dir_ / "o.PVO").string();
  // Each line either gives no usable output target, gives conflicting targets, or gives an option
  // value the command does not accept. All of them must exit with 1 before writing any file.
  const std::vector<std::vector<std::string>> cases = {
      {"load", "import", series_},
      {"load", "import", series_, "--into", design_},
      {"load", "import", series_, "--eld", x, "--into", design_, "--output", o},
      {"load", "import", series_, "--eld", x, "--units", "W"},
      {"load", "import", series_, "--eld", x, "--stamps", "middle"},
  };
  for (const auto& args : cases) {
    // The trace is labelled with the last argument, which tells the cases apart.
    SCOPED_TRACE(args.back());
    const auto run = runCli(args, dir_);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(fs::exists(x));
    EXPECT_FALSE(fs::exists(o));
  }
}

}  // namespace
