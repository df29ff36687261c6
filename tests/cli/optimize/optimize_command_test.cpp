// pvorvano-cli optimize, run as a user runs it, against the search run in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/params/param_file.h"
#include "core/study/optimizer.h"
#include "support/cli_runner.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

pvo::study::OptimizeRequest ask(std::vector<pvo::study::OptimizeRange> rows,
                                pvo::study::OptimizeResult result, bool maximize) {
  pvo::study::OptimizeRequest r;
  r.rows = std::move(rows);
  r.result = result;
  r.maximize = maximize;
  return r;
}

using nlohmann::json;
using pvo::model::ProgramState;
using pvo::study::OptimizeResult;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class OptimizeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    s.WType[2] = 0;  // economics off: Life Cycle Savings is still calculated
    file_ = (dir_ / "site.PVO").string();
    pvo::params::WriteParamFile(s, file_);
    ProgramState o = opened();
    const auto w = pvo::input::BuildInputWindow(o, 1);
    for (int r = 1; r <= w.rowCount(); ++r) {
      if (w.row(r).Label.rfind("Array slope", 0) == 0) slope_ = r;
      if (w.row(r).Label.rfind("Array azimuth", 0) == 0) azimuth_ = r;
    }
  }

  /// The file opened as the command opens it.
  ProgramState opened() const {
    ProgramState s;
    pvo::params::ReadParamFile(s, file_);
    s.ArrayType = 1;
    pvo::input::SetupInputSlots(s);
    return s;
  }

  pvo::study::OptimizeOutcome inProcess(const pvo::study::OptimizeRequest& request) const {
    ProgramState s = opened();
    return pvo::study::RunOptimizer(s, pvo::input::BuildInputWindow(s, 1), request);
  }

  CliResult optimize(const std::vector<std::string>& args) {
    std::vector<std::string> words{"optimize", file_};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, dir_);
  }

  std::string vary(int row, const char* low, const char* high) const {
    return std::to_string(row) + ":" + low + ":" + high;
  }

  TempDir tmp_{"pvo-clioptimize"};
  const fs::path& dir_ = tmp_.path();
  std::string file_;
  int slope_ = 0;
  int azimuth_ = 0;
};

TEST_F(OptimizeCommandTest, JsonEqualsTheSearchInProcess) {
  struct Case {
    std::vector<std::string> args;
    pvo::study::OptimizeRequest request;
  };
  const std::vector<Case> cases = {
      {{"--vary", vary(slope_, "0", "90"), "--maximize", "solar"},
       ask({{slope_, 0, 90}}, OptimizeResult::Solar, true)},
      {{"--vary", vary(slope_, "5", "85"), "--vary", vary(azimuth_, "0", "60"), "--maximize",
        "life-cycle-savings"},
       ask({{slope_, 5, 85}, {azimuth_, 0, 60}}, OptimizeResult::LifeCycleSavings, true)},
      {{"--vary", vary(slope_, "0", "90"), "--minimize", "bought"},
       ask({{slope_, 0, 90}}, OptimizeResult::Bought, false)},
      {{"--vary", vary(slope_, "0", "20"), "--maximize", "solar"},
       ask({{slope_, 0, 20}}, OptimizeResult::Solar, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CliResult run = optimize(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    const auto ref = inProcess(c.request);
    ASSERT_EQ(j["best"]["rows"].size(), ref.best.size());
    for (std::size_t k = 0; k < ref.best.size(); ++k) {
      const json& r = j["best"]["rows"][k];
      EXPECT_EQ(r["row"], ref.best[k].row);
      EXPECT_EQ(r["label"], ref.best[k].label);
      EXPECT_EQ(r["value"].get<double>(), ref.best[k].value);
      // Which end of its range the best value lies on, if any (it was never said).
      const auto edge = pvo::study::OptimumEdge(c.request.rows[k], ref.best[k].value);
      EXPECT_EQ(r["edge"], edge == pvo::study::RangeEdge::Low    ? json("low")
                           : edge == pvo::study::RangeEdge::High ? json("high")
                                                                 : json(nullptr));
    }
    EXPECT_EQ(j["best"]["rows"][0]["label"], "Array slope");
    EXPECT_EQ(j["best"]["value"].get<double>(), ref.value);
    EXPECT_EQ(j["current"].get<double>(), ref.current);
    EXPECT_EQ(j["evaluations"], ref.evaluations);
    EXPECT_GE(j["seconds"].get<double>(), 0);
    EXPECT_EQ(j.size(), 4u);
  }
}

TEST_F(OptimizeCommandTest, SaveStoresTheBestValuesAndNothingElse) {
  const std::string out = (dir_ / "best.PVO").string();
  const CliResult run = optimize({"--vary", vary(slope_, "0", "90"), "--vary",
                                  vary(azimuth_, "0", "60"), "--maximize", "solar", "--save", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  // The expected file: the original as read, with the two values set.
  ProgramState expected;
  pvo::params::ReadParamFile(expected, file_);
  expected.Params.set(1, 1, slope_, j["best"]["rows"][0]["value"].get<double>());
  expected.Params.set(1, 1, azimuth_, j["best"]["rows"][1]["value"].get<double>());
  const std::string expectedFile = (dir_ / "expected.PVO").string();
  pvo::params::WriteParamFile(expected, expectedFile);
  EXPECT_EQ(pvo::testing::readBytes(out), pvo::testing::readBytes(expectedFile));
  EXPECT_NE(pvo::testing::readBytes(out), pvo::testing::readBytes(file_));
}

TEST_F(OptimizeCommandTest, TsvListsTheRowsAndTheFigures) {
  const CliResult run =
      optimize({"--vary", vary(slope_, "0", "90"), "--maximize", "solar", "--format", "tsv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("row\tlabel\tvalue\n" + std::to_string(slope_) + "\tArray slope\t", 0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("\ncurrent\t\t"), std::string::npos);
}

TEST_F(OptimizeCommandTest, RefusalsExitWithStatus2AndWriteNoFile) {
  const std::string out = (dir_ / "refused.PVO").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--vary", vary(slope_, "40", "40")},
      {"--vary", vary(slope_, "50", "40")},
      {"--vary", vary(slope_, "-10", "40")},
      {"--vary", vary(azimuth_, "0", "200")},
      {"--vary", "1:0:1"},
      {"--vary", "99:0:1"},
      {"--vary", vary(slope_, "0", "90"), "--vary", vary(azimuth_, "0", "90"), "--vary", "2:1:2",
       "--vary", "3:1:2"},
  };
  for (auto args : cases) {
    args.insert(args.end(), {"--maximize", "solar", "--save", out});
    const CliResult run = optimize(args);
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(OptimizeCommandTest, UsageErrorsExitWithStatus1) {
  const std::vector<std::vector<std::string>> cases = {
      {"--vary", vary(slope_, "0", "90")},                                // no direction
      {"--vary", vary(slope_, "0", "90"), "--maximize", "load"},          // unknown result
      {"--vary", "x:0:90", "--maximize", "solar"},                        // row not a number
      {"--vary", vary(slope_, "0", ""), "--maximize", "solar"},           // missing high
      {"--vary", std::to_string(slope_) + ":10", "--maximize", "solar"},  // one colon
      {"--vary", vary(slope_, "0", "90"), "--maximize", "solar", "--minimize", "bought"},
  };
  for (const auto& args : cases) {
    const CliResult run = optimize(args);
    EXPECT_EQ(run.status, 1) << args[1] << " " << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
