// pvorvano-cli report, run as a user runs it: the default file's report as a PDF, read back
// with pdftotext and pdfinfo (poppler-utils), and the refusals that write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::shellQuoted;
using pvo::testing::TempDir;

using pvo::testing::shellOutput;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

/// Words of a text separated by blanks and tabs.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream stream(line);
  for (std::string w; stream >> w;) out.push_back(w);
  return out;
}

class ReportCommandTest : public ::testing::Test {
 protected:
  CliResult run(const std::vector<std::string>& args) const { return runCli(args, dir_); }

  /// The PDF's text, pages separated by form feeds, each line's words as laid out.
  std::string pdfText(const fs::path& pdf) const {
    return shellOutput("pdftotext -layout " + shellQuoted(pdf.string()) + " - 2>/dev/null");
  }
  int pdfPages(const fs::path& pdf) const {
    const std::string info = shellOutput("pdfinfo " + shellQuoted(pdf.string()) + " 2>/dev/null");
    std::smatch m;
    if (!std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) return -1;
    return std::stoi(m[1]);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "stderr.txt") names.push_back(e.path().filename().string());
    }
    return names;
  }

  TempDir tmp_{"pvo-report"};
  const fs::path& dir_ = tmp_.path();
  const std::string defaults_ = std::string(PVORVANO_BIN_DIR) + "/Defaults.PVO";
};

