// pvorvano-cli plot, run as a user runs it: pictures of the plots of a parameter file, and the
// refusals that write nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/params/hand_written_pvo.h"
#include "core/params/param_file.h"
#include "core/plot/sample_plots.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::model::ProgramState;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::slurp;
using pvo::testing::TempDir;

class PlotCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    noPlots_ = (dir_ / "NOPLOTS.PVO").string();
    pvo::params::WriteParamFile(s, noPlots_);
    s.PlotList = pvo::testdata::twoSamplePlots();
    plots_ = (dir_ / "PLOTS.PVO").string();
    pvo::params::WriteParamFile(s, plots_);
  }

  CliResult run(const std::vector<std::string>& args) const { return runCli(args, dir_); }

  /// The files of the folder other than the inputs and the captured stderr.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "NOPLOTS.PVO" && name != "PLOTS.PVO" && name != "HAND.PVO" &&
          name != "stderr.txt") {
        names.push_back(name);
      }
    }
    return names;
  }

  TempDir tmp_{"pvo-plotcmd"};
  const fs::path& dir_ = tmp_.path();
  std::string plots_;
  std::string noPlots_;
};

/// Width and height of a PNG file from its header chunk (big-endian at bytes 16 and 20).
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
  const auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST_F(PlotCommandTest, WritesPngSvgAndPdfOfTheChosenPlot) {
  for (const char* name : {"p.png", "p.svg", "p.pdf"}) {
    SCOPED_TRACE(name);
    const fs::path out = dir_ / name;
    const CliResult r =
        run({"plot", plots_, "--plot", "2", "--output", out.string(), "--size", "320x240"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(fs::exists(out));
  }
  const std::string png = slurp(dir_ / "p.png");
  ASSERT_EQ(png.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  EXPECT_EQ(pngSize(png), (std::pair<std::uint32_t, std::uint32_t>{320, 240}));

  const std::string svg = slurp(dir_ / "p.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 320 240\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Plot 2</title>"), std::string::npos);

  // 320 x 240 px at 96 px/in: a page of 240 x 180 pt.
  const std::string pdf = slurp(dir_ / "p.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+))")));
  EXPECT_DOUBLE_EQ(std::stod(box[1]), 240);
  EXPECT_DOUBLE_EQ(std::stod(box[2]), 180);
}

TEST_F(PlotCommandTest, DefaultsToTheWholePlotAndTheFirstPlotWithoutADisplay) {
  // Nothing in the environment points at a display or a platform: the command picks Qt's
  // offscreen platform itself.
  const fs::path out = dir_ / "first.PNG";
  const char* const names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    ::unsetenv(name);
  }
  const CliResult r = run({"plot", plots_, "-o", out.string()});
  for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole plot: at least the plot window's 700 x 500, more where the plot reaches further
  // (this one's right-hand axis title), the same picture as that size given with --size.
  const auto [width, height] = pngSize(slurp(out));
  EXPECT_GE(width, 700u);
  EXPECT_GE(height, 500u);
  const fs::path sized = dir_ / "sized.png";
  ASSERT_EQ(run({"plot", plots_, "-o", sized.string(), "--size",
                 std::to_string(width) + "x" + std::to_string(height)})
                .status,
            0);
  EXPECT_EQ(slurp(sized), slurp(out));
  // The first plot, not the second: the same picture as --plot 1.
  const fs::path one = dir_ / "one.png";
  ASSERT_EQ(run({"plot", plots_, "--plot", "1", "-o", one.string()}).status, 0);
  EXPECT_EQ(slurp(one), slurp(out));
}

TEST_F(PlotCommandTest, RefusalsGiveOneLineExitTwoAndWriteNothing) {
  const std::string hand = (dir_ / "HAND.PVO").string();
  const auto bytes = pvo::testdata::handWrittenFile();  // its one plot record is junk
  std::ofstream(hand, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const std::string png = (dir_ / "out.png").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of the error line
  };
  const Case cases[] = {
      {{"plot", plots_, "--plot", "3", "-o", png}, plots_ + " has no plot 3; it holds 2 plots"},
      {{"plot", plots_, "--plot", "0", "-o", png}, "--plot 0: expected a plot number"},
      {{"plot", plots_, "--plot", "one", "-o", png}, "--plot one: expected a plot number"},
      {{"plot", plots_, "--plot", "-1", "-o", png}, "--plot -1: expected a plot number"},
      {{"plot", noPlots_, "-o", png}, noPlots_ + " holds no plots"},
      {{"plot", hand, "-o", png}, hand + ": the plots could not be read"},
      {{"plot", plots_, "-o", png, "--size", "49x100"},
       "--size 49x100: each side must be 50 to 8000"},
      {{"plot", plots_, "-o", png, "--size", "100x8001"}, "each side must be 50 to 8000 pixels"},
      {{"plot", plots_, "-o", png, "--size", "700"}, "--size 700: expected WIDTHxHEIGHT"},
      {{"plot", plots_, "-o", png, "--size", "700x"}, "expected WIDTHxHEIGHT"},
      {{"plot", plots_, "-o", png, "--size", "7e2x500"}, "expected WIDTHxHEIGHT"},
      {{"plot", plots_, "-o", (dir_ / "out.jpg").string()},
       (dir_ / "out.jpg").string() + ": unknown picture format"},
      {{"plot", plots_, "-o", (dir_ / "no-folder" / "out.pdf").string()},
       (dir_ / "no-folder" / "out.pdf").string()},
      {{"plot", (dir_ / "MISSING.PVO").string(), "-o", png}, "MISSING.PVO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[3] + " " + c.args.back());
    const CliResult r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(written(), std::vector<std::string>{});
  }
}

}  // namespace
