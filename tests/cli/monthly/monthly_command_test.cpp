// pvorvano-cli monthly, run as a user runs it, against the monthly plot built in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/window_setup.h"
#include "core/model/format.h"
#include "core/params/param_file.h"
#include "core/plot/new_plot.h"
#include "core/results/calculate.h"
#include "core/study/monthly_plot.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pvo::model::ProgramState;
using pvo::study::MonthlySource;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class MonthlyCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    // Enough array to sell in summer and buy in winter.
    s.Params.set(1, 1, 9, 30);
    // Each test reads this one design, whose row 9 is set to 30.
    file_ = (dir_ / "site.PVO").string();
    pvo::params::WriteParamFile(s, file_);
  }

  /// The file opened as the command opens it, calculated when the source is the results.
  ProgramState opened(MonthlySource source) const {
    ProgramState s;
    // The file is opened the way the command opens it: read, set ArrayType to 1, set up the input
    // slots and, for results, calculate. Weather values need no calculation.
    pvo::params::ReadParamFile(s, file_);
    s.ArrayType = 1;
    pvo::input::SetupInputSlots(s);
    if (source == MonthlySource::Results) pvo::results::Calculate(s);
    return s;
  }

  /// The request the dialog makes when the user only selects `vars`: the proposed range in
  /// the fields, the proposed format.
  static pvo::study::MonthlyPlotRequest proposed(const ProgramState& s, MonthlySource source,
                                                 std::vector<int> vars, bool log = false) {
    // The proposed range is formatted with its own form, so the request carries the same rounded
    // text the dialog fields would show.
    const auto r = pvo::study::ProposeRange(s, source, vars, log, "5");
    pvo::study::MonthlyPlotRequest q;
    q.source = source;
    q.variables = std::move(vars);
    q.minimumText = pvo::model::FormatNum(r.form, r.min);
    q.maximumText = pvo::model::FormatNum(r.form, r.max);
    q.intervalText = r.intervalText;
    q.form = r.form;
    q.logScale = log;
    return q;
  }

  CliResult monthly(const std::vector<std::string>& args) {
    // The command word and the design file come first, then the options of the case.
    std::vector<std::string> words{"monthly", file_};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, dir_);
  }

  TempDir tmp_{"pvo-climonthly"};
  const fs::path& dir_ = tmp_.path();
  std::string file_;
};