TEST_F(ReportCommandTest, DefaultReportHoldsTheResultsWindowsTextsOnNumberedPages) {
  if (shellOutput("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  const fs::path pdf = dir_ / "report.pdf";
  const CliResult r = run({"report", defaults_, "--output", pdf.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string text = pdfText(pdf);

  // The results windows' texts, as `calc --format tsv` gives them: the year row and the
  // life-cycle savings, word for word on one printed line.
  const CliResult calc = run({"calc", defaults_, "--format", "tsv"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  std::vector<std::string> year, savings;
  for (const std::string& line : split(calc.out, '\n')) {
    if (line.rfind(" Yr\t", 0) == 0) year = words(line);
    if (line.rfind("Life Cycle Savings\t", 0) == 0) savings = words(line);
  }
  ASSERT_EQ(year.size(), 7u);
  ASSERT_EQ(savings.size(), 4u);
  int yearLines = 0, savingsLines = 0;
  for (const std::string& line : split(text, '\n')) {
    const std::vector<std::string> w = words(line);
    if (w == year) ++yearLines;
    if (w == savings) ++savingsLines;
  }
  EXPECT_EQ(yearLines, 1);
  EXPECT_EQ(savingsLines, 1);

  // Every page has its header, numbered 1..n, and the file has n pages; the version is on
  // the first page only.
  const std::vector<std::string> pages = [&] {
    std::vector<std::string> p = split(text, '\f');
    while (!p.empty() && words(p.back()).empty()) p.pop_back();
    return p;
  }();
  const int n = pdfPages(pdf);
  ASSERT_GT(n, 5);  // parameters, results, twelve hourly tables, cash flow, plots
  ASSERT_EQ(static_cast<int>(pages.size()), n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const std::string& page = pages[static_cast<std::size_t>(i)];
    EXPECT_NE(page.find("File:"), std::string::npos);
    EXPECT_TRUE(std::regex_search(page, std::regex("Page " + std::to_string(i + 1) + "\\b")));
    EXPECT_EQ(page.find("Orvano Ver. 3.63W") != std::string::npos, i == 0);
  }
  // The hourly tables of the twelve months, in order.
  std::size_t at = 0;
  for (const char* month :
       {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
    std::smatch m;
    const std::string rest = text.substr(at);
    ASSERT_TRUE(std::regex_search(rest, m, std::regex(std::string(month) + " +Solar"))) << month;
    at += static_cast<std::size_t>(m.position(0)) + 1;
  }
}

TEST_F(ReportCommandTest, ChosenItemsOnA4) {
  if (shellOutput("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  const fs::path pdf = dir_ / "monthly.pdf";
  const CliResult r = run({"report", defaults_, "--output", pdf.string(), "--items",
                           "monthly,hourly", "--month", "7", "--paper", "a4"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pdfPages(pdf), 1);
  const std::string info = shellOutput("pdfinfo " + shellQuoted(pdf.string()));
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Jul"), std::string::npos);
  EXPECT_EQ(text.find("Life Cycle Savings"), std::string::npos);
  EXPECT_EQ(text.find("Utility Interface System"), std::string::npos);
}

// The weather item prints the location's grid as the weather-data dialog shows it.
TEST_F(ReportCommandTest, WeatherItemPrintsTheLocationsMonthlyData) {
  if (shellOutput("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  const fs::path pdf = dir_ / "weather.pdf";
  const CliResult r = run({"report", defaults_, "--output", pdf.string(), "--items", "weather"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Weather data for Denver CO (Lat.=39.8)"), std::string::npos) << text;
  EXPECT_NE(text.find("[kJ/m^2]"), std::string::npos) << text;
  // January of the default location: radiation, temperature and reflectance as the grid shows.
  bool january = false;
  std::stringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    const auto w = words(l);
    if (!w.empty() && w[0] == "Jan") {
      january = true;
      ASSERT_EQ(w.size(), 5u) << l;
      EXPECT_EQ(w[1], "9016");
      EXPECT_EQ(w[2], "0.8");
      EXPECT_EQ(w[4], "0.22");
    }
  }
  EXPECT_TRUE(january) << text;
}

/// The lines of a report's text without the page headers and blank lines, blanks collapsed:
/// what the items printed, as one run of lines across the page breaks.
std::vector<std::string> bodyLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string line : split(text, '\n')) {
    for (char& c : line) {
      if (c == '\f') c = ' ';
    }
    const std::vector<std::string> w = words(line);
    if (w.empty() || line.find("File:") != std::string::npos ||
        line.find("Orvano Ver.") != std::string::npos ||
        std::regex_search(line, std::regex("Page \\d+\\s*$")))
      continue;
    std::string joined;
    for (const std::string& word : w) joined += (joined.empty() ? "" : " ") + word;
    lines.push_back(joined);
  }
  return lines;
}

// Pins a fault: `report --help` listed hourly before economic-output, while the PDF prints the
// economic output and the weather data first. Each item printed alone gives the lines it starts
// with; the whole report must hold those starts in the order the help lists the items.
TEST_F(ReportCommandTest, HelpListsTheItemsInTheOrderThePdfPrintsThem) {
  if (shellOutput("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  const CliResult help = run({"report", "--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(help.out, m, std::regex("in print order: ([a-z,-]+)"))) << help.out;
  const std::vector<std::string> order = split(m[1], ',');
  ASSERT_EQ(order.size(), 8u) << m[1];
  // The closing text describes them in the same order.
  std::size_t described = 0;
  for (const std::string& item : order) {
    const std::size_t at = help.out.find(item + " (", described);
    ASSERT_NE(at, std::string::npos) << item << " in\n" << help.out;
    described = at + 1;
  }

  // The default file with a plot, so that every item applies.
  const std::string file = (dir_ / "plotted.PVO").string();
  ASSERT_EQ(run({"monthly", defaults_, "--vars", "solar", "--add-plot", file}).status, 0);
  const fs::path all = dir_ / "all.pdf";
  std::string every;
  for (const std::string& item : order) every += (every.empty() ? "" : ",") + item;
  const CliResult wholeRun = run({"report", file, "--output", all.string(), "--items", every});
  ASSERT_EQ(wholeRun.status, 0) << wholeRun.err;
  const std::vector<std::string> whole = bodyLines(pdfText(all));
  std::size_t from = 0;
  for (const std::string& item : order) {
    SCOPED_TRACE(item);
    const fs::path alone = dir_ / (item + ".pdf");
    const CliResult r = run({"report", file, "--output", alone.string(), "--items", item});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> start = bodyLines(pdfText(alone));
    ASSERT_GE(start.size(), 2u);
    std::size_t found = whole.size();
    for (std::size_t i = from; i + 1 < whole.size(); ++i) {
      if (whole[i] == start[0] && whole[i + 1] == start[1]) {
        found = i;
        break;
      }
    }
    ASSERT_LT(found, whole.size()) << "\"" << start[0] << "\" not after line " << from;
    from = found + 1;
  }
}

TEST_F(ReportCommandTest, RefusalsGiveOneLineAndWriteNothing) {
  const std::string out = (dir_ / "r.pdf").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--month", "13"}, "--month 13"},         {{"--month", "0"}, "--month 0"},
      {{"--paper", "a5"}, "--paper a5"},         {{"--items", "monthly,bogus"}, "bogus"},
      {{"--items", "monthly,"}, "unknown item"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"report", defaults_, "--output", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = run(args);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  // Not a PDF name; a folder that does not exist; a file that is not a parameter file.
  const std::string missing = (dir_ / "no" / "such" / "r.pdf").string();
  for (const std::string& target : {(dir_ / "r.png").string(), missing}) {
    const CliResult r = run({"report", defaults_, "--output", target});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
  }
  const CliResult bad = run({"report", (dir_ / "none.PVO").string(), "--output", out});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(files().empty());  // nothing written, no temporary file left
}

}  // namespace
