// The results as CSV: field quoting, the tables with the texts the windows copy, and the file
// names of one file per table.
#include "core/results/results_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calc/calc_fixture.h"
#include "core/model/csv.h"
#include "core/results/calculate.h"
#include "core/results/results_text.h"

namespace pvo::results {
namespace {

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"12.5", "12.5"},
      {"", ""},
      {"Solar [kW-hrs]", "Solar [kW-hrs]"},
      {"1,234", "\"1,234\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(model::CsvField(text), field) << text;
}

TEST(Csv, TabSeparatedTextBecomesCsvWithTheBlanksOfPaddingDropped) {
  EXPECT_EQ(model::TsvToCsv("Month\tSolar [kW-hrs]\n Jan\t  1,5\nYr\t\n"),
            "Month,Solar [kW-hrs]\r\nJan,\"1,5\"\r\nYr,\r\n");
  EXPECT_EQ(model::TsvToCsv("a\tb\r\nc\td"), "a,b\r\nc,d\r\n");
  EXPECT_EQ(model::TsvToCsv(""), "");
}

TEST(ResultsCsv, TablesCarryTheCopiedTexts) {
  model::ProgramState s = pvo::testing::makeState(1);
  Calculate(s);
  const std::vector<CsvTable> tables = ResultsCsvTables(s, true, true);
  ASSERT_EQ(tables.size(), 15u);
  EXPECT_EQ(tables[0].name, "monthly");
  EXPECT_EQ(tables[1].name, "hourly-01-jan");
  EXPECT_EQ(tables[1].title, "Hourly results, Jan");
  EXPECT_EQ(tables[12].name, "hourly-12-dec");
  EXPECT_EQ(tables[13].name, "economics");
  EXPECT_EQ(tables[14].name, "cash-flow");
  EXPECT_EQ(tables[0].csv, model::TsvToCsv(MonthlyTableTsv(s)));
  EXPECT_EQ(tables[14].csv, model::TsvToCsv(CashFlowTsv(s, EconPeriodYears(s))));
  // The year's row reads as the window shows it, without the padding blanks.
  std::string solar = PerfCell(s, 0, 13, 1);
  solar.erase(0, solar.find_first_not_of(' '));
  EXPECT_NE(tables[0].csv.find("\r\nYr," + solar + ","), std::string::npos) << tables[0].csv;

  EXPECT_EQ(ResultsCsvTables(s, false, false).size(), 1u);
  const std::string sections = ResultsCsvSections(ResultsCsvTables(s, false, true));
  EXPECT_EQ(sections.rfind("Monthly results\r\n", 0), 0u);
  EXPECT_NE(sections.find("\r\n\r\nEconomics summary\r\n"), std::string::npos);
  EXPECT_NE(sections.find("\r\n\r\nCash flow\r\n"), std::string::npos);
}

TEST(ResultsCsv, OneFilePerTableIsNamedAfterTheChosenFile) {
  const CsvTable t{"monthly", "", ""};
  EXPECT_EQ(CsvTableFileName("/d/out.csv", t), "/d/out-monthly.csv");
  EXPECT_EQ(CsvTableFileName("/d/out", t), "/d/out-monthly.csv");
  EXPECT_EQ(CsvTableFileName("/d/my.results.CSV", t), "/d/my.results-monthly.CSV");
}

}  // namespace
}  // namespace pvo::results
