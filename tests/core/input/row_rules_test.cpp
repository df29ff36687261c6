// The rules of the input rows applied to stored values: what an array-kind switch does to the
// meaning of the shared array items, and which rows hold values their rules refuse (Calculate
// refuses to run while window 1 has any).

#include "core/input/row_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param_file.h"
#include "input_fixtures.h"

namespace pvo::input {
namespace {

using model::ProgramState;

// Utility-interface slot (1, 1): 8 system rows, then the shared array items 9..14 holding the
// flat-plate area, slope and azimuth, then what a CPC or one-axis array left in 12..14.
ProgramState sharedArrayItems(double item12 = 1, double item13 = 2, double item14 = 40) {
  ProgramState s = testing::utilityWithEconomics();
  testing::fillSlot(s, 1, 1,
                    {0, 45, 0.12, 25, 4, 0.95, 0.9, 20, 50, 30, 0, item12, item13, item14});
  return s;
}

std::vector<std::string> lines(const ArrayKindSwitchReport& report) {
  std::vector<std::string> out;
  for (const ReinterpretedRow& r : report.reinterpreted)
    out.push_back(std::to_string(r.row) + " " + r.label + " = " + r.valueText + ", entered as " +
                  r.oldLabel);
  return out;
}

TEST(ArrayKindSwitch, ListsTheRowsWhoseMeaningChanged) {
  // Regression: the array kinds share their items, so a flat-plate slope of 30 silently became
  // a two-axis concentration ratio of 30 (a 6 kW design then "produced" 1.3 GWh a year).
  struct Case {
    int from, to;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, 4, {"10 Concentration Ratio = 30, entered as Array slope"}},
      {4, 1, {"10 Array slope = 30, entered as Concentration Ratio"}},
      {1, 2, {}},  // area, slope and azimuth mean the same for a CPC array
      {2, 1, {}},
      {1,
       3,
       {"10 Array axis slope = 30, entered as Array slope",
        "11 Array axis azimuth (South=0) = 0, entered as Array azimuth(South=0)"}},
      {3,
       2,
       {"10 Array slope = 30, entered as Array axis slope",
        "11 Array azimuth(South=0) = 0, entered as Array axis azimuth (South=0)",
        "12 Axis orientation (EW, NS) = EW, entered as Concentration Ratio"}},
      {2,
       3,
       {"10 Array axis slope = 30, entered as Array slope",
        "11 Array axis azimuth (South=0) = 0, entered as Array azimuth(South=0)",
        "12 Concentration Ratio = 1, entered as Axis orientation (EW, NS)"}},
      {3, 3, {}},
  };
  const ProgramState s = sharedArrayItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    const ArrayKindSwitchReport report = ArrayKindSwitch(s, 1, c.from, c.to);
    EXPECT_EQ(lines(report), c.expected);
    EXPECT_TRUE(report.refused.empty());
  }
}

TEST(ArrayKindSwitch, MessageTellsOnceAndListsRefusedRows) {
  const ProgramState plain = sharedArrayItems();
  const ArrayKindSwitchReport toTwoAxis = ArrayKindSwitch(plain, 1, 1, 4);
  EXPECT_NE(toTwoAxis.message().find("\nConcentration Ratio = 30, entered as Array slope"),
            std::string::npos)
      << toTwoAxis.message();
  EXPECT_EQ(toTwoAxis.message().find("not accepted"), std::string::npos);
  EXPECT_EQ(toTwoAxis.markedRows(), std::vector<int>{10});
  EXPECT_TRUE(ArrayKindSwitch(plain, 1, 1, 2).message().empty());

  // A one-axis concentration ratio of 30 in item 12 is no CPC axis orientation, and a negative
  // value in item 13 is no CPC concentration ratio: both are refused by the CPC rows' rules.
  const ProgramState oneAxisLeftovers = sharedArrayItems(30, -1, 40);
  const ArrayKindSwitchReport toCpc = ArrayKindSwitch(oneAxisLeftovers, 1, 3, 2);
  ASSERT_EQ(toCpc.refused.size(), 2u);
  EXPECT_EQ(toCpc.refused[0].row, 12);
  EXPECT_EQ(toCpc.refused[0].message, "This parameter must be one of EW, NS");
  EXPECT_EQ(toCpc.refused[1].row, 13);
  EXPECT_EQ(toCpc.refused[1].message, "This parameter value must >= 0.");
  EXPECT_EQ(toCpc.markedRows(), (std::vector<int>{10, 11, 12, 13}));
  const std::string text = toCpc.message();
  EXPECT_NE(text.find("Axis orientation (EW, NS) = 30, entered as Concentration Ratio"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n\nThese values are not accepted for this array:\n"
                      "Axis orientation (EW, NS) = 30: This parameter must be one of EW, NS\n"
                      "Concentration ratio = -1: This parameter value must >= 0."),
            std::string::npos)
      << text;
}

