// Converting the input windows' slots between unit systems: stored values at full precision,
// monthly values with their row, what stays, when a window converts as it is built, and the
// unit-system command.

#include <gtest/gtest.h>

#include <cmath>

#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "input_fixtures.h"

namespace pvo::input {
namespace {

using model::ProgramState;
using model::UnitSystemType;

// Two six-byte roundings and two conversions: a few units of the 40-bit significand.
void expectWithinStoreRounding(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-11 + 1e-300);
}

TEST(ConvertUnits, SiToEnglishAndBackReproducesEveryStoredValue) {
  ProgramState s = testing::utilityWithEconomics();
  s.WType[1] = 2;  // battery storage, CPC array: every numeric unit kind of the system tables
  s.ArrayType = 2;
  testing::fillSlot(s, 1, 2,
                    {0, -992, 0.1234567, 25.3, 4.321, 0.95, 0.9, 12.5, 1234.5, 0.85, 31.4159, 37.3,
                     -12.7, 1, 3.3, 41.9});
  s.MonthData[2] = testing::monthValues(0, 41.3, 1.17);
  InputWindow w1 = BuildInputWindow(s, 1);
  InputWindow w2 = BuildInputWindow(s, 2);
  const ProgramState before = s;

  SwitchUnits(s, UnitSystemType::Eng, {&w1, &w2});
  EXPECT_EQ(s.Params.get(1, 2, 0), 1);
  EXPECT_EQ(s.Params.get(2, 1, 0), 1);
  SwitchUnits(s, UnitSystemType::SI, {&w1, &w2});
  EXPECT_EQ(s.Params.get(1, 2, 0), 0);

  for (int w = 1; w <= 2; ++w) {
    const int t = s.slotKind(w);
    for (int i = 1; i <= 30; ++i) {
      SCOPED_TRACE(::testing::Message() << "slot (" << w << ", " << t << ") item " << i);
      expectWithinStoreRounding(s.Params.get(w, t, i), before.Params.get(w, t, i));
    }
  }
  for (int m = 0; m <= 12; ++m) {
    SCOPED_TRACE(m);
    expectWithinStoreRounding((*s.MonthData[2])[m].toDouble(),
                              (*before.MonthData[2])[m].toDouble());
  }
  EXPECT_EQ(w1.row(2).Text, "Monthly");
  EXPECT_EQ(w1.row(3).Text, "0.123457") << "0.1234567 in a field of three decimals";
}

TEST(ConvertUnits, StoredValuesConvertAtFullPrecision) {
  ProgramState s = testing::utilityWithEconomics();
  s.WType[1] = 2;
  // A battery efficiency of 0.85 in a field of no decimals must stay 0.85 (it showed "1", and
  // shows "0.85" now); a cost of 10.4 $/ft² converts as 10.4, not as a rounded text.
  s.Params.set(1, 2, 10, 0.85);
  s.Params.set(1, 2, 12, 37.3);  // slope, shown "37"
  s.Units = UnitSystemType::Eng;
  s.Params.set(1, 2, 0, 1);
  s.Params.set(2, 1, 0, 1);
  s.Params.set(2, 1, 1, 10.4);
  InputWindow w1 = BuildInputWindow(s, 1);
  InputWindow w2 = BuildInputWindow(s, 2);
  ASSERT_EQ(w1.row(10).Text, "0.85");

  SwitchUnits(s, UnitSystemType::SI, {&w1, &w2});
  EXPECT_EQ(s.Params.get(1, 2, 10), model::roundToReal48(0.85));
  EXPECT_EQ(s.Params.get(1, 2, 12), model::roundToReal48(37.3));
  expectWithinStoreRounding(s.Params.get(2, 1, 1), 10.4 * 10.764);
  EXPECT_EQ(w2.row(1).Text, "111.946");  // 10.4 $/ft² in $/m², to six significant digits
  EXPECT_EQ(w2.row(1).Unit, "$/m^2");
}

TEST(ConvertUnits, MonthlyNoctIsConvertedWithItsRow) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w1 = BuildInputWindow(s, 1);
  SwitchUnits(s, UnitSystemType::Eng, {&w1});
  const model::MonthArray& noct = *s.MonthData[1];
  EXPECT_EQ(noct[0].toDouble(), 1102);  // the owner code stays
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const double celsius = 40 + (m - 1);
    expectWithinStoreRounding(noct[m].toDouble(), celsius / 0.555556 + 32);
  }
  EXPECT_EQ(w1.row(2).Text, "Monthly");
  EXPECT_EQ(w1.row(2).Unit, "°F");
  EXPECT_EQ(s.Params.get(1, 1, 2), -991);  // the reference itself stays
}

