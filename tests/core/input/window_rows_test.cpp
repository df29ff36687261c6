// Building the rows of the input windows from the definition tables and the store, the
// choice boxes with their enabling rules, and the clipboard text of a window.

#include <gtest/gtest.h>

#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/model/errors.h"
#include "input_fixtures.h"

namespace pvo::input {
namespace {

using model::ProgramState;

TEST(BuildInputWindow, SystemWindowRowsAndTexts) {
  ProgramState s = testing::utilityWithEconomics();
  s.ArrayType = 0;  // before the first system window is built
  InputWindow w = BuildInputWindow(s, 1);
  // Building the window replaces an ArrayType of 0 with 1, so the system window always has an
  // array kind to take its rows from.
  EXPECT_EQ(s.ArrayType, 1);
  EXPECT_EQ(w.Caption, "Utility Interface System");
  EXPECT_EQ(w.NInfo, 8);
  EXPECT_EQ(w.NExtra, 3);
  // The 11 rows are the 8 NInfo rows followed by the 3 NExtra rows.
  ASSERT_EQ(w.rowCount(), 11);
  // The store records 8 here, the NInfo count, not the 11 rows the window holds.
  EXPECT_EQ(s.RowCount[1][1], 8);

  EXPECT_EQ(w.row(1).Kind, RowKind::Location);
  EXPECT_EQ(w.row(1).Text, "Madison, WI");
  // NOCT refers to monthly slot 1: "Monthly", and the row now owns the slot.
  EXPECT_EQ(w.row(2).Text, "Monthly");
  EXPECT_TRUE(w.row(2).IsMonthly);
  EXPECT_EQ(w.row(2).EXNo, 1);
  // Ownership is kept in the store itself: the test reads the first entry of monthly slot 1 to see
  // that the NOCT row took the slot.
  EXPECT_EQ((*s.MonthData[1])[0].toDouble(), 1102);
  EXPECT_EQ(w.row(2).Unit, "°C");
  EXPECT_EQ(w.row(3).Text, "0.12345") << "the stored 0.12345, not rounded to three decimals";
  EXPECT_EQ(w.row(5).Unit, "1/°C");
  EXPECT_EQ(w.row(9).Label, "Array area (no. of panels X panel area) ");
  EXPECT_EQ(w.row(9).Text, "30.00");
  EXPECT_FALSE(w.row(9).CanBeMonthly);  // test type -7
  EXPECT_TRUE(w.row(10).CanBeMonthly);
  EXPECT_EQ(w.row(10).HelpNo, 1102);
  // Default study ranges by test type: 0 -> 0.1..0.5, 1 -> 0.1..0.9, 13 -> 10..80,
  // 20 -> 10..90; test type 7 -> 0.1..0.9.
  EXPECT_EQ(w.row(2).PlotLow, 0.1);
  EXPECT_EQ(w.row(2).PlotHigh, 0.5);
  EXPECT_EQ(w.row(3).PlotHigh, 0.9);
  EXPECT_EQ(w.row(10).PlotLow, 10);
  EXPECT_EQ(w.row(10).PlotHigh, 80);
  // Row 8 gets its high of 90 from the test type 20 default, and row 9 its low from the test type
  // 7 default.
  EXPECT_EQ(w.row(8).PlotHigh, 90);
  EXPECT_EQ(w.row(9).PlotLow, 0.1);
}

// WType[1] = 2 picks the battery caption, and ArrayType 2 adds rows up to 16, including the
// axis-orientation choice and the half-angle.
TEST(BuildInputWindow, BatteryCpcWindowHasSixteenRows) {
  ProgramState s = testing::utilityWithEconomics();
  s.WType[1] = 2;
  s.ArrayType = 2;
  // Choice values are stored 1-based and shown 0-based: the stored 2 becomes ItemIndex 1, whose
  // entry is "NS".
  s.Params.set(1, 2, 14, 2);  // axis orientation "NS"
  s.Params.set(1, 2, 16, 35);
  InputWindow w = BuildInputWindow(s, 1);
  EXPECT_EQ(w.Caption, "Battery Storage System");
  ASSERT_EQ(w.rowCount(), 16);
  EXPECT_EQ(s.RowCount[1][2], 10);
  EXPECT_EQ(w.row(14).Kind, RowKind::Choice);
  EXPECT_EQ(w.row(14).ItemIndex, 1);
  EXPECT_EQ(w.row(14).Text, "NS");
  EXPECT_EQ(w.row(16).Label, "Acceptance half-angle");
  EXPECT_EQ(w.row(16).Text, "35");
}

// A stored value of -990 - k refers to monthly slot k: -995 gives slot 5 and -991 gives slot 1,
// while -1020 points past any slot that exists.
TEST(BuildInputWindow, ReferencesThatFindNoSlot) {
  ProgramState s = testing::utilityWithEconomics();
  s.Params.set(1, 1, 4, -995);    // reference temperature -> slot 5, absent
  s.Params.set(1, 1, 9, -991);    // area (no monthly values allowed) -> slot 1, present
  s.Params.set(1, 1, 10, -1020);  // no such slot
  InputWindow w = BuildInputWindow(s, 1);
  // Row 4 stays monthly with EXNo 5 but shows no text, because slot 5 is absent.
  EXPECT_EQ(w.row(4).Text, "");
  EXPECT_TRUE(w.row(4).IsMonthly);
  EXPECT_EQ(w.row(4).EXNo, 5);
  EXPECT_EQ(w.row(9).Text, "");  // a row that cannot be monthly never shows "Monthly"
  EXPECT_EQ(w.row(10).Text, "");
  // A reference that finds no slot leaves EXNo at 0.
  EXPECT_EQ(w.row(10).EXNo, 0);
  // The slot went to the NOCT row, the only one allowed to show it.
  EXPECT_EQ((*s.MonthData[1])[0].toDouble(), 1102);
  // A reference to no slot can be replaced by typing a number.
  CommitResult r = CommitNumericField(s, w, 10, "30");
  EXPECT_TRUE(r.stored);
  EXPECT_FALSE(w.row(10).IsMonthly);
  EXPECT_EQ(s.Params.get(1, 1, 10), 30);
}

TEST(BuildInputWindow, EconomicsWindowChoicesAndSchedule) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 2);
  EXPECT_EQ(w.Caption, "Economics Parameters");
  // The economics window has no extras, so its 29 rows all come from the definition table and all
  // count in RowCount.
  ASSERT_EQ(w.rowCount(), 29);
  EXPECT_EQ(w.NExtra, 0);
  EXPECT_EQ(s.RowCount[2][1], 29);
  EXPECT_EQ(w.row(20).Text, "Schedule");
  EXPECT_EQ(w.row(20).EXNo, 18);
  EXPECT_EQ(w.row(14).Text, "No");
  EXPECT_EQ(w.row(27).Choices.size(), 12u);
  EXPECT_EQ(w.row(27).Text, "Jun");
  EXPECT_EQ(w.row(21).Text, "0.1000");
}

