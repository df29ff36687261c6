// The monthly-values rules: slot reservation, OK, Constant, Cancel and the schedule row.
#include "core/input/monthly_slots.h"

#include <gtest/gtest.h>

#include "core/model/errors.h"
#include "core/model/real48.h"

namespace pvo::input {
namespace {

using model::ProgramState;
using model::Real48;

double ownerOf(const ProgramState& s, int slot) {
  return (*s.MonthData[static_cast<std::size_t>(slot)])[0].toDouble();
}

std::array<std::string, 12> boxes(std::initializer_list<const char*> texts) {
  std::array<std::string, 12> out;
  std::size_t i = 0;
  for (const char* t : texts) out[i++] = t;
  return out;
}

/// Battery-storage system window (slot kind 2) with economics on; the fields are plain numbers
/// showing two decimals unless a test changes them.
class MonthlySlots : public ::testing::Test {
 protected:
  void SetUp() override {
    state.WType[1] = 2;
    state.WType[2] = 1;
    state.Modified = false;
    state.ResultsValid = true;
  }
  MonthlyField plainField(int item, const char* text, int window = 1) {
    state.Params.set(window, state.slotKind(window), item, std::atof(text));
    return MonthlyField{window, item, 8, 2, false, 0, text};
  }
  double param(const MonthlyField& f) const {
    return state.Params.get(f.W, state.slotKind(f.W), f.ItemNo);
  }