TEST(ConvertUnits, WhatStaysUnconverted) {
  ProgramState s = testing::utilityWithEconomics();
  s.Params.set(1, 1, 1, 123.25);  // the City row's meaningless value
  InputWindow w1 = BuildInputWindow(s, 1);
  InputWindow w2 = BuildInputWindow(s, 2);
  const ProgramState before = s;
  SwitchUnits(s, UnitSystemType::Eng, {&w1, &w2});
  EXPECT_EQ(s.Params.raw(1, 1, 1), before.Params.raw(1, 1, 1));
  for (int i : {14, 19, 20, 23, 27, 28}) {  // choice rows and the schedule reference
    EXPECT_EQ(s.Params.raw(2, 1, i), before.Params.raw(2, 1, i)) << i;
  }
  EXPECT_EQ(s.Schedules, before.Schedules);
  // Other slots keep their values and their unit system.
  EXPECT_EQ(s.Params.raw(1, 2, 0), before.Params.raw(1, 2, 0));
  EXPECT_EQ(s.Params.raw(1, 3, 2), before.Params.raw(1, 3, 2));
  EXPECT_EQ(w1.row(1).Text, "Madison, WI");
  EXPECT_EQ(w2.row(20).Text, "Schedule");
}

TEST(ConvertUnits, SharedMonthlySlotIsConvertedOnce) {
  // Two rows referring to one slot (a file may hold that): the row built last owns the slot,
  // and its twelve values are converted once, not once per row.
  ProgramState s = testing::utilityWithEconomics();
  s.Params.set(1, 1, 4, -991);  // reference temperature also refers to slot 1
  InputWindow w1 = BuildInputWindow(s, 1);
  EXPECT_EQ((*s.MonthData[1])[0].toDouble(), 1104);
  SwitchUnits(s, UnitSystemType::Eng, {&w1});
  expectWithinStoreRounding((*s.MonthData[1])[1].toDouble(), 40 / 0.555556 + 32);
}

TEST(ConvertUnits, ValueTooLargeForTheOtherSystemChangesNothing) {
  ProgramState s = testing::utilityWithEconomics();
  s.Params.set(1, 1, 9, 1.6e38);  // m² -> ft² overflows the six-byte format
  InputWindow w1 = BuildInputWindow(s, 1);
  const ProgramState before = s;
  EXPECT_THROW(SwitchUnits(s, UnitSystemType::Eng, {&w1}), model::Real48Overflow);
  EXPECT_EQ(s.Params, before.Params);
  EXPECT_EQ(s.MonthData, before.MonthData);
  EXPECT_EQ(s.Units, UnitSystemType::SI);
  EXPECT_EQ(s.CurrentDataRec, before.CurrentDataRec);
}

