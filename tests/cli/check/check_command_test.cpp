// pvorvano-cli check, run as a user runs it, against the hourly check run in this process.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/input/window_setup.h"
#include "core/params/param_file.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using pvo::hourly::Energy;
using pvo::model::ProgramState;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    s.WType[2] = 0;
    file_ = (dir_ / "site.PVO").string();
    pvo::params::WriteParamFile(s, file_);
    epw_ = (dir_ / "site.epw").string();
    const pvo::testing::EpwSite site;
    std::ofstream(epw_, std::ios::binary)
        << pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5));
  }

  /// The check run in this process on the file opened as the command opens it.
  pvo::hourly::HourlyCheck inProcess() const {
    ProgramState s;
    pvo::params::ReadParamFile(s, file_);
    s.ArrayType = 1;
    pvo::input::SetupInputSlots(s);
    return pvo::hourly::RunHourlyCheck(s, pvo::hourly::readEpwYear(epw_));
  }

  static void expectEnergy(const json& j, const Energy& e, const std::string& where) {
    EXPECT_EQ(j.at("Solar").get<double>(), e.solarKWh) << where;
    EXPECT_EQ(j.at("Array").get<double>(), e.arrayKWh) << where;
    EXPECT_EQ(j.at("Direct").get<double>(), e.directKWh) << where;
    EXPECT_EQ(j.at("Sell").get<double>(), e.sellKWh) << where;
    EXPECT_EQ(j.at("Buy").get<double>(), e.buyKWh) << where;
  }

  TempDir tmp_{"pvo-check"};
  const std::filesystem::path& dir_ = tmp_.path();
  std::string file_;
  std::string epw_;
};

TEST_F(CheckCommandTest, JsonGivesTheSameNumbersAsTheCheckInProcess) {
  const auto check = inProcess();
  for (const std::string sky : {"isotropic", "perez"}) {
    const auto run = runCli({"check", file_, "--epw", epw_, "--sky", sky}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    const auto& hourly = sky == "perez" ? check.perez : check.isotropic;
    ASSERT_EQ(j.at("months").size(), 12u);
    for (std::size_t m = 1; m <= 12; ++m) {
      expectEnergy(j["months"][m - 1]["method"], check.method[m],
                   sky + " method " + std::to_string(m));
      expectEnergy(j["months"][m - 1]["hourly"], hourly[m], sky + " hourly " + std::to_string(m));
    }
    expectEnergy(j["year"]["method"], check.method[0], sky + " method year");
    expectEnergy(j["year"]["hourly"], hourly[0], sky + " hourly year");
    EXPECT_EQ(j["sky"], sky);
    EXPECT_EQ(j["errorBar"]["line"], (sky == "perez" ? check.perezBar : check.isotropicBar).line);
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
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[0].rfind("Month\tSolar method\tSolar hourly\tArray method", 0), 0u);
  EXPECT_EQ(lines[1].rfind("1\t", 0), 0u);
  EXPECT_EQ(lines[13].rfind("Year\t", 0), 0u);
  EXPECT_EQ(std::count(lines[13].begin(), lines[13].end(), '\t'), 10);
  EXPECT_EQ(lines[14], "# isotropic sky: " + inProcess().isotropicBar.line);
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

  const auto noEpw = runCli({"check", file_}, dir_);
  EXPECT_EQ(noEpw.status, 1);
}

TEST_F(CheckCommandTest, WeatherFileForAnotherLatitudeWarns) {
  const std::string far = (dir_ / "far.epw").string();
  pvo::testing::EpwSite site;
  site.latitudeDeg = 47;
  std::ofstream(far, std::ios::binary)
      << pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.5));
  const auto run = runCli({"check", file_, "--epw", far}, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  ASSERT_EQ(j["warnings"].size(), 1u);
  EXPECT_NE(j["warnings"][0].get<std::string>().find("latitude (47.00°)"), std::string::npos);
}

// A warning that quotes the weather file's name: a name that is not UTF-8 (Latin-1 "é") is
// escaped, so that the JSON can be written at all and the TSV comment stays printable.
TEST_F(CheckCommandTest, WarningsQuoteAFileNameThatIsNotUtf8Printably) {
  const std::string name = (dir_ / "caf\xe9.epw").string();
  const pvo::testing::EpwSite site;
  const pvo::testing::EpwHourFn year = pvo::testing::averageDayYear(site, 0.5);
  std::ofstream(name, std::ios::binary) << pvo::testing::makeEpw(site, [&](int m, int d, int h) {
    pvo::testing::EpwValues v = year(m, d, h);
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
  EXPECT_EQ(tsv.out.find('\xe9'), std::string::npos);
  EXPECT_NE(tsv.out.find("caf\\xE9.epw: "), std::string::npos) << tsv.out;
}

}  // namespace