// A WType of 0 means window 2 does not exist, and building it throws InputError. WType 4 has no
// system window either, yet NExtra(1, 4) still gives 2, so NExtra depends only on the window and
// the type.
TEST(BuildInputWindow, WindowsThatDoNotExist) {
  ProgramState s = testing::utilityWithEconomics();
  s.WType[2] = 0;
  EXPECT_FALSE(InputWindowExists(s, 2));
  EXPECT_THROW(BuildInputWindow(s, 2), InputError);
  s.WType[1] = 4;
  EXPECT_FALSE(InputWindowExists(s, 1));
  EXPECT_EQ(NExtra(1, 4), 2);
  EXPECT_EQ(NExtra(1, 0), 0);
  EXPECT_EQ(NExtra(2, 2), 0);
}

// A freshly built window starts every choice at LastItemIndex 0.
TEST(ChoiceRows, PeakRateScheduleGovernsTheFourNumericRowsAmongTheNextSix) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 2);
  s.ResultsValid = true;
  s.Modified = false;
  // Row 23 holds "No" (2).
  ChoiceResult r = SelectChoice(s, w, 23, 1);
  EXPECT_TRUE(r.resultsInvalidated);  // index 1 differs from LastItemIndex 0
  EXPECT_FALSE(s.ResultsValid);
  EXPECT_FALSE(s.Modified);  // the store already held 2
  for (int k : {24, 25, 26, 29}) EXPECT_FALSE(w.row(k).Enabled) << k;
  for (int k : {27, 28}) EXPECT_TRUE(w.row(k).Enabled) << k;
  // enablingChanged lists only the rows whose Enabled flag flipped, in ascending order; the two
  // month rows stay enabled.
  EXPECT_EQ(r.enablingChanged, (std::vector<int>{24, 25, 26, 29}));

  // Choosing "Yes" enables them again and stores 1.
  s.ResultsValid = true;
  r = SelectChoice(s, w, 23, 0);
  EXPECT_TRUE(r.resultsInvalidated);
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.Params.get(2, 1, 23), 1);
  for (int k : {24, 25, 26, 29}) EXPECT_TRUE(w.row(k).Enabled) << k;

  // Selecting the entry already handled keeps the results.
  s.ResultsValid = true;
  // LastItemIndex is now 0, so picking 0 again changes no results.
  r = SelectChoice(s, w, 23, 0);
  EXPECT_FALSE(r.resultsInvalidated);
  EXPECT_TRUE(s.ResultsValid);
}

