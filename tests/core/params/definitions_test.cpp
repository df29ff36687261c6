/*
 * Checks the parameter definition tables. GetParamDef returns one '|'-separated text per key (W,
 * T, row), and row 0 is a header holding the caption and the row count. parseParamDef splits a row
 * into a ParamDef, and windowRows joins a system or economics table with the rows of an array
 * kind. The test-type code decides whether a row is a choice, takes monthly values or is a
 * schedule.
 */
#include "core/params/definitions.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/model/units.h"

namespace pvo::params {
namespace {

// Rows are compared as exact text: the two array-area labels differ only by a trailing blank, and
// the ending backslash-zero is two characters, not a NUL byte.
TEST(ParamDefinitions, ExactRowTexts) {
  struct Case {
    int W, T, row;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 1, "City|1|-10|0|0|1|TRUE\\0"},
      {1, 3, 5, "Array temperature coefficient * 1000|37|8|3|0|5|TRUE\\0"},
      {1, 2, 9, "Effective battery capacity|38|7|1|0|9|TRUE\\0"},
      {1, 2, 10, "Battery efficiency|1|1|0|0|10|TRUE\\0"},
      {0, 1, 1, "Array area (no. of panels X panel area) |4|-7|2|0|101|TRUE\\0"},
      {0, 2, 1, "Array area (no. of panels X panel area)|4|-7|2|0|101|TRUE\\0"},
      {0, 2, 4, "Axis orientation (EW, NS)|1|106|2|0|104|TRUE\\0"},
      {0, 3, 4, "Concentration Ratio|1|13|0|0|105|TRUE\\0"},
      {2, 1, 1, "Cost per unit area |25|-6|0|0|201|TRUE\\0"},
      {2, 1, 20, "Commercial depreciation schedule|9|18|0|0|220|TRUE\\0"},
      {2, 1, 29, "$Sell/$Buy ratio |1|6|3|0|229|TRUE\\0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "," << c.T << "," << c.row);
    EXPECT_EQ(GetParamDef(c.W, c.T, c.row), c.text);
  }
}

TEST(ParamDefinitions, HeadersGiveCaptionAndRowCount) {
  struct Case {
    int W, T;
    const char* caption;
    int rows;
  };
  const Case cases[] = {{1, 1, "Utility Interface System", 8},
                        {1, 2, "Battery Storage System", 10},
                        {1, 3, "Utility Interface System", 8},
                        {2, 1, "Economics Parameters", 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "," << c.T);
    const std::string header = GetParamDef(c.W, c.T, 0);
    EXPECT_EQ(header.substr(0, header.find('|')), c.caption);
    EXPECT_EQ(std::stoi(header.substr(header.find('|') + 1)), c.rows);
    EXPECT_EQ(definitionRowCount(c.W, c.T), c.rows);
    // The row numbered by the count exists and the next one is empty, so rows run without gaps
    // from 1 to the count.
    EXPECT_NE(GetParamDef(c.W, c.T, c.rows), "");
    EXPECT_EQ(GetParamDef(c.W, c.T, c.rows + 1), "");
  }
  EXPECT_EQ(windowCaption(1, 1), "Utility Interface System");
  EXPECT_EQ(windowCaption(1, 2), "Battery Storage System");
  // This caption differs from the (1, 3) header, which repeats the utility interface caption, so
  // windowCaption does not just read row 0.
  EXPECT_EQ(windowCaption(1, 3), "Stand-Alone System");
  EXPECT_EQ(windowCaption(2, 1), "Economics Parameters");
  EXPECT_EQ(windowCaption(1, 4), "");
}

TEST(ParamDefinitions, OtherKeysAndRowsGiveNoRow) {
  // Among the keys that give empty text are row 0 of an array table, a row past array 1's three
  // rows, and a negative W or row.
  const int keys[][3] = {{1, 4, 1}, {1, 0, 1}, {2, 2, 1},  {0, 5, 1},  {0, 0, 1}, {3, 1, 1},
                         {0, 1, 0}, {0, 1, 4}, {1, 1, -1}, {-1, 1, 1}, {1, 11, 1}};
  for (const auto& k : keys) {
    SCOPED_TRACE(testing::Message() << k[0] << "," << k[1] << "," << k[2]);
    EXPECT_EQ(GetParamDef(k[0], k[1], k[2]), "");
  }
  EXPECT_EQ(definitionRowCount(0, 1), 0);
  EXPECT_EQ(definitionRowCount(2, 2), 0);
  // Array tables are counted by arrayRowCount, not definitionRowCount; kinds 0 and 5 have no rows.
  const int arrayRows[] = {0, 3, 6, 4, 2, 0};
  for (int a = 0; a <= 5; ++a) EXPECT_EQ(arrayRowCount(a), arrayRows[a]) << a;
}

TEST(ParamDefinitions, EveryRowParsesAndKeepsItsInvariants) {
  const int tables[][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 1}, {1, 2}, {1, 3}, {2, 1}};
  for (const auto& t : tables) {
    for (int row = 1;; ++row) {
      const std::string text = GetParamDef(t[0], t[1], row);
      if (text.empty()) break;
      SCOPED_TRACE(text);
      const ParamDef def = parseParamDef(text);
      EXPECT_TRUE(text.ends_with("|0|" + std::to_string(def.id) + "|TRUE\\0")) << "fields 5..7";
      // Help ids: 1..10 system, 101..108 array, 200 + row economics.
      const int expectedLow = t[0] == 0 ? 101 : (t[0] == 1 ? row : 200 + row);
      const int expectedHigh = t[0] == 0 ? 108 : expectedLow;
      EXPECT_GE(def.id, expectedLow);
      EXPECT_LE(def.id, expectedHigh);
      EXPECT_NO_THROW(model::GetUnitInfo(def.unitKind));
      // Choice rows must use unit kind 1, which converts as the identity, so switching unit
      // systems never changes a stored choice.
      if (isChoiceTest(def.testType)) {
        EXPECT_EQ(def.unitKind, 1);
        EXPECT_FALSE(choiceList(def.testType).empty());
      }
    }
  }
}

TEST(ParamDefinitions, EconomicsLabelsKeepTheirTrailingBlanks) {
  // The set holds row 1, "Cost per unit area ", and row 29, "$Sell/$Buy ratio "; parsing must keep
  // the blank.
  const std::set<int> withBlank = {1, 2, 6, 7, 8, 13, 15, 16, 17, 18, 19, 21, 22, 29};
  for (int row = 1; row <= 29; ++row) {
    const std::string label = parseParamDef(GetParamDef(2, 1, row)).label;
    EXPECT_EQ(label.back() == ' ', withBlank.count(row) == 1) << row << " \"" << label << '"';
  }
}

TEST(ParamDefinitions, WindowRowsAppendTheArrayRows) {
  // Battery storage with a CPC array: 10 + 6 rows, the last in item 16.
  const auto battery = windowRows(1, 2, 2);
  ASSERT_EQ(battery.size(), 16u);
  EXPECT_EQ(battery.back().def.label, "Acceptance half-angle");
  EXPECT_EQ(battery.back().item, 16);
  for (std::size_t i = 0; i < battery.size(); ++i) EXPECT_EQ(battery[i].item, int(i) + 1);

  // Stand-alone: the utility interface rows.
  const auto standAlone = windowRows(1, 3, 4);
  // 8 utility rows plus the 2 rows of array kind 4 give 10, and the loop covers all 10 because
  // utility has the same size.
  const auto utility = windowRows(1, 1, 4);
  ASSERT_EQ(standAlone.size(), 10u);
  for (std::size_t i = 0; i < utility.size(); ++i) EXPECT_EQ(standAlone[i].def, utility[i].def);
  EXPECT_EQ(standAlone[9].def.label, "Concentration Ratio");
  EXPECT_EQ(standAlone[9].item, 10);

  // Economics: no array rows whatever the array kind.
  EXPECT_EQ(windowRows(2, 1, 2).size(), 29u);
  // No array kind yet: only the system rows.
  EXPECT_EQ(windowRows(1, 1, 0).size(), 8u);
  EXPECT_TRUE(windowRows(1, 4, 1).empty());
}

TEST(ParamDefinitions, ParseRejectsMalformedRows) {
  // The fifth field, 0 in every row, and the final TRUE field are not kept in ParamDef, while the
  // label keeps its blank.
  EXPECT_EQ(parseParamDef("A b |6|-2|3|0|7|TRUE\\0"), (ParamDef{"A b ", 6, -2, 3, 7}));
  // Rejected inputs: empty text, a missing last field, a non-numeric unit kind, an extra trailing
  // '|', and a number followed by a blank, which is not trimmed the way a label is kept.
  const char* bad[] = {"", "City|1|-10|0|0|1", "City|x|-10|0|0|1|TRUE\\0",
                       "City|1|-10|0|0|1|TRUE\\0|", "City|1|-10 |0|0|1|TRUE\\0"};
  for (const char* text : bad) EXPECT_THROW(parseParamDef(text), std::invalid_argument) << text;
}

// In these cases, 101 to 199 and -106 are choices, 0, 13, 100 and 200 take monthly values, 16 and
// 18 are schedules that also take monthly values, and -10 and -7 are none of these.
TEST(ParamDefinitions, RowKindsByTestType) {
  struct Case {
    int test;
    bool choice, monthly, schedule;
  };
  const Case cases[] = {
      {-10, false, false, false}, {0, false, true, false},    {-7, false, false, false},
      {13, false, true, false},   {18, false, true, true},    {16, false, true, true},
      {102, true, false, false},  {-106, true, false, false}, {199, true, false, false},
      {200, false, true, false},  {101, true, false, false},  {100, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    EXPECT_EQ(isChoiceTest(c.test), c.choice);
    EXPECT_EQ(allowsMonthlyValues(c.test), c.monthly);
    EXPECT_EQ(isScheduleTest(c.test), c.schedule);
  }
}

TEST(ParamDefinitions, ChoiceLists) {
  // Lists are indexed from 0, while the stored choice starts at 1.
  ASSERT_EQ(choiceList(106).size(), 2u);
  EXPECT_EQ(choiceList(106)[0], "EW");  // stored 1
  EXPECT_EQ(choiceList(106)[1], "NS");  // stored 2
  for (int code : {102, 110, 111}) {
    ASSERT_EQ(choiceList(code).size(), 2u);
    EXPECT_EQ(choiceList(code)[0], "Yes");
    EXPECT_EQ(choiceList(code)[1], "No");
  }
  ASSERT_EQ(choiceList(112).size(), 12u);
  EXPECT_EQ(choiceList(112)[0], "Jan");
  EXPECT_EQ(choiceList(112)[11], "Dec");
  EXPECT_TRUE(choiceList(105).empty());
}

}  // namespace
}  // namespace pvo::params