  ProgramState state;
};

TEST_F(MonthlySlots, PlainFieldOpensWithItsValueInEveryMonthAndOkMakesItMonthly) {
  MonthlyField field = plainField(3, "2.5");
  MonthlyValuesEdit edit(state, field);
  EXPECT_EQ(edit.rowCount(), 12);
  EXPECT_EQ(edit.rowLabel(1), "Jan");
  EXPECT_EQ(edit.rowLabel(12), "Dec");
  EXPECT_EQ(edit.slot(), 1);
  ASSERT_TRUE(edit.initialTexts());
  for (const std::string& t : *edit.initialTexts()) EXPECT_EQ(t, "2.50");
  EXPECT_LE(ownerOf(state, 1), 0) << "reserving does not take ownership yet";

  auto values = *edit.initialTexts();
  values[6] = "7.25";
  EXPECT_EQ(edit.accept(values, field), std::nullopt);
  EXPECT_EQ(field.Text, "Monthly");
  EXPECT_TRUE(field.IsMonthly);
  EXPECT_EQ(field.EXNo, 1);
  EXPECT_EQ(param(field), -991);
  EXPECT_EQ(ownerOf(state, 1), 1203);  // window 1, kind 2, item 3
  EXPECT_EQ((*state.MonthData[1])[7].toDouble(), 7.25);
  EXPECT_EQ((*state.MonthData[1])[1].toDouble(), 2.5);
  // New values must reach the save question at exit, and old results no longer apply.
  EXPECT_TRUE(edit.changed());
  EXPECT_TRUE(state.Modified);
  EXPECT_FALSE(state.ResultsValid);

  // Reopened: the stored months; OK without a change changes nothing.
  state.Modified = false;
  state.ResultsValid = true;
  MonthlyValuesEdit same(state, field);
  ASSERT_TRUE(same.initialTexts());
  EXPECT_EQ((*same.initialTexts())[6], "7.25");
  EXPECT_EQ(same.accept(*same.initialTexts(), field), std::nullopt);
  EXPECT_FALSE(same.changed());
  EXPECT_FALSE(state.Modified);
  EXPECT_TRUE(state.ResultsValid);

  // Constant with 3 in January frees the slot.
  MonthlyValuesEdit again(state, field);
  EXPECT_EQ(again.slot(), 1);
  EXPECT_EQ(again.makeConstant("3", field), std::nullopt);
  EXPECT_EQ(field.Text, "3");
  EXPECT_FALSE(field.IsMonthly);
  EXPECT_EQ(field.EXNo, 0);
  EXPECT_EQ(param(field), 3);
  EXPECT_EQ(ownerOf(state, 1), -1);
  EXPECT_TRUE(state.Modified);
  EXPECT_FALSE(state.ResultsValid);
}

TEST_F(MonthlySlots, FreedSlotIsReusedByTheNextField) {
  MonthlyField a = plainField(3, "1"), b = plainField(4, "2"), c = plainField(5, "3");
  MonthlyValuesEdit editA(state, a);
  ASSERT_EQ(editA.accept(*editA.initialTexts(), a), std::nullopt);
  MonthlyValuesEdit editB(state, b);
  ASSERT_EQ(editB.accept(*editB.initialTexts(), b), std::nullopt);
  EXPECT_EQ(a.EXNo, 1);
  EXPECT_EQ(b.EXNo, 2);

  MonthlyValuesEdit constantA(state, a);
  ASSERT_EQ(constantA.makeConstant(" 1.5", a), std::nullopt);
  EXPECT_EQ(a.Text, " 1.5") << "shown exactly as typed";

  MonthlyValuesEdit editC(state, c);
  EXPECT_EQ(editC.slot(), 1);
  ASSERT_EQ(editC.accept(*editC.initialTexts(), c), std::nullopt);
  EXPECT_EQ(param(c), -991);
  EXPECT_EQ(ownerOf(state, 1), 1205);
  EXPECT_EQ(ownerOf(state, 2), 1204);
}

TEST_F(MonthlySlots, CancelLeavesAPlainFieldPlainAndTheSlotFree) {
  MonthlyField field = plainField(3, "2.5");
  const MonthlyField before = field;
  {
    MonthlyValuesEdit edit(state, field);  // opened, then cancelled: no call
  }
  EXPECT_EQ(field.EXNo, before.EXNo);
  EXPECT_EQ(field.Text, before.Text);
  EXPECT_EQ(param(field), 2.5);
  EXPECT_LE(ownerOf(state, 1), 0);
  MonthlyField other = plainField(6, "1");
  EXPECT_EQ(MonthlyValuesEdit(state, other).slot(), 1);
}

TEST_F(MonthlySlots, BadBoxKeepsEverythingAsItWas) {
  MonthlyField field = plainField(3, "2.5");
  MonthlyValuesEdit edit(state, field);
  const auto monthsBefore = *state.MonthData[1];
  struct Case {
    int box;
    const char* text;
  };
  const Case cases[] = {{5, "abc"}, {1, ""}, {12, "1,5"}, {3, "1e39"}, {2, "inf"}, {7, "12 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto values = *edit.initialTexts();
    values[static_cast<std::size_t>(c.box - 1)] = c.text;
    EXPECT_EQ(edit.accept(values, field), c.box);
    EXPECT_EQ(field.Text, "2.5");
    EXPECT_EQ(field.EXNo, 0);
    EXPECT_EQ(param(field), 2.5);
    EXPECT_EQ(*state.MonthData[1], monthsBefore);
    EXPECT_FALSE(state.Modified);
  }
}

TEST_F(MonthlySlots, ConstantRefusesWhatTheStoreCannotHoldAsAPlainValue) {
  MonthlyField field = plainField(3, "2.5");
  field.TestType = 0;  // no range rule: only the limits of a plain stored value apply
  for (const char* text : {"x", "", "-990", "-995", "1e39", "-inf"}) {
    SCOPED_TRACE(text);
    MonthlyValuesEdit edit(state, field);
    EXPECT_EQ(edit.makeConstant(text, field), 1);
    EXPECT_EQ(param(field), 2.5);
    EXPECT_EQ(field.Text, "2.5");
  }
  MonthlyValuesEdit limit(state, field);
  EXPECT_EQ(limit.makeConstant("-990", field), 1);
  EXPECT_EQ(limit.refusalMessage(), "This parameter must be > -990 and < 1E+30");
  MonthlyValuesEdit edit(state, field);
  EXPECT_EQ(edit.makeConstant("-989.5", field), std::nullopt);
  EXPECT_EQ(param(field), -989.5);
}

TEST_F(MonthlySlots, UnchangedBoxesKeepTheStoredValuesBitForBit) {
  // Regression: OK rounded every value to the field's decimals. The shipped depreciation
  // schedule 20, 32, 19.2, 11.52, 11.52, 5.76 (no decimals shown) became 20, 32, 19, 12, 12, 6
  // (101 %) and the parameters were marked modified without anything typed.
  const double schedule[10] = {20, 32, 19.2, 11.52, 11.52, 5.76, 0, 0, 0, 0};
  for (int y = 1; y <= 10; ++y)
    state.Schedules[2][static_cast<std::size_t>(y)] = Real48::fromDouble(schedule[y - 1]);
  state.Params.set(2, 1, 20, kScheduleCode);
  MonthlyField depreciation{2, 20, kScheduleTestType, 0, true, 18, "Schedule"};
  const auto scheduleBefore = state.Schedules[2];
  MonthlyValuesEdit edit(state, depreciation);
  ASSERT_TRUE(edit.initialTexts());
  EXPECT_EQ((*edit.initialTexts())[2], "19.2") << "the decimals the value needs";
  EXPECT_EQ(edit.accept(*edit.initialTexts(), depreciation), std::nullopt);
  EXPECT_EQ(state.Schedules[2], scheduleBefore);
  EXPECT_FALSE(edit.changed());
  EXPECT_FALSE(state.Modified);
  EXPECT_TRUE(state.ResultsValid);

  // A typed box takes the typed number; the untouched boxes beside it keep their values.
  MonthlyValuesEdit typed(state, depreciation);
  auto texts = *typed.initialTexts();
  texts[0] = "21";
  EXPECT_EQ(typed.accept(texts, depreciation), std::nullopt);
  EXPECT_EQ(state.Schedules[2][1].toDouble(), 21);
  EXPECT_EQ(state.Schedules[2][3], scheduleBefore[3]);
  EXPECT_EQ(state.Schedules[2][6], scheduleBefore[6]);
  EXPECT_TRUE(state.Modified);

  // A monthly battery efficiency of 0.9 in a box without decimals shows "0.9" (it showed "1")
  // and stays 0.9, through OK and through Constant with January untouched.
  state.Modified = false;
  state.MonthData[2] = model::MonthArray{};
  for (int m = 0; m <= 12; ++m)
    (*state.MonthData[2])[static_cast<std::size_t>(m)] = Real48::fromDouble(m == 0 ? 1210 : 0.9);
  state.Params.set(1, 2, 10, -992);
  MonthlyField efficiency{1, 10, 1, 0, true, 2, "Monthly"};
  const auto monthsBefore = *state.MonthData[2];
  MonthlyValuesEdit months(state, efficiency);
  EXPECT_EQ((*months.initialTexts())[0], "0.9");
  EXPECT_EQ(months.accept(*months.initialTexts(), efficiency), std::nullopt);
  EXPECT_EQ(*state.MonthData[2], monthsBefore);
  EXPECT_FALSE(state.Modified);
  MonthlyValuesEdit constant(state, efficiency);
  EXPECT_EQ(constant.makeConstant((*constant.initialTexts())[0], efficiency), std::nullopt);
  EXPECT_EQ(state.Params.raw(1, 2, 10), monthsBefore[1]);
  EXPECT_EQ(param(efficiency), model::roundToReal48(0.9));
}

TEST_F(MonthlySlots, PlainFieldShowingItsStoredValueFillsTheMonthsWithThatValue) {
  // 0.9 in a field of no decimals reads "0.9": the months take the stored six-byte 0.9, not
  // the text's.
  state.Params.set(1, 2, 10, 0.9);
  MonthlyField efficiency{1, 10, 1, 0, false, 0, "0.9"};
  MonthlyValuesEdit edit(state, efficiency);
  ASSERT_EQ(edit.accept(*edit.initialTexts(), efficiency), std::nullopt);
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ((*state.MonthData[1])[static_cast<std::size_t>(m)].toDouble(),
              model::roundToReal48(0.9))
        << m;
  // A field whose text was typed over stands for what was typed.
  state.Params.set(1, 2, 9, 20);
  MonthlyField capacity{1, 9, 7, 1, false, 0, "25"};
  MonthlyValuesEdit typed(state, capacity);
  EXPECT_EQ((*typed.initialTexts())[11], "25.0");
}

TEST_F(MonthlySlots, MonthlyValuesAreHeldToTheRowsRule) {
  // Regression: a December slope of 999 was accepted while the single-value field refuses it.
  state.Params.set(1, 2, 12, 30);
  MonthlyField slope{1, 12, 13, 0, false, 0, "30"};
  MonthlyValuesEdit edit(state, slope);
  auto texts = *edit.initialTexts();
  texts[11] = "999";
  EXPECT_EQ(edit.accept(texts, slope), 12);
  EXPECT_EQ(edit.refusalMessage(), "This parameter must be >= 0 and <= 180");
  EXPECT_EQ(param(slope), 30);
  EXPECT_EQ(slope.EXNo, 0);
  EXPECT_FALSE(state.Modified);
  // Letters only beep: no rule message.
  texts[11] = "abc";
  EXPECT_EQ(edit.accept(texts, slope), 12);
  EXPECT_EQ(edit.refusalMessage(), "");
  // Constant is the single value: the same rule.
  EXPECT_EQ(edit.makeConstant("181", slope), 1);
  EXPECT_EQ(edit.refusalMessage(), "This parameter must be >= 0 and <= 180");
  EXPECT_EQ(param(slope), 30);
  texts[11] = "180";
  EXPECT_EQ(edit.accept(texts, slope), std::nullopt);

  // A refused value already stored (from a file) is refused even when left as it was.
  (*state.MonthData[1])[5] = Real48::fromDouble(500);
  MonthlyValuesEdit again(state, slope);
  EXPECT_EQ(again.accept(*again.initialTexts(), slope), 5);
}

TEST_F(MonthlySlots, FieldTextThatIsNoNumberOpensWithoutFilling) {
  MonthlyField field = plainField(3, "2.5");
  field.Text = "2.5x";
  MonthlyValuesEdit edit(state, field);
  EXPECT_FALSE(edit.initialTexts());
  ASSERT_TRUE(state.MonthData[1]);
  EXPECT_EQ((*state.MonthData[1])[1].toDouble(), 0) << "the reserved slot is not filled";
  // OK with typed values still works.
  EXPECT_EQ(
      edit.accept(boxes({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}), field),
      std::nullopt);
  EXPECT_EQ((*state.MonthData[1])[12].toDouble(), 12);
}

TEST_F(MonthlySlots, ScheduleRowUsesTheTenYearSchedule) {
  state.Schedules[2][11] = Real48::fromDouble(77);  // unused elements are kept
  MonthlyField field{2, 29, kScheduleTestType, 1, false, 0, "10.0"};
  state.Params.set(2, 1, 29, 10);
  MonthlyValuesEdit edit(state, field);
  EXPECT_EQ(edit.rowCount(), 10);
  EXPECT_TRUE(edit.isSchedule());
  EXPECT_EQ(edit.rowLabel(1), "Year 1");
  EXPECT_EQ(edit.rowLabel(10), "Year 10");
  EXPECT_EQ(edit.rowLabel(11), "");
  ASSERT_TRUE(edit.initialTexts());
  EXPECT_EQ((*edit.initialTexts())[0], "0.0") << "the schedule's own values, not the constant";
  for (const auto& slot : state.MonthData) EXPECT_FALSE(slot) << "no monthly slot is reserved";

  auto values = boxes({"20", "32", "19.2", "11.52", "11.52", "5.76", "0", "0", "0", "0"});
  values[10] = "junk";  // hidden rows are not read
  EXPECT_EQ(edit.accept(values, field), std::nullopt);
  EXPECT_EQ(field.Text, "Schedule");
  EXPECT_EQ(field.EXNo, 18);
  EXPECT_TRUE(field.IsMonthly);
  EXPECT_EQ(state.Params.get(2, 1, 29), -1008);
  EXPECT_EQ(state.Schedules[2][2].toDouble(), 32);
  EXPECT_NEAR(state.Schedules[2][4].toDouble(), 11.52, 1e-9);
  EXPECT_EQ(state.Schedules[2][11].toDouble(), 77);
  EXPECT_FALSE(state.MonthData[18]);

  MonthlyValuesEdit again(state, field);
  EXPECT_EQ((*again.initialTexts())[1], "32.0");
  EXPECT_EQ(again.makeConstant("15", field), std::nullopt);
  EXPECT_EQ(state.Params.get(2, 1, 29), 15);
  EXPECT_EQ(field.EXNo, 0);
  EXPECT_FALSE(state.MonthData[18]);
}

TEST_F(MonthlySlots, OkFreesOtherSlotsOfTheSameField) {
  // A file left a second, older slot owned by the same field (window 2, kind 1, item 7).
  MonthlyField field = plainField(7, "1", 2);
  state.MonthData[4].emplace();
  (*state.MonthData[4])[0] = Real48::fromDouble(2107);
  state.MonthData[9].emplace();
  (*state.MonthData[9])[0] = Real48::fromDouble(2107);
  state.Params.set(2, 1, 7, -999);
  field.EXNo = 9;
  field.IsMonthly = true;
  field.Text = "Monthly";
  MonthlyValuesEdit edit(state, field);
  EXPECT_EQ(edit.slot(), 9);
  ASSERT_EQ(edit.accept(*edit.initialTexts(), field), std::nullopt);
  EXPECT_EQ(ownerOf(state, 9), 2107);
  EXPECT_EQ(ownerOf(state, 4), -1);
}

TEST_F(MonthlySlots, AllSlotsOwnedByOthersIsRefusedWithoutSharing) {
  for (int k = 1; k <= 18; ++k) {
    state.MonthData[static_cast<std::size_t>(k)].emplace();
    (*state.MonthData[static_cast<std::size_t>(k)])[0] = Real48::fromDouble(2100 + k);
  }
  const auto before = state.MonthData;
  MonthlyField field = plainField(3, "2.5");
  try {
    MonthlyValuesEdit edit(state, field);
    FAIL() << "a slot was shared";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("constant"), std::string::npos) << e.what();
  }
  EXPECT_EQ(state.MonthData, before);
  EXPECT_EQ(param(field), 2.5);

  // A slot the field itself still owns (left over by a file) is its own to use.
  (*state.MonthData[6])[0] = Real48::fromDouble(1203);
  MonthlyValuesEdit own(state, field);
  EXPECT_EQ(own.slot(), 6);

  // And once another field is set back to constant its slot is free for this one.
  (*state.MonthData[6])[0] = Real48::fromDouble(2106);
  (*state.MonthData[13])[0] = Real48::fromDouble(-1);
  EXPECT_EQ(MonthlyValuesEdit(state, field).slot(), 13);
}

TEST_F(MonthlySlots, MonthlyFieldWhoseSlotIsMissingOpensWithZeros) {
  MonthlyField field{1, 4, 8, 1, true, 5, ""};
  state.Params.set(1, 2, 4, -995);
  MonthlyValuesEdit edit(state, field);
  EXPECT_EQ(edit.slot(), 5);
  ASSERT_TRUE(edit.initialTexts());
  EXPECT_EQ((*edit.initialTexts())[0], "0.0");
  ASSERT_EQ(edit.accept(*edit.initialTexts(), field), std::nullopt);
  EXPECT_EQ(ownerOf(state, 5), 1204);
}

}  // namespace
}  // namespace pvo::input
