// pvorvano-cli on damaged and hostile inputs, run as a user runs it: a plot block that cannot be
// read, ranges no axis can store, inputs that never end, names that would steer the terminal,
// an environment naming a window platform that cannot start. Each case pins a fault the tool
// once had; the comment above it says what happened before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/model/bytes.h"
#include "core/model/datarec.h"
#include "core/model/real48.h"
#include "core/params/param_file.h"
#include "core/plot/sample_plots.h"
#include "core/weather/weather_file.h"
#include "support/cli_runner.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::model::ProgramState;
using pvo::testing::CliResult;
using pvo::testing::readBytes;
using pvo::testing::runCli;
using pvo::testing::slurp;
using pvo::testing::TempDir;
using pvo::testing::writeBytes;

/// Sets an environment variable for the lifetime of the object (the tool started by runCli
/// inherits it), and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DamagedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState s = pvo::testing::makeState(1, 1);
    s.WType[2] = 0;
    s.PlotList = pvo::testdata::twoSamplePlots();
    plots_ = (dir_ / "PLOTS.PVO").string();
    pvo::params::WriteParamFile(s, plots_);

    // The same file with the plot count of its plot block damaged (0x7fffffff plots): the
    // reader leaves the plots out and reads the rest.
    s.PlotList.clear();
    const std::size_t blockAt = pvo::params::encodeParamFile(s).size() - 4;
    auto bytes = readBytes(plots_);
    bytes[blockAt] = 0xFF;
    bytes[blockAt + 1] = 0xFF;
    bytes[blockAt + 2] = 0xFF;
    bytes[blockAt + 3] = 0x7F;
    damaged_ = (dir_ / "DAMAGED.PVO").string();
    writeBytes(damaged_, bytes);
  }

  CliResult run(const std::vector<std::string>& args) const { return runCli(args, dir_); }

  TempDir tmp_{"pvo-damaged"};
  const fs::path& dir_ = tmp_.path();
  std::string plots_;
  std::string damaged_;
};

