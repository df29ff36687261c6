// Runs the built pvorvano-cli on parameter files written here and checks what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/params/hand_written_pvo.h"
#include "core/params/param_file.h"
#include "core/plot/sample_plots.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace pvo::cli {
namespace {

namespace fs = std::filesystem;
using model::MonthArray;
using model::ProgramState;
using model::Real48;
using testing::CliResult;
using testing::runCli;
using testing::TempDir;

// Each test gets its own TempDir. run() passes the arguments and that directory to runCli, and the
// CliResult carries the exit status, standard output and standard error.
class InfoCommandTest : public ::testing::Test {
 protected:
  CliResult run(const std::vector<std::string>& args) const { return runCli(args, dir_); }

  TempDir tmp_{"pvo-info"};
  // dir_ is a reference into tmp_, and it only works because tmp_ is declared first. Members are
  // initialised in declaration order, so with the two swapped the reference would bind to an
  // object not yet constructed.
  const fs::path& dir_ = tmp_.path();
};

/// The first line of `text` that contains `key`.
std::string lineWith(const std::string& text, const std::string& key) {
  // The text is scanned line by line from the start, so when several lines contain the key, the
  // earliest one wins.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(key) != std::string::npos) return line;
  }
  // The placeholder cannot contain the expected value, so a missing label makes the caller's
  // find() check fail instead of reading past the text.
  return "(no line with \"" + key + "\")";
}

/// The first line of `text` that starts with `key`.
std::string lineStartingWith(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // rfind with start position 0 only compares at the very beginning, so it is a prefix test that
    // never scans the rest of the line.
    if (line.rfind(key, 0) == 0) return line;
  }
  return "(no line starting with \"" + key + "\")";
}

/// Battery storage system with economics, SI units, one monthly row and the schedule.
ProgramState sampleState() {
  // The "info" tests below check this state's values on the printed lines. WType[2] is the entry
  // that turns economics on or off: with 1 here the output says "Economics: on", and setting it to
  // 0 gives "off".
  ProgramState s;
  s.Units = model::UnitSystemType::SI;
  s.WType = {0, 2, 1};
  s.CurrentCityNo = 5;
  s.WDFile = "CITIES.WEA";
  s.CurrentDataRec.setName("BOULDER CO");
  s.LocationName = "BOULDER CO";
  s.CurrentDataRec.Latitude = Real48::fromDouble(40.02);
  s.CurrentDataRec.H9[1] = Real48::fromDouble(9876);
  // H9[1] and T9[7] are the cells the tests find on the H9 and T9 lines, with 9876 printed as a
  // whole number and 22.5 as is.
  s.CurrentDataRec.T9[7] = Real48::fromDouble(22.5);

  s.Params.set(1, 2, 0, 0);  // slot held in SI
  s.Params.set(1, 2, 2, 45);
  s.Params.set(1, 2, 3, 0.12);
  s.Params.set(1, 2, 5, -993);  // monthly, slot 3
  s.Params.set(1, 2, 9, 12.5);
  s.Params.set(1, 2, 11, 20.5);  // first array row: area
  s.Params.set(1, 2, 12, 40);
  s.Params.set(1, 2, 16, 35);  // sixth CPC row
  MonthArray monthly{};
  monthly[0] = Real48::fromDouble(1205);
  // Entry 0 holds 1205 and is not part of the Jan..Dec row. Months 1..12 get m/1000, so the row
  // prints 0.001 for January up to 0.012 for December.
  for (int m = 1; m <= 12; ++m) monthly[m] = Real48::fromDouble(m / 1000.0);
  // The monthly row goes into slot 3, the slot the -993 marker on row 5 names.
  s.MonthData[3] = monthly;

  s.Params.set(2, 1, 0, 0);
  s.Params.set(2, 1, 14, 2);  // Consider rebates: No
  s.Params.set(2, 1, 20, -1008);
  s.Params.set(2, 1, 21, 0.08);
  s.Params.set(2, 1, 27, 3);  // Mar
  for (int y = 1; y <= 10; ++y) s.Schedules[2][y] = Real48::fromDouble(10.0 * y);
  // Only July (7), hour 13 is non-zero, so the July row of the load table prints 750 in its 13th
  // cell and 0 in the other 23.
  s.Load[7][13] = 750;
  return s;
}