TEST_F(MonthlyCommandTest, JsonEqualsTheCurvesInProcess) {
  struct Case {
    std::vector<std::string> args;
    MonthlySource source;
    std::vector<int> vars;
  };
  // Variables can be given by name or by number. "5,buy" gives the same {5, 6} as "sell,buy", and
  // the weather names keep the order they are given in.
  const std::vector<Case> cases = {
      {{"--vars", "sell,buy"}, MonthlySource::Results, {5, 6}},
      {{"--vars", "f"}, MonthlySource::Results, {4}},
      {{"--vars", "1,3"}, MonthlySource::Results, {1, 3}},
      {{"--vars", "5,buy"}, MonthlySource::Results, {5, 6}},
      {{"--source", "weather", "--vars", "amb-temp,hor-solar"}, MonthlySource::Weather, {2, 1}},
  };
  for (const Case& c : cases) {
    const CliResult run = monthly(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    const ProgramState s = opened(c.source);
    const auto want = pvo::study::MakeMonthlyCurves(s, proposed(s, c.source, c.vars));
    ASSERT_TRUE(want.ok());
    ASSERT_EQ(j["values"].size(), c.vars.size());
    for (std::size_t k = 0; k < c.vars.size(); ++k) {
      ASSERT_EQ(j["values"][k].size(), 12u);
      for (std::size_t m = 0; m < 12; ++m) {
        const double v = pvo::study::MonthlyValue(s, c.source, static_cast<int>(m) + 1, c.vars[k]);
        // Values are compared exactly against MonthlyValue for months 1..12.
        EXPECT_EQ(j["values"][k][m].get<double>(), v) << k << " month " << m + 1;
      }
    }
    const auto& first = want.curves.front();
    // Element 1 of the first curve's MinV, MaxV, MajorTicks and Form holds the Y axis the JSON
    // reports.
    EXPECT_EQ(j["y_range"][0].get<double>(), first.MinV[1]);
    EXPECT_EQ(j["y_range"][1].get<double>(), first.MaxV[1]);
    EXPECT_EQ(j["major_ticks"].get<int>(), first.MajorTicks[1]);
    EXPECT_EQ(j["digits"].get<int>(), first.Form[1].Digits);
  }
}

TEST_F(MonthlyCommandTest, GivenRangeAndFormatReplaceTheProposal) {
  const CliResult run = monthly({"--vars", "load", "--min", "0", "--max", "600", "--interval",
                                 "100", "--style", "E", "--digits", "3", "--format", "tsv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Month\tLoad [kW-hrs]");
  // 13 newlines means one header line plus twelve month lines.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 13);

  const CliResult j = monthly({"--vars", "load", "--min", "0", "--max", "600", "--interval", "100",
                               "--style", "E", "--digits", "3"});
  ASSERT_EQ(j.status, 0) << j.err;
  const json out = json::parse(j.out);
  EXPECT_EQ(out["y_range"][1].get<double>(), 600);
  // A range of 0 to 600 with an interval of 100 gives 6 major ticks.
  EXPECT_EQ(out["major_ticks"].get<int>(), 6);
  EXPECT_EQ(out["style"], "E");
  EXPECT_EQ(out["digits"], 3);
}

TEST_F(MonthlyCommandTest, LogSwitchesTheLabelsToWholeNumbersAsTheDialogDoes) {
  // Ticking Log in the dialog after choosing the quantities sets the format to F with 0
  // digits, and the range fields show the proposal in it.
  const CliResult run = monthly({"--vars", "load", "--log"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = json::parse(run.out);
  EXPECT_EQ(j["style"], "F");
  EXPECT_EQ(j["digits"], 0);

  const ProgramState s = opened(MonthlySource::Results);
  pvo::study::MonthlyPlotRequest dialog = proposed(s, MonthlySource::Results, {3}, true);
  const auto r = pvo::study::ProposeRange(s, MonthlySource::Results, {3}, true, "5");
  // With Log ticked, the dialog switches to kLogAxisForm and rewrites both range fields in it, and
  // the command has to match that.
  dialog.form = pvo::study::kLogAxisForm;
  dialog.minimumText = pvo::study::RangeFieldText(dialog.form, r.min);
  dialog.maximumText = pvo::study::RangeFieldText(dialog.form, r.max);
  const auto want = pvo::study::MakeMonthlyCurves(s, dialog);
  ASSERT_TRUE(want.ok());
  EXPECT_EQ(j["y_range"][0].get<double>(), want.curves.front().MinV[1]);
  EXPECT_EQ(j["y_range"][1].get<double>(), want.curves.front().MaxV[1]);

  // A format given with --log replaces it, as choosing one in the dialog after Log does.
  const CliResult given = monthly({"--vars", "load", "--log", "--style", "E", "--digits", "2"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(json::parse(given.out)["style"], "E");
  EXPECT_EQ(json::parse(given.out)["digits"], 2);
}

TEST_F(MonthlyCommandTest, AddPlotWritesTheFileWithTheMonthlyPlotAppended) {
  const std::string out = (dir_ / "with-plot.PVO").string();
  // "solar,load" selects the quantities numbered 1 and 3.
  const CliResult run = monthly({"--vars", "solar,load", "--grid", "--add-plot", out});
  ASSERT_EQ(run.status, 0) << run.err;
  ProgramState back;
  pvo::params::ReadParamFile(back, out);
  ASSERT_EQ(back.PlotList.size(), 1u);

  const ProgramState s = opened(MonthlySource::Results);
  auto request = proposed(s, MonthlySource::Results, {1, 3});
  request.gridLines = true;
  const auto want = pvo::study::MakeMonthlyCurves(s, request);
  std::vector<pvo::plot::TPlotWInfo> expected;
  // Legend entries are laid out by their width in the window font, which the tool measures
  // with the real font; everything else must be what the program makes.
  pvo::plot::MakeNewPlot(expected, pvo::plot::kMonthlyPlot, want.curves,
                         [](const std::string& text) { return static_cast<int>(text.size()) * 8; });
  const auto& got = back.PlotList[0].PlotText;
  ASSERT_EQ(got.size(), expected[0].PlotText.size());
  ASSERT_EQ(got.size(), 4u);  // two titles, two legend entries
  // Entries 2 and 3 are the legend entries. They are checked loosely: height 16, and width above
  // half the 8-per-character estimate. Their rectangles are then copied into the expected plot so
  // that the full comparison ignores font widths.
  for (std::size_t k = 2; k < 4; ++k) {
    const auto& rect = got[k].theRect;
    EXPECT_EQ(rect.Bottom - rect.Top, 16);
    EXPECT_GT(rect.Right - rect.Left, 8 * static_cast<int>(got[k].theText.size()) / 2);
    expected[0].PlotText[k].theRect = rect;
  }
  // The second legend entry starts 25 units right of the first entry's right edge.
  EXPECT_EQ(got[3].theRect.Left, got[2].theRect.Right + 25);
  EXPECT_EQ(back.PlotList[0], expected[0]);
  ProgramState original;
  pvo::params::ReadParamFile(original, file_);
  // Adding the plot leaves every parameter as it was in the source file.
  EXPECT_EQ(back.Params, original.Params);
}

TEST_F(MonthlyCommandTest, RefusalsExitWithStatus2AndWriteNoFile) {
  const std::string out = (dir_ / "refused.PVO").string();
  // The cases are: a minimum that is not a number, an equal minimum and maximum, a zero interval,
  // a log axis from 0, and weather temperatures on a log axis.
  const std::vector<std::vector<std::string>> cases = {
      {"--vars", "load", "--min", "x"},
      {"--vars", "load", "--min", "5", "--max", "5"},
      {"--vars", "load", "--interval", "0"},
      {"--vars", "load", "--log", "--min", "0"},
      {"--source", "weather", "--vars", "amb-temp", "--log", "--min", "1", "--max", "100"},
  };
  for (auto args : cases) {
    // args is a copy, so appending --add-plot leaves the case list unchanged.
    args.insert(args.end(), {"--add-plot", out});
    const CliResult run = monthly(args);
    EXPECT_EQ(run.status, 2) << args[1] << " " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    // The output file is never created, because each refusal comes before writing.
    EXPECT_FALSE(fs::exists(out));
  }
  // The month of the first value a log axis cannot show is named.
  const CliResult log =
      monthly({"--source", "weather", "--vars", "amb-temp", "--log", "--min", "1", "--max", "100"});
  EXPECT_NE(log.err.find("Log of zero or negative number in point 1"), std::string::npos)
      << log.err;
  // An unknown quantity is a usage error.
  EXPECT_EQ(monthly({"--vars", "excess"}).status, 1);
  EXPECT_EQ(monthly({"--vars", "7"}).status, 1);
  EXPECT_EQ(monthly({"--vars", "0"}).status, 1);
}

}  // namespace