TEST(SetupInputSlots, ConvertsSlotsHeldInTheOtherSystem) {
  ProgramState s = testing::utilityWithEconomics();
  s.Params.set(1, 1, 0, 1);   // system slot held in English units
  s.Params.set(1, 1, 4, 77);  // 77 °F
  s.Params.set(1, 2, 0, 1);   // another kind's slot: not shown, not converted
  s.Params.set(1, 2, 4, 77);
  s.ArrayType = 0;
  SetupInputSlots(s);
  EXPECT_EQ(s.ArrayType, 1);
  EXPECT_EQ(s.RowCount[1][1], 8);
  EXPECT_EQ(s.RowCount[2][1], 29);
  EXPECT_EQ(s.Params.get(1, 1, 0), 0);
  expectWithinStoreRounding(s.Params.get(1, 1, 4), (77 - 32) * 0.555556);
  expectWithinStoreRounding((*s.MonthData[1])[12].toDouble(), (51 - 32) * 0.555556);
  EXPECT_EQ(s.Params.get(1, 2, 0), 1);
  EXPECT_EQ(s.Params.get(1, 2, 4), 77);
  EXPECT_FALSE(s.Modified);  // building converts without marking the parameters changed
  // Economics off: window 2 is not built, its slot not touched.
  ProgramState t = testing::utilityWithEconomics();
  t.WType[2] = 0;
  t.Params.set(2, 1, 0, 1);
  SetupInputSlots(t);
  EXPECT_EQ(t.Params.get(2, 1, 0), 1);
  EXPECT_EQ(t.RowCount[2][1], 0);
}

TEST(SwitchUnits, SameSystemChangesNothing) {
  ProgramState s = testing::utilityWithEconomics();
  SetupInputSlots(s);
  s.Modified = false;
  s.ResultsValid = true;
  const ProgramState before = s;
  SwitchUnits(s, UnitSystemType::SI);
  EXPECT_FALSE(s.Modified);
  EXPECT_TRUE(s.ResultsValid);
  EXPECT_EQ(s.Params, before.Params);
}

TEST(SwitchUnits, ConvertsWeatherAndSlotsAndMarksTheState) {
  ProgramState s = testing::utilityWithEconomics();
  s.CurrentDataRec.T9[1] = model::Real48::fromDouble(0);  // 0 °C
  SetupInputSlots(s);
  s.ResultsValid = true;
  SwitchUnits(s, UnitSystemType::Eng);  // no windows given: the slots of existing windows
  EXPECT_EQ(s.Units, UnitSystemType::Eng);
  EXPECT_TRUE(s.Modified);
  EXPECT_FALSE(s.ResultsValid);
  EXPECT_NEAR(s.CurrentDataRec.T9[1].toDouble(), 32, 1e-9);
  expectWithinStoreRounding(s.Params.get(1, 1, 4), 25 / 0.555556 + 32);
  expectWithinStoreRounding(s.Params.get(1, 1, 5), 4 / 1.8);  // per °C -> per °F
  expectWithinStoreRounding(s.Params.get(1, 1, 9), 30 / 0.0929);
  EXPECT_EQ(s.Params.get(1, 1, 10), 45);  // degrees stay degrees
  expectWithinStoreRounding(s.Params.get(2, 1, 1), 10 / 10.764);
}

TEST(ConvertUnits, WindowShowsTheConvertedValues) {
  ProgramState s = testing::utilityWithEconomics();
  InputWindow w1 = BuildInputWindow(s, 1);
  w1.row(4).Text = "2x";  // an uncommitted bad text is replaced by the converted value
  w1.row(4).HasError = true;
  ConvertUnits(s, w1, UnitSystemType::SI, UnitSystemType::Eng);
  EXPECT_EQ(w1.row(4).Text, "77.0");
  EXPECT_FALSE(w1.row(4).HasError);
  EXPECT_EQ(w1.row(4).Unit, "°F");
  EXPECT_EQ(w1.row(9).Text, "322.928");  // 30 / 0.0929, to six significant digits
  EXPECT_EQ(w1.row(9).Unit, "ft^2");
  EXPECT_EQ(w1.row(3).Unit, "");
}

}  // namespace
}  // namespace pvo::input
