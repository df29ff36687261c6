// The load editor's rules: the "Chg. All" profile, OK on each kind of tab, field commits.
#include "core/input/load_editor.h"

#include <gtest/gtest.h>

namespace pvo::input {
namespace {

using model::TLoad;

// Fills each cell, row 0 included, with m * 1000 + h, so a value tells its month and hour:
// Load[3][1] is 3001 and row 0 holds just the hour numbers.
TLoad monthNumberedLoad() {
  TLoad load{};
  for (int m = 0; m <= 12; ++m)
    for (int h = 0; h <= 24; ++h) load[m][h] = m * 1000 + h;
  return load;
}

TEST(LoadEditor, ChangeAllTabValueGoesToEveryMonth) {
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  state.ResultsValid = true;
  // Hour "6 - 7" is hour 7.
  EXPECT_EQ(commitLoadField(state, kChangeAllTab, 7, "500", loadFieldText(state.Load, 0, 7)),
            LoadFieldCommit::Stored);
  for (int m = 0; m <= 12; ++m) {
    EXPECT_EQ(state.Load[m][7], 500) << m;
    EXPECT_EQ(state.Load[m][6], m * 1000 + 6) << "other hours untouched";
  }
  EXPECT_EQ(loadFieldText(state.Load, 7, 7), "500");
  EXPECT_FALSE(state.ResultsValid);
  EXPECT_FALSE(state.Modified);
}

TEST(LoadEditor, MonthTabValueStaysInItsMonth) {
  model::ProgramState state;
  state.Load = monthNumberedLoad();
  // The leading space and exponent still parse, giving -25, and only row 3 changes.
  EXPECT_EQ(commitLoadField(state, 3, 1, " -2.5e1", "3001"), LoadFieldCommit::Stored);
  EXPECT_EQ(state.Load[3][1], -25);
  EXPECT_EQ(state.Load[0][1], 1);
  EXPECT_EQ(state.Load[4][1], 4001);
}

TEST(LoadEditor, CommitOfUnchangedAndInvalidTexts) {
  struct Case {
    const char* text;
    const char* hold;
    LoadFieldCommit outcome;
    bool resultsValidAfter;
  };
  // A text equal to its hold text is Unchanged and keeps the results valid; any other text
  // invalidates them, and only a parsable finite number is stored ("1000.0" counts as a change
  // from "1000").
  const Case cases[] = {
      {"1000", "1000", LoadFieldCommit::Unchanged, true},
      {"", "", LoadFieldCommit::Unchanged, true},
      {"12a", "1000", LoadFieldCommit::Invalid, false},  // a changed text invalidates anyway
      {"", "1000", LoadFieldCommit::Invalid, false},
      {"1,5", "1000", LoadFieldCommit::Invalid, false},
      {"inf", "1000", LoadFieldCommit::Invalid, false},
      {"1e400", "1000", LoadFieldCommit::Invalid, false},
      {"1000.0", "1000", LoadFieldCommit::Stored, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model::ProgramState state;
    state.Load = monthNumberedLoad();
    state.ResultsValid = true;
    const TLoad before = state.Load;
    EXPECT_EQ(commitLoadField(state, 5, 10, c.text, c.hold), c.outcome);
    EXPECT_EQ(state.ResultsValid, c.resultsValidAfter);
    if (c.outcome != LoadFieldCommit::Stored) {
      EXPECT_EQ(state.Load, before);
    }
  }
}

TEST(LoadEditor, OkOnChangeAllCopiesTheWholeProfileOnAMonthTabNothing) {
  TLoad load = monthNumberedLoad();
  // On a month tab OK leaves the table as it is; on the change-all tab it copies row 0 over months
  // 1 to 12, hour column 0 too, so load[m][h] becomes h.
  acceptLoadEditor(load, 4);
  EXPECT_EQ(load, monthNumberedLoad());

  acceptLoadEditor(load, kChangeAllTab);
  for (int m = 1; m <= 12; ++m)
    for (int h = 0; h <= 24; ++h) ASSERT_EQ(load[m][h], h) << m << "," << h;  // index 0 too
}

TEST(LoadEditor, FieldTextUsesFourSignificantDigits) {
  TLoad load{};
  // Four significant digits round 123.456 to "123.5" and 1234.5 to "1235"; 2500000 switches to
  // exponent form.
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {123.456, "123.5"}, {0.05, "0.05"}, {1234.5, "1235"}, {2500000, "2.500E+06"}};
  for (const auto& [value, text] : cases) {
    load[2][24] = value;
    EXPECT_EQ(loadFieldText(load, 2, 24), text);
  }
}

}  // namespace
}  // namespace pvo::input
