// Every CSV the program writes, read back by another program's CSV reader (Python's csv
// module) to the cells it meant to write. Before, the plot's points went through tab-separated
// text: a curve title holding a tab or a line end came back as two cells or two rows, its
// leading and trailing blanks were dropped, and a title starting with =, +, - or @ was written
// as it was, for a spreadsheet to run as a formula.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/hourly/check_table.h"
#include "core/model/bytes.h"
#include "core/model/csv.h"
#include "core/plot/plot_table.h"
#include "core/results/calculate.h"
#include "core/results/results_csv.h"
#include "core/results/results_text.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

/// The rows Python's csv module reads from `path` (UTF-8, the csv module's default dialect).
Rows readWithPython(const fs::path& path) {
  const std::string script =
      "import csv, json, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    print(json.dumps(list(csv.reader(f))))\n";
  const std::string out =
      pvo::testing::shellOutput("python3 -c " + pvo::testing::shellQuoted(script) + " " +
                                pvo::testing::shellQuoted(path.string()));
  if (out.empty()) return {{"python3 could not read " + path.string()}};
  return nlohmann::json::parse(out).get<Rows>();
}

/// The cells of tab-separated text, the blanks of padding dropped as TsvToCsv drops them.
Rows tsvCells(const std::string& tsv) {
  Rows rows;
  std::size_t start = 0;
  while (start < tsv.size()) {
    std::size_t end = tsv.find('\n', start);
    if (end == std::string::npos) end = tsv.size();
    std::string line = tsv.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto& row = rows.emplace_back();
    if (line.empty()) continue;  // a blank line is a row without cells
    std::size_t cell = 0;
    while (true) {
      const std::size_t tab = line.find('\t', cell);
      std::string text = line.substr(cell, tab == std::string::npos ? tab : tab - cell);
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      // The cells a spreadsheet would run as formulas carry the apostrophe.
      if (!text.empty() && std::string("=+-@").find(text[0]) != std::string::npos &&
          !pvo::model::IsCsvNumber(text))
        text.insert(0, "'");
      row.push_back(text);
      if (tab == std::string::npos) break;
      cell = tab + 1;
    }
  }
  return rows;
}

class CsvReadBackTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = tmp_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  pvo::testing::TempDir tmp_{"pvo-csv-read-back"};
};

TEST(CsvCells, FormulasArePrefixedAndNumbersStayNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"=1+2", "'=1+2"},
      {"+cmd", "'+cmd"},
      {"-cmd", "'-cmd"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-1+2", "'-1+2"},
      {"-3.5", "-3.5"},
      {"+1e5", "+1e5"},
      {"-1,234.5", "\"-1,234.5\""},
      {"-12%", "-12%"},
      {"-", "'-"},
      {"a=b", "a=b"},
      {"tab\there", "\"tab\there\""},
      {"  blanks  ", "  blanks  "},
      {"=\"x\"", "\"'=\"\"x\"\"\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(pvo::model::CsvField(text), field) << text;
}

TEST_F(CsvReadBackTest, PlotPointsWithHostileTitlesReadBackAsTheSameCells) {
  pvo::plot::TPlotWInfo plot;
  // Titles are stored in Windows-1252: "é" is 0xE9.
  const std::vector<std::string> titles = {"Month",    "tab\there",  "two\nlines",
                                           "=1+2",     "  blanks  ", "say \"hi\", twice",
                                           "@SUM(A1)", "-3.5",       "caf\xE9"};
  for (std::size_t k = 1; k < titles.size(); ++k) {
    pvo::plot::PlotInfoRec curve;
    curve.AxisName[pvo::plot::kX] = titles[0];
    curve.AxisName[pvo::plot::kY] = titles[k];
    curve.XYData[pvo::plot::kX] = {1, 2, 3};
    curve.XYData[pvo::plot::kY] = {-3.5, 0.25 * static_cast<double>(k), 1e-7};
    plot.Curves.push_back(curve);
  }
  const Rows back = readWithPython(write("points.csv", pvo::plot::PlotPointsCsv(plot)));
  const Rows expected = {
      {"Month", "tab\there", "two\nlines", "'=1+2", "  blanks  ", "say \"hi\", twice", "'@SUM(A1)",
       "-3.5", "caf\u00E9"},
      {"1", "-3.5", "-3.5", "-3.5", "-3.5", "-3.5", "-3.5", "-3.5", "-3.5"},
      {"2", "0.25", "0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"},
      {"3", "1e-07", "1e-07", "1e-07", "1e-07", "1e-07", "1e-07", "1e-07", "1e-07"},
  };
  EXPECT_EQ(back, expected);
}

TEST_F(CsvReadBackTest, ResultsAndHourlyCheckTablesReadBackAsTheirCells) {
  pvo::model::ProgramState s = pvo::testing::makeState(1);
  pvo::results::Calculate(s);
  for (const pvo::results::CsvTable& t : pvo::results::ResultsCsvTables(s, true, true)) {
    SCOPED_TRACE(t.name);
    std::string tsv;
    if (t.name == "monthly") tsv = pvo::results::MonthlyTableTsv(s);
    if (t.name == "hourly-07-jul") tsv = pvo::results::HourlyTableTsv(s, 7);
    if (t.name == "economics") tsv = pvo::results::EconSummaryTsv(s);
    if (t.name == "cash-flow") tsv = pvo::results::CashFlowTsv(s, pvo::results::EconPeriodYears(s));
    if (tsv.empty()) continue;
    EXPECT_EQ(readWithPython(write(t.name + ".csv", t.csv)), tsvCells(tsv));
  }
  // The hourly check's table, notes included (a note may quote a file's own texts).
  pvo::hourly::CheckTable table;
  table.headings = {"Month", "Array method [kWh]"};
  table.rows = {{"Jan", "-0.5"}, {"Year", "12.5"}};
  table.notes = {"=HYPERLINK(\"x\"), from the file", "+1 h shift"};
  const std::string tsv = pvo::hourly::CheckTableTsv(table);
  EXPECT_EQ(readWithPython(write("check.csv", pvo::model::TsvToCsv(tsv))), tsvCells(tsv));

  // The hourly results: a stamp and numbers, negative ones among them, each a cell of its own.
  pvo::hourly::EpwYear year;
  year.hours.resize(2);
  year.hours[0] = {1999, 1, 1, 12, 300, 0, 0, 0, 0.2};
  year.hours[1] = {1999, 1, 1, 13, 0, 0, 0, 0, 0.2};
  pvo::hourly::HourlyCheck check;  // a utility-interface system's isotropic run
  check.isotropicHours.resize(2);
  check.isotropicHours[0].arrayWh = 1234.56;
  check.isotropicHours[1].buyWh = -0.04;
  const Rows back =
      readWithPython(write("hours.csv", pvo::hourly::HourlyResultsCsv(check, false, year)));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].size(), 10u);
  EXPECT_EQ(back[1], (std::vector<std::string>{"1999-01-01T11:00", "300.0", "0.0", "0.0", "1234.6",
                                               "0.0", "0.0", "0.0", "0.0", "0.0"}));
  EXPECT_EQ(back[2][0], "1999-01-01T12:00");
}

}  // namespace