// Row 14 governs rows 15-18 and row 19 governs row 20; index 1 stores 2 and disables them, index 0
// stores 1 and enables them.
TEST(ChoiceRows, RebatesAndCommercialRules) {
  struct Case {
    int row;
    std::vector<int> governed;
  };
  for (const Case& c : {Case{14, {15, 16, 17, 18}}, Case{19, {20}}}) {
    SCOPED_TRACE(c.row);
    ProgramState s = testing::utilityWithEconomics();
    InputWindow w = BuildInputWindow(s, 2);
    SelectChoice(s, w, c.row, 1);
    for (int k : c.governed) EXPECT_FALSE(w.row(k).Enabled) << k;
    // The row just after the last governed one checks that the rule reaches no further.
    EXPECT_TRUE(w.row(c.governed.back() + 1).Enabled);
    EXPECT_EQ(s.Params.get(2, 1, c.row), 2);
    SelectChoice(s, w, c.row, 0);
    for (int k : c.governed) EXPECT_TRUE(w.row(k).Enabled) << k;
    EXPECT_EQ(s.Params.get(2, 1, c.row), 1);
  }
}

// While SettingUp is set, SelectChoice neither writes the store nor sets Modified; enabling still
// follows the chosen index.
TEST(ChoiceRows, NothingIsStoredWhileSettingUp) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 2);
  s.SettingUp = true;
  // Activation first applies the stored "No" (2) of row 14, which disables row 15, before the
  // selection turns it back on.
  ActivateInputWindow(s, w);
  SelectChoice(s, w, 14, 0);
  EXPECT_EQ(s.Params.get(2, 1, 14), 2);
  EXPECT_FALSE(s.Modified);
  // The enabling rule still applies.
  EXPECT_TRUE(w.row(15).Enabled);
}

// Activation applies every choice rule from the stored values without storing anything.
TEST(ChoiceRows, ActivationAppliesEveryRule) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 2);
  ActivateInputWindow(s, w);
  // Rebates "No", commercial "Yes", peak schedule "No".
  for (int k : {15, 16, 17, 18, 24, 25, 26, 29}) EXPECT_FALSE(w.row(k).Enabled) << k;
  EXPECT_TRUE(w.row(20).Enabled);
  EXPECT_FALSE(s.Modified);
  // A second activation changes nothing.
  s.ResultsValid = true;
  // Once the rules have been applied, a repeat activation finds no index to change and leaves
  // ResultsValid alone.
  EXPECT_FALSE(ActivateInputWindow(s, w).resultsInvalidated);
  EXPECT_TRUE(s.ResultsValid);
}

// Each row becomes label, tab, text, tab, unit and a carriage return after the caption line. A
// monthly row is followed by its 12 values, each with two trailing spaces and no line end.
TEST(CopyWindowText, SystemWindowWithMonthlyValues) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 1);
  const std::string expected =
      "Utility Interface System\r"
      "City\tMadison, WI\t\r"
      "Cell temperature at NOCT conditions\tMonthly\t°C\r"
      "40.0  41.0  42.0  43.0  44.0  45.0  46.0  47.0  48.0  49.0  50.0  51.0  "
      "Array reference efficiency\t0.12345\t\r"
      "Array reference temperature\t25.0\t°C\r"
      "Array temperature coefficient * 1000\t4.000\t1/°C\r"
      "Power tracking efficiency\t0.950\t\r"
      "Power conditioning efficiency\t0.900\t\r"
      "% standard deviation of load\t0.00\t%\r"
      "Array area (no. of panels X panel area) \t30.00\tm^2\r"
      "Array slope\t45\tdegrees\r"
      "Array azimuth(South=0)\t0\tdegrees\r";
  EXPECT_EQ(CopyWindowText(s, w), expected);
}

// Rows disabled by activation (rebate amounts and peak-rate values) are left out. The schedule row
// is followed by its values, formatted the same way as monthly values.
TEST(CopyWindowText, EconomicsWindowLeavesOutDisabledRows) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w = BuildInputWindow(s, 2);
  ActivateInputWindow(s, w);
  const std::string expected =
      "Economics Parameters\r"
      "Cost per unit area \t10\t$/m^2\r"
      "Area independent cost \t500.0\t$\r"
      "Period of economic analysis\t20.0\tyears\r"
      "% Down payment\t20.0\t%\r"
      "Annual mortgage interest rate\t8.0\t%\r"
      "Term of mortgage \t20\tyears\r"
      "Annual market discount rate \t6.0\t%\r"
      "% Extra insur. and maint. in year 1 \t3.0\t%\r"
      "Annual % increase in insur. and maint.\t3.0\t%\r"
      "Eff Fed.+State income tax rate\t30.0\t%\r"
      "True % property tax rate\t1.5\t%\r"
      "Annual % increase in property tax\t2.0\t%\r"
      "% Resale value \t10.0\t%\r"
      "Consider rebates\tNo\t\r"
      "Commercial system? \tYes\t\r"
      "Commercial depreciation schedule\tSchedule\t%\r"
      "10  18  16  14  12  10  8  6  4  2  "
      "Price of electricity \t0.1000\t$/kW-hr\r"
      "Annual % increase in electricity \t3.0\t%\r"
      "Peak Rate Schedule (Yes, No)\tNo\t\r"
      "Month start on-peak rates\tJun\t\r"
      "Month stop on-peak rates\tSep\t\r";
  EXPECT_EQ(CopyWindowText(s, w), expected);
}

}  // namespace
}  // namespace pvo::input