TEST(ArrayKindSwitch, MarkRowsMarksTheWindowsRows) {
  ProgramState s = sharedArrayItems();
  s.ArrayType = 4;
  InputWindow w = BuildInputWindow(s, 1);
  MarkRows(w, ArrayKindSwitch(s, 1, 1, 4));
  for (int r = 1; r <= w.rowCount(); ++r) EXPECT_EQ(w.row(r).Marked, r == 10) << r;
}

TEST(RefusedRows, StoredValuesOutsideTheirRules) {
  ProgramState s = sharedArrayItems();
  s.ArrayType = 4;
  s.Params.set(1, 1, 10, 999);  // two-axis concentration ratio: 0..180
  s.Params.set(1, 1, 3, 0);     // reference efficiency: above 0, at most 1
  const std::vector<RefusedRow> refused = RefusedRows(s, 1);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].row, 3);
  EXPECT_EQ(refused[0].label, "Array reference efficiency");
  EXPECT_EQ(refused[0].valueText, "0.000");
  EXPECT_EQ(refused[0].message, "This parameter must be >= 0.000 and <= 1.000");
  EXPECT_EQ(refused[1].row, 10);
  EXPECT_EQ(RefusedRowsMessage(refused),
            "Array reference efficiency = 0.000: This parameter must be >= 0.000 and <= 1.000\n"
            "Concentration Ratio = 999: This parameter must be >= 0 and <= 180");
  EXPECT_TRUE(RefusedRows(sharedArrayItems(), 1).empty());
}

TEST(RefusedRows, MonthlyValuesAreCheckedMonthByMonth) {
  ProgramState s = sharedArrayItems();
  s.ArrayType = 1;
  s.MonthData[2] = testing::monthValues(1110, 30, 0);
  (*s.MonthData[2])[12] = model::Real48::fromDouble(999);
  s.Params.set(1, 1, 10, -992);  // the slope refers to slot 2
  const std::vector<RefusedRow> refused = RefusedRows(s, 1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].month, 12);
  EXPECT_EQ(RefusedRowsMessage(refused),
            "Array slope (Dec) = 999: This parameter must be >= 0 and <= 180");
  // A reference to no slot holds nothing to check.
  s.Params.set(1, 1, 10, -997);
  EXPECT_TRUE(RefusedRows(s, 1).empty());
}

TEST(RefusedRows, RowsDisabledByAChoiceAreNotChecked) {
  ProgramState s = sharedArrayItems();
  s.Params.set(2, 1, 15, 150);  // % rebate rate in tier 1: 0..100
  s.Params.set(2, 1, 14, 2);    // Consider rebates: "No"
  EXPECT_TRUE(RefusedRows(s, 2).empty());
  s.Params.set(2, 1, 14, 1);  // "Yes"
  ASSERT_EQ(RefusedRows(s, 2).size(), 1u);
  EXPECT_EQ(RefusedRows(s, 2)[0].row, 15);
  // A choice row whose value selects no entry is refused.
  s.Params.set(2, 1, 14, 0);
  const std::vector<RefusedRow> refused = RefusedRows(s, 2);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].row, 14);
  EXPECT_EQ(refused[0].message, "This parameter must be one of Yes, No");
  // No window, nothing to refuse.
  s.WType[2] = 0;
  EXPECT_TRUE(RefusedRows(s, 2).empty());
}

TEST(RefusedRows, ShippedDefaultsAreAcceptedForEveryKind) {
  // Calculate refuses while window 1 has a refused row: the shipped file must calculate with
  // every system kind and every array kind.
  ProgramState s;
  params::ReadParamFile(s, std::string(PVORVANO_BIN_DIR) + "/Defaults.PVO");
  for (int kind = 1; kind <= 3; ++kind) {
    for (int array = 1; array <= 4; ++array) {
      SCOPED_TRACE(::testing::Message() << "system " << kind << " array " << array);
      s.WType[1] = static_cast<std::int16_t>(kind);
      s.ArrayType = static_cast<std::int16_t>(array);
      EXPECT_EQ(RefusedRowsMessage(RefusedRows(s, 1)), "");
    }
  }
  EXPECT_EQ(RefusedRowsMessage(RefusedRows(s, 2)), "");
}

}  // namespace
}  // namespace pvo::input