TEST_F(InfoCommandTest, ShowsLocationRowsAndLoad) {
  ProgramState s = sampleState();
  const std::string file = (dir_ / "SAMPLE.PVO").string();
  // The file comes from the program's own writer, so this test covers the writer and the info
  // reader together.
  params::WriteParamFile(s, file);

  const CliResult r = run({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string& o = r.out;
  // Every check finds a labelled line first and then searches only inside it, so a value printed
  // on some other line cannot satisfy it.
  EXPECT_NE(lineWith(o, "Units:").find("SI"), std::string::npos);
  EXPECT_NE(lineWith(o, "System:").find("Battery Storage System"), std::string::npos);
  EXPECT_NE(lineWith(o, "Economics:").find("on"), std::string::npos);
  EXPECT_NE(lineWith(o, "Weather file:").find("CITIES.WEA"), std::string::npos);
  EXPECT_NE(lineWith(o, "Record:").find("5"), std::string::npos);
  EXPECT_NE(lineWith(o, "Latitude:").find("40.02 degrees"), std::string::npos);
  // The spaces around 9876 stop it matching inside a longer number.
  EXPECT_NE(lineWith(o, "H9  [kJ/m^2 per day]").find(" 9876 "), std::string::npos);
  // The degree sign is written as its UTF-8 bytes. The literal is split because C and F are hex
  // digits, and "\xB0C" would otherwise be read as one longer escape.
  EXPECT_NE(lineWith(o,
                     "T9  [\xC2\xB0"
                     "C]")
                .find("22.5"),
            std::string::npos);

  EXPECT_NE(lineWith(o, "City").find("BOULDER CO"), std::string::npos);
  EXPECT_NE(lineWith(o, "Cell temperature at NOCT")
                .find("45.0 \xC2\xB0"
                      "C"),
            std::string::npos);
  // The stored 0.12 is printed with three decimals.
  EXPECT_NE(lineWith(o, "Array reference efficiency").find("0.120"), std::string::npos);
  EXPECT_NE(lineWith(o, "Array temperature coefficient").find("Monthly (slot 3)"),
            std::string::npos);
  // Monthly values are printed to three decimals and separated by two spaces; this checks the
  // start of the row and the next line checks its end.
  EXPECT_NE(lineWith(o, "Jan..Dec:").find("0.001  0.002  0.003"), std::string::npos);
  EXPECT_NE(lineWith(o, "Jan..Dec:").find("0.012"), std::string::npos);
  EXPECT_NE(lineWith(o, "Effective battery capacity").find("12.5 kW-hr"), std::string::npos);
  // In SI the area 20.5 is printed with two decimals and the unit m^2.
  EXPECT_NE(lineWith(o, "Array area").find("20.50 m^2"), std::string::npos);
  EXPECT_NE(lineWith(o, "Array slope").find("40 degrees"), std::string::npos);
  // With the default array kind, the flat-plate rows are shown and the concentrator row 16 is not.
  // The --array test further down brings that row back.
  EXPECT_NE(o.find("flat-plate"), std::string::npos);
  EXPECT_EQ(o.find("Acceptance half-angle"), std::string::npos);

  EXPECT_NE(lineWith(o, "Consider rebates").find("No"), std::string::npos);
  EXPECT_NE(lineWith(o, "Commercial depreciation schedule").find("Schedule"), std::string::npos);
  EXPECT_NE(lineWith(o, "years 1..10:").find("10  20  30  40  50  60  70  80  90  100"),
            std::string::npos);
  // The price 0.08 is printed with four decimals and its unit.
  EXPECT_NE(lineWith(o, "Price of electricity").find("0.0800 $/kW-hr"), std::string::npos);
  // Row 27 holds 3, and info prints it as a month name.
  EXPECT_NE(lineWith(o, "Month start on-peak rates").find("Mar"), std::string::npos);

  // Load: 13 rows of 24 hours; July hour 13.
  const std::string july = lineStartingWith(o, "Jul ");
  // The July row is read as whitespace-separated cells: first the month label, then the 24 hourly
  // values.
  std::istringstream cells(july);
  std::string cell;
  cells >> cell;
  EXPECT_EQ(cell, "Jul");
  for (int h = 1; h <= 24; ++h) {
    cells >> cell;
    EXPECT_EQ(cell, h == 13 ? "750" : "0") << h;
  }
}

// A file laid out by hand (not by the program's writer): English units, stand-alone system,
// all locations of a weather file, a monthly row and the depreciation schedule.
TEST_F(InfoCommandTest, ShowsAHandWrittenFile) {
  const std::string file = (dir_ / "HAND.PVO").string();
  const auto bytes = testdata::handWrittenFile();
  // Binary mode writes the fixture bytes exactly as given, with no newline translation.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const CliResult r = run({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& o = r.out;
  EXPECT_NE(lineWith(o, "Units:").find("English"), std::string::npos);
  EXPECT_NE(lineWith(o, "System:").find("Stand-Alone System"), std::string::npos);
  EXPECT_NE(lineWith(o, "Weather file:").find("SAMPLE.WEA"), std::string::npos);
  EXPECT_NE(lineWith(o, "Name:").find("All in SAMPLE.WEA"), std::string::npos);
  EXPECT_NE(lineWith(o, "Latitude:").find("40.00 degrees"), std::string::npos);
  // In English units the H9 line uses Btu/ft^2 and this file's first value is 0.
  EXPECT_NE(lineWith(o, "H9  [Btu/ft^2 per day]").find(" 0 "), std::string::npos);
  EXPECT_NE(lineWith(o,
                     "T9  [\xC2\xB0"
                     "F]")
                .find("150.0"),
            std::string::npos);
  // The section heading names both the unit system and the system kind.
  EXPECT_NE(lineWith(o, "values in English units").find("Stand-Alone System"), std::string::npos);
  EXPECT_NE(lineWith(o, "Cell temperature at NOCT")
                .find("0.5 \xC2\xB0"
                      "F"),
            std::string::npos);
  EXPECT_NE(lineWith(o, "Array reference temperature").find("Monthly (slot 5)"), std::string::npos);
  EXPECT_NE(lineWith(o, "Jan..Dec:").find("201.0  202.0"), std::string::npos);
  EXPECT_NE(lineWith(o, "years 1..10:").find("10  20  30"), std::string::npos);
  // Load cells are printed as whole numbers, so the stored 3005.5 appears as 3006.
  EXPECT_NE(lineStartingWith(o, "Mar ").find(" 3006 "), std::string::npos);  // 3005.5 W
}

TEST_F(InfoCommandTest, ShowsThePlotsSavedWithTheFile) {
  ProgramState s = sampleState();
  const std::string plain = (dir_ / "PLAIN.PVO").string();
  // The two files differ only in PlotList, so any difference in the Plots lines comes from the
  // saved plots.
  params::WriteParamFile(s, plain);
  s.PlotList = testdata::twoSamplePlots();
  const std::string withPlots = (dir_ / "PLOTS.PVO").string();
  params::WriteParamFile(s, withPlots);

  const CliResult none = run({"info", plain});
  ASSERT_EQ(none.status, 0) << none.err;
  // The whole line is compared, so the label's padding and the word "none" are fixed.
  EXPECT_EQ(lineStartingWith(none.out, "Plots:"), "Plots:      none");

  const CliResult r = run({"info", withPlots});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lineStartingWith(r.out, "Plots:"), "Plots:      2");
  EXPECT_EQ(lineStartingWith(r.out, "  Plot 1"), "  Plot 1 (parametric): 2 curves, 5 texts");
  // The count agrees with its noun: "2 curves" but "1 curve".
  EXPECT_EQ(lineStartingWith(r.out, "  Plot 2"), "  Plot 2 (monthly): 1 curve, 2 texts");
  // An axis range is printed as "from to to", with "log" after it when that axis is logarithmic.
  EXPECT_EQ(lineWith(r.out, "curve 2:"),
            "    curve 2: Solar fraction against Array area m^2, 5 points, X 1 to 100 log, "
            "Y -0.25 to 20");
  EXPECT_EQ(lineWith(r.out, "Radiation"),
            "    curve 1: Radiation kJ/m^2 against Month, 12 points, X 1 to 12, "
            "Y 100 to 10000 log");
}

TEST_F(InfoCommandTest, NumbersThePlotsByPlaceWhenTheirCaptionsDiffer) {
  // Captions keep the number a plot was made with; after the first plot was closed, "Plot 2" is
  // the first plot, the one `plot --plot 1` draws. A caption's control bytes stay on its line.
  ProgramState s = sampleState();
  s.PlotList = testdata::twoSamplePlots();
  // The first plot is removed and a fresh copy of it is appended. The list is then the old second
  // plot followed by the old first, whose caption no longer matches its position.
  s.PlotList.erase(s.PlotList.begin());
  s.PlotList.push_back(testdata::twoSamplePlots().front());
  // The line feed in the new title checks that a caption's control bytes are escaped.
  s.PlotList.back().Title = "Plot\n7";
  const std::string file = (dir_ / "CLOSED.PVO").string();
  params::WriteParamFile(s, file);
  const CliResult r = run({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // When a caption differs from "Plot n" for its position, it is quoted after the positional
  // number.
  EXPECT_EQ(lineStartingWith(r.out, "  Plot 1"), "  Plot 1 \"Plot 2\" (monthly): 1 curve, 2 texts");
  // The line feed is printed as \x0A, so the entry stays on one line.
  EXPECT_EQ(lineStartingWith(r.out, "  Plot 2"),
            "  Plot 2 \"Plot\\x0A7\" (parametric): 2 curves, 5 texts");
}

TEST_F(InfoCommandTest, SaysWhenThePlotsCouldNotBeRead) {
  const std::string file = (dir_ / "HAND.PVO").string();
  const auto bytes = testdata::handWrittenFile();  // its one plot record is junk
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const CliResult r = run({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // find(...) == 0 requires the Plots line to start with this text, which includes the file path.
  // Status 0 shows that unreadable plots do not fail the command.
  EXPECT_EQ(lineStartingWith(r.out, "Plots:")
                .find("Plots:      none read (" + file + ": the plots could not be read"),
            0u)
      << r.out;
}

TEST_F(InfoCommandTest, ArrayKindOptionShowsThoseRows) {
  ProgramState s = sampleState();
  // With WType[2] at 0, economics is off, so the economic rows are left out.
  s.WType[2] = 0;
  const std::string file = (dir_ / "CPC.PVO").string();
  params::WriteParamFile(s, file);
  // --array 2 asks for the rows of array kind 2. Among them is row 16, which sampleState set to
  // 35.
  const CliResult r = run({"info", "--array", "2", file});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string row = lineWith(r.out, "Acceptance half-angle");
  // The row number 16 appears with two spaces on each side in the printed row.
  EXPECT_NE(row.find("  16  "), std::string::npos) << row;
  EXPECT_NE(row.find("35 degrees"), std::string::npos) << row;
  EXPECT_NE(lineWith(r.out, "Economics:").find("off"), std::string::npos);
  EXPECT_EQ(r.out.find("Price of electricity"), std::string::npos);
}

TEST_F(InfoCommandTest, UnreadableFileGivesOneLineError) {
  const std::string file = (dir_ / "SHORT.PVO").string();
  // The file holds only a version text and nothing after it, so reading it fails just like reading
  // a missing file.
  std::ofstream(file) << "5.80";
  for (const std::string& target : {file, (dir_ / "MISSING.PVO").string()}) {
    SCOPED_TRACE(target);
    const CliResult r = run({"info", target});
    // A file that cannot be read exits with 2 and prints nothing on standard output.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("pvorvano-cli: Cannot read " + target), 0u) << r.err;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  const CliResult bad = run({"info", "--array", "7", file});
  // An array kind outside the accepted ones is a usage error and exits with 1, not 2.
  EXPECT_EQ(bad.status, 1);
}

TEST_F(InfoCommandTest, FileTextIsPrintedAsOneLineOfUtf8) {
  // The version text of a damaged file, and a file name, once reached stderr as they were: a
  // line feed split the message, the byte 0xB2 made it invalid UTF-8 and an escape sequence
  // cleared the terminal.
  std::vector<std::uint8_t> bytes = params::encodeParamFile(sampleState());
  const std::uint8_t version[] = {'5', '.', '8', '\n', 0xB2, 0x1B, '[', '2', 'J'};
  // A valid encoded file has its first bytes overwritten, so only the version text is damaged.
  std::copy(std::begin(version), std::end(version), bytes.begin());
  // The file name itself contains a line feed, which POSIX file names allow.
  const fs::path file = dir_ / "BAD\nNAME.PVO";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  CliResult r = run({"info", file.string()});
  EXPECT_EQ(r.status, 2);
  // Control bytes in both the path and the version text become \xNN escapes, and the byte 0xB2 is
  // converted to its two-byte UTF-8 form.
  EXPECT_EQ(r.err, "pvorvano-cli: Cannot read " + dir_.string() + "/BAD\\x0ANAME.PVO" +
                       ": the version text \"5.8\\x0A\xC2\xB2\\x1B[2J\" is not a number\n");

  // The location name as stored (Windows-1252) is shown with its controls escaped.
  ProgramState s = sampleState();
  s.CurrentDataRec.setName("BOULDER\x1B[2J \xB2");
  const std::string good = (dir_ / "NAME.PVO").string();
  params::WriteParamFile(s, good);
  r = run({"info", good});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole Name line is compared: ESC is escaped, 0xB2 is converted to UTF-8, and the label
  // padding is fixed.
  EXPECT_EQ(lineWith(r.out, "Name:"), "  Name:          BOULDER\\x1B[2J \xC2\xB2");
}

TEST_F(InfoCommandTest, HelpDescribesTheCommand) {
  const CliResult r = run({"info", "--help"});
  // Help goes to standard output and exits with 0.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("parameter file"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pvo::cli