// Before: study --add-plot, monthly --add-plot and optimize --save wrote a copy without the
// plots they could not read and exited 0; writing onto the file itself replaced two plots by
// one. Then the copy was refused, but after a warning line saying the same. Now the refusal
// is the one line on stderr, with the reason, and nothing is written; writing onto the file
// itself is refused as writing over the file read.
TEST_F(DamagedInputTest, CopiesOfAFileWhosePlotsCouldNotBeReadAreRefused) {
  const std::string out = (dir_ / "OUT.PVO").string();
  const std::vector<std::vector<std::string>> commands = {
      {"study", damaged_, "--row", "2", "--low", "10", "--high", "20", "--result", "efficiency",
       "--add-plot", out},
      {"monthly", damaged_, "--vars", "solar", "--add-plot", out},
      {"optimize", damaged_, "--vary", "2:10:20", "--maximize", "solar", "--save", out},
      {"study", damaged_, "--row", "2", "--low", "10", "--high", "20", "--result", "efficiency",
       "--add-plot", damaged_},
  };
  const auto before = readBytes(damaged_);
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " ... " + args.back());
    const CliResult r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Cannot write"), std::string::npos) << r.err;
    if (args.back() == damaged_) {
      EXPECT_NE(r.err.find("the same file as the parameter file"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("plots"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(readBytes(damaged_), before);
  }
}

// Before: every command but plot and info read such a file without a word.
TEST_F(DamagedInputTest, EveryCommandSaysWhenPlotsWereLeftOut) {
  const CliResult calc = run({"calc", damaged_});
  EXPECT_EQ(calc.status, 0) << calc.err;
  EXPECT_NE(calc.err.find("warning:"), std::string::npos) << calc.err;
  EXPECT_NE(calc.err.find("plots could not be read"), std::string::npos) << calc.err;
  EXPECT_NE(calc.err.find("DAMAGED.PVO"), std::string::npos) << calc.err;
  // An intact file gives no warning.
  const CliResult intact = run({"calc", plots_});
  EXPECT_EQ(intact.status, 0) << intact.err;
  EXPECT_EQ(intact.err, "");
  // The copy of an intact file keeps its plots.
  const std::string out = (dir_ / "COPY.PVO").string();
  const CliResult copy = run({"monthly", plots_, "--vars", "solar", "--add-plot", out});
  ASSERT_EQ(copy.status, 0) << copy.err;
  ProgramState back;
  pvo::params::ReadParamFile(back, out);
  EXPECT_EQ(back.PlotList.size(), 3U);
}

// Before: --max 1e309 printed "inf" (not JSON) and stored an infinite axis; an interval giving
// more than 32767 intervals, or a negative one, printed and stored major_ticks -32768 from an
// out-of-range conversion.
TEST_F(DamagedInputTest, MonthlyRefusesRangesAndIntervalsNoAxisCanStore) {
  const std::string out = (dir_ / "OUT.PVO").string();
  const std::vector<std::vector<std::string>> ranges = {
      {"--max", "1e309"},
      {"--min", "-1e309"},
      {"--min", "0", "--max", "100", "--interval", "0.001"},
      {"--min", "0", "--max", "100", "--interval", "-5"},
      {"--min", "-INF", "--max", "INF"},
      {"--min", "-1e308", "--max", "1e308", "--interval", "1e300"},
  };
  for (const auto& range : ranges) {
    std::vector<std::string> args = {"monthly", plots_, "--vars", "solar", "--add-plot", out};
    args.insert(args.end(), range.begin(), range.end());
    SCOPED_TRACE(range[0] + " " + range[1] + (range.size() > 2 ? " ... " + range.back() : ""));
    const CliResult r = run(args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
  // The largest count the field holds is accepted and stored as it is.
  const CliResult most = run({"monthly", plots_, "--vars", "solar", "--min", "0", "--max", "32767",
                              "--interval", "1", "--add-plot", out});
  ASSERT_EQ(most.status, 0) << most.err;
  EXPECT_NE(most.out.find("\"major_ticks\": 32767"), std::string::npos) << most.out;
}

// Before: check --epw /dev/zero grew without end and info /dev/zero ended in std::bad_alloc:
// the size limits looked at what the file system reported, which a device does not.
TEST_F(DamagedInputTest, EndlessInputsAreReadUpToTheLimitAndRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"info", "/dev/zero"}, "larger than"},
      {{"calc", "/dev/zero"}, "larger than"},
      {{"check", plots_, "--epw", "/dev/zero"}, "larger than 32 MB"},
      {{"weather", "import-epw", (dir_ / "OUT.WEA").string(), "/dev/zero"}, "larger than 32 MB"},
      {{"weather", "list", "/dev/zero"}, "records"},
      // A directory is said to be one (it was "larger than 32 MB").
      {{"check", plots_, "--epw", dir_.string()}, "is a directory"},
      {{"info", dir_.string()}, "is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const CliResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "OUT.WEA"));
}

// Before: info printed a file name holding a line feed, ESC and 0xFF as it was, in its first
// line and in "Plots: none read (...)"; weather new and import-epw printed "from <raw path>".
TEST_F(DamagedInputTest, ListingsQuoteFileNamesPrintably) {
  const std::string hostile = "bad\n\x1b[31m\xff";
  const fs::path named = dir_ / (hostile + ".PVO");
  fs::copy_file(damaged_, named);
  const CliResult info = run({"info", named.string()});
  ASSERT_EQ(info.status, 0) << info.err;
  const auto expectPrintable = [](const std::string& text) {
    for (const char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      // No control character but the line ends and tabs of the listing, and no byte that
      // UTF-8 never holds (the raw 0xFF of the name).
      EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F && c < 0xC0) ||
                  (c >= 0xC2 && c <= 0xF4))
          << "byte " << static_cast<int>(c) << " in " << text;
    }
  };
  expectPrintable(info.out);
  EXPECT_NE(info.out.find("bad\\x0A\\x1B[31m\\xFF.PVO"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("none read ("), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find("none read (" + dir_.string() + "/bad\n"), std::string::npos);

  pvo::model::DataRec rec;
  rec.setName("Somewhere");
  rec.Latitude = pvo::model::Real48::fromDouble(40);
  const fs::path source = dir_ / (hostile + ".WEA");
  pvo::weather::createWeatherFile(source, {rec});
  const CliResult made =
      run({"weather", "new", (dir_ / "NEW.WEA").string(), source.string() + ":1"});
  ASSERT_EQ(made.status, 0) << made.err;
  expectPrintable(made.out);
  EXPECT_NE(made.out.find("from "), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("bad\\x0A\\x1B[31m\\xFF.WEA:1"), std::string::npos) << made.out;
}

// Before: plot and report aborted (SIGABRT) when QT_QPA_PLATFORM named a platform that cannot
// start; they draw off screen by design.
TEST_F(DamagedInputTest, PicturesAreDrawnOffScreenWhateverThePlatformVariableSays) {
  const ScopedEnv noDisplay("DISPLAY", nullptr);
  const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  for (const char* platform : {"xcb", "no-such-platform"}) {
    SCOPED_TRACE(platform);
    const ScopedEnv env("QT_QPA_PLATFORM", platform);
    const fs::path png = dir_ / "p.png";
    const CliResult plot = run({"plot", plots_, "--output", png.string(), "--size", "200x150"});
    EXPECT_EQ(plot.status, 0) << plot.err;
    EXPECT_TRUE(fs::exists(png));
    fs::remove(png);
    const fs::path pdf = dir_ / "r.pdf";
    const CliResult report = run({"report", plots_, "--items", "system", "--output", pdf.string()});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(fs::exists(pdf));
    fs::remove(pdf);
  }
}

// Before: a plot title or text holding control bytes went into the SVG as they were, which is
// not well-formed XML ("PCDATA invalid Char value 27").
TEST_F(DamagedInputTest, SvgHoldsNoCharacterXmlForbids) {
  ProgramState s = pvo::testing::makeState(1, 1);
  s.PlotList = pvo::testdata::twoSamplePlots();
  s.PlotList[0].Title = "Title\x1b[2J\x01\x7f";
  ASSERT_FALSE(s.PlotList[0].PlotText.empty());
  s.PlotList[0].PlotText[0].theText = "Text\x1b\x02\x0b end";
  s.PlotList[0].Curves[0].AxisName[1] = "Axis\x1b\x1f";
  const std::string file = (dir_ / "CONTROL.PVO").string();
  pvo::params::WriteParamFile(s, file);
  const fs::path svg = dir_ / "p.svg";
  const CliResult r = run({"plot", file, "--output", svg.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = slurp(svg);
  ASSERT_FALSE(text.empty());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    EXPECT_FALSE(c < 0x20 && c != '\t' && c != '\n' && c != '\r') << "byte " << static_cast<int>(c);
  }
  // The printable rest of the texts is kept.
  EXPECT_NE(text.find("Text end"), std::string::npos);
  EXPECT_NE(text.find("[2J"), std::string::npos);
}

// Before: a legal 253-byte output name was refused because the hidden temporary name beside
// it is 8 bytes longer than the name.
TEST_F(DamagedInputTest, AnOutputNameOfLegalLengthIsWritten) {
  const std::string name = std::string(253 - 4, 'n') + ".PVO";
  const fs::path out = dir_ / name;
  const CliResult r = run({"monthly", plots_, "--vars", "solar", "--add-plot", out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(out));
  // Nothing else is left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    static_cast<void>(entry);
    ++files;
  }
  EXPECT_EQ(files, 4);  // PLOTS.PVO, DAMAGED.PVO, stderr.txt and the output
}

// Before: the overflow of a record's values in SI units was said without the file or the
// record.
TEST_F(DamagedInputTest, WeatherShowNamesTheFileAndTheRecordOfAnOverflow) {
  pvo::model::DataRec ok;
  ok.setName("Fine");
  pvo::model::DataRec huge;
  huge.setName("Huge");
  for (std::size_t m = 1; m <= 12; ++m) huge.H9[m] = pvo::model::Real48::fromDouble(1.6e38);
  const fs::path wea = dir_ / "HUGE.WEA";
  pvo::weather::createWeatherFile(wea, {ok, huge});
  const CliResult r = run({"weather", "show", wea.string(), "2"});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.err.find("HUGE.WEA"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("record 2 (byte 455"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Huge"), std::string::npos) << r.err;
}

// Before: --vary read numbers with the C library: "5e-324" was "not a number" while "0x10"
// was taken as 16. It reads them as the program's fields do. (Row 999 does not exist: a number
// that is read ends in that refusal instead.)
TEST_F(DamagedInputTest, VaryReadsNumbersAsTheProgramsFieldsDo) {
  struct Case {
    const char* vary;
    bool number;
  };
  const Case cases[] = {
      {"999:0x10:60", false},  {"999:10:6e1x", false},  {"999:1e400:60", false},
      {"999:5e-324:60", true}, {"999:1E1:6.0e1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vary);
    const CliResult r = run({"optimize", plots_, "--vary", c.vary, "--maximize", "solar"});
    const bool notANumber = r.err.find("is not a number") != std::string::npos;
    EXPECT_EQ(notANumber, !c.number) << r.err;
    if (!c.number) {
      EXPECT_EQ(r.status, 1);
    }
  }
}

// Before: the numbers of study and sun went through the option parser's own syntax, which
// takes "0x10" as 16 and refuses "5e-324"; every numeric option now reads as --vary does.
TEST_F(DamagedInputTest, NumericOptionsReadNumbersAsTheProgramsFieldsDo) {
  struct Case {
    std::vector<std::string> args;  // the command with "{}" where the number goes
    const char* option;
  };
  const std::string sunTime = "2003-10-17T12:30:30-07:00";
  const Case cases[] = {
      {{"study", plots_, "--row", "9", "--low", "{}", "--high", "60", "--result", "solar-fraction"},
       "--low"},
      {{"study", plots_, "--row", "9", "--low", "10", "--high", "{}", "--result", "solar-fraction"},
       "--high"},
      {{"sun", "--lat", "{}", "--lon", "0", "--time", sunTime}, "--lat"},
      {{"sun", "--lat", "40", "--lon", "0", "--time", sunTime, "--pressure", "{}"}, "--pressure"},
      {{"sun", "--lat", "40", "--lon", "0", "--time", sunTime, "--slope", "{}", "--azimuth", "0"},
       "--slope"},
  };
  const struct {
    const char* text;
    bool number;
  } numbers[] = {{"0x10", false}, {"1e400", false}, {"16 ", false}, {"1.6E1", true}};
  for (const Case& c : cases) {
    for (const auto& n : numbers) {
      std::vector<std::string> args = c.args;
      std::replace(args.begin(), args.end(), std::string("{}"), std::string(n.text));
      SCOPED_TRACE(std::string(c.option) + " " + n.text);
      const CliResult r = run(args);
      if (n.number) {
        EXPECT_EQ(r.err.find("is not a number"), std::string::npos) << r.err;
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string(c.option) + ": \"" + n.text + "\" is not a number"),
                  std::string::npos)
            << r.err;
      }
    }
  }
}

}  // namespace
