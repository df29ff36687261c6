// pvorvano-cli study, run as a user runs it, against the study run in this process.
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
#include "core/plot/new_plot.h"
#include "core/study/parametric_study.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pvo::model::ProgramState;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class StudyCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    s.WType[2] = 0;  // economics off: Life Cycle Savings is still calculated
    file_ = (dir_ / "site.PVO").string();
    pvo::params::WriteParamFile(s, file_);
    slope_ = rowLabelled("Array slope");
  }

  /// The file opened as the command opens it.
  ProgramState opened() const {
    ProgramState s;
    pvo::params::ReadParamFile(s, file_);
    s.ArrayType = 1;
    pvo::input::SetupInputSlots(s);
    return s;
  }

  int rowLabelled(const std::string& label) const {
    ProgramState s = opened();
    const auto w = pvo::input::BuildInputWindow(s, 1);
    for (int r = 1; r <= w.rowCount(); ++r) {
      if (w.row(r).Label.rfind(label, 0) == 0) return r;
    }
    return 0;
  }

  /// The study run in this process on the opened file.
  pvo::study::StudyCurve inProcess(ProgramState& s, int row, double low, double high,
                                   pvo::study::StudyResult result) const {
    const auto w = pvo::input::BuildInputWindow(s, 1);
    return pvo::study::RunStudy(s, w, {row, low, high, result});
  }

  CliResult study(const std::vector<std::string>& args) {
    std::vector<std::string> words{"study", file_};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, dir_);
  }

  TempDir tmp_{"pvo-clistudy"};
  const fs::path& dir_ = tmp_.path();
  std::string file_;
  int slope_ = 0;
};

TEST_F(StudyCommandTest, JsonEqualsTheStudyInProcess) {
  struct Case {
    const char* name;
    pvo::study::StudyResult result;
  };
  for (const Case c : {Case{"solar-fraction", pvo::study::StudyResult::SolarFraction},
                       Case{"life-cycle-savings", pvo::study::StudyResult::LifeCycleSavings}}) {
    const CliResult run =
        study({"--row", std::to_string(slope_), "--low", "30", "--high", "48", "--result", c.name});
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    ProgramState s = opened();
    const auto ref = inProcess(s, slope_, 30, 48, c.result);
    EXPECT_EQ(j["row"], slope_);
    EXPECT_EQ(j["label"], "Array slope");
    EXPECT_EQ(j["unit"], "degrees");
    EXPECT_EQ(j["result"], c.name);
    ASSERT_EQ(j["x"].size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(j["x"][i].get<double>(), 30 + 2.0 * static_cast<double>(i));
      EXPECT_EQ(j["y"][i].get<double>(), ref.y[i]) << c.name << " point " << i;
    }
    EXPECT_EQ(j["y_range"][0].get<double>(), static_cast<double>(ref.yRange.Min));
    EXPECT_EQ(j["y_range"][1].get<double>(), static_cast<double>(ref.yRange.Max));
  }
}

TEST_F(StudyCommandTest, TsvHasAHeadingAndTwoColumns) {
  const CliResult run = study({"--row", std::to_string(slope_), "--low", "30", "--high", "48",
                               "--result", "efficiency", "--format", "tsv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Array slope [degrees]\tEfficiency [%]");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 11);
  EXPECT_NE(run.out.find("\n48\t"), std::string::npos) << run.out;
}

TEST_F(StudyCommandTest, AddPlotWritesTheFileWithTheStudysPlotAppended) {
  const std::string out = (dir_ / "with-plot.PVO").string();
  const CliResult run = study({"--row", std::to_string(slope_), "--low", "10", "--high", "60",
                               "--result", "sold", "--add-plot", out});
  ASSERT_EQ(run.status, 0) << run.err;

  ProgramState back;
  pvo::params::ReadParamFile(back, out);
  ASSERT_EQ(back.PlotList.size(), 1u);

  ProgramState s = opened();
  const auto ref = inProcess(s, slope_, 10, 60, pvo::study::StudyResult::Sold);
  std::vector<pvo::plot::TPlotWInfo> expected;
  pvo::plot::MakeNewPlot(expected, pvo::plot::kParametricPlot, {ref.curve});
  EXPECT_EQ(back.PlotList[0], expected[0]);
  EXPECT_EQ(back.PlotList[0].Title, "Plot 1");
  // Everything else is the file as it was: the parameter is stored as before.
  ProgramState original;
  pvo::params::ReadParamFile(original, file_);
  EXPECT_EQ(back.Params, original.Params);
  EXPECT_EQ(back.MonthData, original.MonthData);
}

TEST_F(StudyCommandTest, RefusalsExitWithStatus2AndWriteNoFile) {
  const std::string out = (dir_ / "refused.PVO").string();
  const std::string row = std::to_string(slope_);
  const std::vector<std::vector<std::string>> cases = {
      {"--row", row, "--low", "40", "--high", "40"},
      {"--row", row, "--low", "50", "--high", "40"},
      {"--row", row, "--low", "-10", "--high", "40"},
      {"--row", row, "--low", "10", "--high", "200"},
      {"--row", "1", "--low", "10", "--high", "20"},
      {"--row", "99", "--low", "10", "--high", "20"},
  };
  for (auto args : cases) {
    args.insert(args.end(), {"--result", "bought", "--add-plot", out});
    const CliResult run = study(args);
    EXPECT_EQ(run.status, 2) << args[3] << " " << args[5];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(out));
  }
  // A value its row refuses is named with the row, as the program names a refused field.
  const CliResult low = study({"--row", row, "--low", "-10", "--high", "40", "--result", "bought"});
  EXPECT_NE(low.err.find("(row " + row + "), low value -10: This parameter must be >= "),
            std::string::npos)
      << low.err;
  const CliResult high =
      study({"--row", row, "--low", "10", "--high", "200", "--result", "bought"});
  EXPECT_NE(high.err.find("(row " + row + "), high value 200: This parameter must be"),
            std::string::npos)
      << high.err;
}

}  // namespace
