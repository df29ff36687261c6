// The load editor's rules: the "Chg. All" profile, OK on each kind of tab, field commits, Cancel.
#include "core/input/load_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/input/load_into_design.h"
#include "core/model/format.h"

namespace pvo::input {
namespace {

using model::TLoad;

// Every cell, including month 0 and hour 0, holds month*1000 + hour, so any value tells where it
// came from. For example, Load[5][10] is 5010.
TLoad monthNumberedLoad() {
  TLoad load{};
  for (int m = 0; m <= 12; ++m)
    for (int h = 0; h <= 24; ++h) load[m][h] = m * 1000 + h;
  return load;
}

// The last argument is the text the field showed before the edit. A commit counts as a change when
// the new text differs from it.
TEST(LoadEditor, ChangeAllTabValueGoesToEveryMonth) {
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  state.ResultsValid = true;
  // Hour "6 - 7" is hour 7.
  EXPECT_EQ(commitLoadField(state, kChangeAllTab, 7, "500", loadFieldText(state.Load, 0, 7)),
            LoadFieldCommit::Stored);
  // Months 0..12 are all checked, so row 0 is covered as well as the twelve months.
  for (int m = 0; m <= 12; ++m) {
    EXPECT_EQ(state.Load[m][7], 500) << m;
    EXPECT_EQ(state.Load[m][6], m * 1000 + 6) << "other hours untouched";
  }
  EXPECT_EQ(loadFieldText(state.Load, 7, 7), "500");
  // A stored value must clear ResultsValid and set Modified.
  EXPECT_FALSE(state.ResultsValid);
  // The load is saved with the parameters: a changed load must reach the save question.
  EXPECT_TRUE(state.Modified);
}

TEST(LoadEditor, MonthTabValueStaysInItsMonth) {
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  // The text is read with its leading blank and an exponent, so " -2.5e1" stores -25. It goes into
  // month 3, hour 1 only, while hour 1 of months 0 and 4 keeps 1 and 4001.
  EXPECT_EQ(commitLoadField(state, 3, 1, " -2.5e1", "3001"), LoadFieldCommit::Stored);
  EXPECT_EQ(state.Load[3][1], -25);
  EXPECT_EQ(state.Load[0][1], 1);
  EXPECT_EQ(state.Load[4][1], 4001);
}

// The cell used is month 5, hour 10, which holds 5010. Any text different from the held one clears
// ResultsValid, even when it is refused. "5010.0" differs from "5010" as text, so it is Stored
// although the number is the same.
TEST(LoadEditor, CommitOfUnchangedAndInvalidTexts) {
  struct Case {
    const char* text;
    const char* hold;
    LoadFieldCommit outcome;
    bool resultsValidAfter;
  };
  const Case cases[] = {
      {"5010", "5010", LoadFieldCommit::Unchanged, true},
      {"", "", LoadFieldCommit::Unchanged, true},
      {"12a", "5010", LoadFieldCommit::Invalid, false},  // a changed text invalidates anyway
      {"", "5010", LoadFieldCommit::Invalid, false},
      {"1,5", "5010", LoadFieldCommit::Invalid, false},
      {"inf", "5010", LoadFieldCommit::Invalid, false},
      {"1e400", "5010", LoadFieldCommit::Invalid, false},
      {"5010.0", "5010", LoadFieldCommit::Stored, false},  // the value the field held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model::ProgramState state;
    state.Load = monthNumberedLoad();
    state.ResultsValid = true;
    const TLoad before = state.Load;
    EXPECT_EQ(commitLoadField(state, 5, 10, c.text, c.hold), c.outcome);
    EXPECT_EQ(state.ResultsValid, c.resultsValidAfter);
    // Only a Stored commit may touch the table; every other outcome must leave it equal to the
    // copy taken before.
    if (c.outcome != LoadFieldCommit::Stored) {
      EXPECT_EQ(state.Load, before);
    }
    // This holds for the Stored "5010.0" case too, because that commit writes back the value the
    // cell already held.
    EXPECT_FALSE(state.Modified) << "the table did not change";
  }
}

TEST(LoadEditor, CommaLocaleFieldTakesBackTheTextItShows) {
  // Under a locale with a decimal comma the field shows "123,5"; changing one digit of it was
  // refused as not a number, so a shown value could not be edited.
  model::setLocaleDecimalSeparator(',');
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  // 123.456 shown to four significant digits is 123.5, which under a comma separator appears as
  // "123,5", as checked at the end.
  state.Load[2][5] = 123.456;
  const std::string shown = loadFieldText(state.Load, 2, 5);
  const struct {
    const char* text;
    LoadFieldCommit outcome;
    double valueW;
  } cases[] = {
      {"123,6", LoadFieldCommit::Stored, 123.6},
      {"2,500E+06", LoadFieldCommit::Stored, 2.5e6},
      {"7.25", LoadFieldCommit::Stored, 7.25},  // the point is still read
      {"1,2,3", LoadFieldCommit::Invalid, 123.456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    state.Load[2][5] = 123.456;
    // Each case starts from the same shown text. A point is still read as a decimal sign under the
    // comma setting, while "1,2,3" is refused and leaves 123.456.
    EXPECT_EQ(commitLoadField(state, 2, 5, c.text, shown), c.outcome);
    EXPECT_EQ(state.Load[2][5], c.valueW);
  }
  // The separator is global state, so it is put back to '.' before the other tests format any
  // numbers.
  model::setLocaleDecimalSeparator('.');
  EXPECT_EQ(shown, "123,5");
}

// On a month tab, OK changes nothing and leaves Modified false. On the Change-All tab it copies
// row 0 into months 1..12.
TEST(LoadEditor, OkOnChangeAllCopiesTheWholeProfileOnAMonthTabNothing) {
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  acceptLoadEditor(state, 4);
  EXPECT_EQ(state.Load, monthNumberedLoad());
  EXPECT_FALSE(state.Modified);

  acceptLoadEditor(state, kChangeAllTab);
  // Row 0 holds 0*1000 + h, so each month must read h in all 25 hours.
  for (int m = 1; m <= 12; ++m)
    for (int h = 0; h <= 24; ++h) ASSERT_EQ(state.Load[m][h], h) << m << "," << h;  // index 0 too
  EXPECT_TRUE(state.Modified);
}

// The backup is taken before any edit. Cancel then restores the load table, the whole parameter
// block (including the spread row that storeMeasuredLoad changed) and the Modified flag.
TEST(LoadEditor, CancelRestoresTheTableTheImportedSpreadAndTheModifiedFlag) {
  model::ProgramState state;
  state.WType[1] = 2;
  state.Params.set(1, 2, input::kLoadSpreadRow, 20);
  state.Load = monthNumberedLoad();
  const model::ParamBlock params = state.Params;
  const LoadEditorBackup backup = backupLoadEditor(state);
  ASSERT_EQ(commitLoadField(state, 0, 3, "7", "3"), LoadFieldCommit::Stored);
  load::MeasuredLoad imported;
  imported.table[5][5] = 555;
  imported.sigmaPercent = 31.5;
  input::storeMeasuredLoad(state, imported);
  ASSERT_TRUE(state.Modified);
  cancelLoadEditor(state, backup);
  EXPECT_EQ(state.Load, monthNumberedLoad());
  EXPECT_EQ(state.Params, params) << "the spread of the series imported in the editor stays";
  EXPECT_FALSE(state.Modified);
}

// Four significant digits: 123.456 gives 123.5 and 1234.5 gives 1235, and 0.05 keeps no trailing
// zeros. 2500000 switches to exponent form as 2.500E+06.
TEST(LoadEditor, FieldTextUsesFourSignificantDigits) {
  TLoad load{};
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {123.456, "123.5"}, {0.05, "0.05"}, {1234.5, "1235"}, {2500000, "2.500E+06"}};
  for (const auto& [value, text] : cases) {
    load[2][24] = value;
    EXPECT_EQ(loadFieldText(load, 2, 24), text);
  }
}

// Pins a fault: the measured-load preview showed each hour with its own decimals (951.3 over
// 1024 over 88.27), so a month's column could not be read down.
TEST(LoadEditor, ColumnTextsShareOneNumberOfDecimals) {
  // One number of decimals is chosen per column from its values. With a largest value of 951.34
  // there is one decimal; from 1024.4 there are none; with 0.125 there are three; an all-zero
  // column has none.
  const struct {
    const char* name;
    std::array<double, 3> loadsW;  // hours 1..3; the other hours hold 0
    std::array<const char*, 3> texts;
  } cases[] = {
      {"largest below 1000 W", {951.34, 88.27, 0}, {"951.3", "88.3", "0.0"}},
      {"largest from 1000 W", {1024.4, 88.27, 0}, {"1024", "88", "0"}},
      {"small loads", {0.125, 0.05, 0.0}, {"0.125", "0.050", "0.000"}},
      {"no load at all", {0, 0, 0}, {"0", "0", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLoad load{};
    for (int h = 1; h <= 3; ++h) load[4][h] = c.loadsW[static_cast<std::size_t>(h - 1)];
    const auto texts = loadColumnTexts(load, 4);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(texts[i], c.texts[i]) << i;
    // texts[23] is hour 24, which holds 0 like hour 3, so it must carry the same decimals.
    EXPECT_EQ(texts[23], texts[2]) << "every hour of the column alike";
  }
  // With 12.5 as the largest value the column takes two decimals, and the comma setting puts a
  // comma in them.
  model::setLocaleDecimalSeparator(',');
  TLoad load{};
  load[1][1] = 12.5;
  EXPECT_EQ(loadColumnTexts(load, 1)[0], "12,50");
  model::setLocaleDecimalSeparator('.');
}

}  // namespace
}  // namespace pvo::input
