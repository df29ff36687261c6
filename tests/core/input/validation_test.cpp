// Checking what the user types into a numeric field: the rules of each test type, the
// messages, and when an accepted value is stored.

#include <gtest/gtest.h>

#include "core/input/input_rows.h"
#include "core/model/format.h"
#include "core/model/real48.h"
#include "input_fixtures.h"

namespace pvo::input {
namespace {

using model::DecForm;
using model::DecStyle;

DecForm fixed(int digits) {
  return DecForm{DecStyle::FixedDecimal, static_cast<std::int16_t>(digits)};
}

TEST(ErrorCheck, BoundariesOfEachTestType) {
  struct Case {
    int testType;
    double value;
    bool accepted;
  };
  // Integer-rounded rules round halves to even: 39.5 -> 40, 180.5 -> 180, 0.5 -> 0, 24.5 -> 24.
  const Case cases[] = {
      {1, 0, false},
      {1, 1e-9, true},
      {1, 1, true},
      {1, 1.0000001, false},
      {1, -0.5, false},
      {2, -0.4, true},
      {2, -0.6, false},
      {2, 39.4, true},
      {2, 39.5, false},
      {2, 38.5, true},
      {3, 1.5, true},
      {3, 1.4, false},
      {3, 24.5, true},
      {3, 25.5, false},
      {6, 0, false},
      {6, 1e-12, true},
      {7, 0, true},
      {7, -1e-12, false},
      {8, -0.4, true},
      {8, -0.5, true},
      {8, -0.6, false},
      {8, 100.5, true},
      {8, 100.6, false},
      {20, 100.5, true},
      {20, 101.5, false},
      {9, 12.5, true},
      {9, 13, false},
      {13, 180, true},
      {13, 180.4, true},
      {13, 180.5, true},
      {13, 180.6, false},
      {13, 181, false},
      {15, 1, true},
      {15, 0.999, false},
      {19, 0, false},
      {19, 0.5, false},
      {19, 0.6, true},
      {19, 24.5, true},
      {19, 25, false},
      {0, -1e6, true},
      {4, -5, true},
      {16, -5, true},
      // Azimuths: signed, negative east of south.
      {21, -180.5, true},
      {21, -180.6, false},
      {21, -90, true},
      {21, 180.5, true},
      {21, 181, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.testType << " value " << c.value);
    EXPECT_EQ(ErrorCheck(c.testType, c.value, fixed(2)).empty(), c.accepted);
  }
}

TEST(CheckNumericField, AzimuthsAreSignedAndSlopesAreNot) {
  // An east-facing array is entered with its own negative azimuth (the sign convention of the
  // sun's azimuth, west positive); slopes and the other angles stay 0..180.
  model::ProgramState s = testing::utilityWithEconomics();
  for (const int arrayType : {1, 2, 3}) {
    s.ArrayType = static_cast<std::int16_t>(arrayType);
    const InputWindow window = BuildInputWindow(s, 1);
    int azimuth = 0;
    int slope = 0;
    for (int r = 1; r <= window.rowCount(); ++r) {
      const std::string& label = window.row(r).Label;
      if (label.find("zimuth") != std::string::npos) azimuth = r;
      if (label.find("slope") != std::string::npos) slope = r;
    }
    ASSERT_NE(azimuth, 0) << arrayType;
    ASSERT_NE(slope, 0) << arrayType;
    EXPECT_EQ(CheckNumericField(window.row(azimuth), "-30", 0, false).message, "");
    EXPECT_EQ(CheckNumericField(window.row(azimuth), "-181", 0, false).message,
              "This parameter must be >= -180 and <= 180");
    EXPECT_EQ(CheckNumericField(window.row(slope), "-30", 0, false).message,
              "This parameter must be >= 0 and <= 180");
  }
}

TEST(ErrorCheck, MessagesUseTheFieldFormat) {
  EXPECT_EQ(ErrorCheck(1, 0, fixed(3)), "This parameter must be >= 0.000 and <= 1.000");
  EXPECT_EQ(ErrorCheck(2, 40, fixed(1)), "This parameter must be >= 0.0 and <= 39.0");
  EXPECT_EQ(ErrorCheck(3, 1, fixed(0)), "This parameter must be >= 2 and <= 25");
  EXPECT_EQ(ErrorCheck(8, -1, fixed(1)), "This parameter must be >= 0.0 and <= 100.0");
  EXPECT_EQ(ErrorCheck(9, 13, fixed(0)), "This parameter must be >= 0 and <= 12");
  EXPECT_EQ(ErrorCheck(13, 181, fixed(0)), "This parameter must be >= 0 and <= 180");
  EXPECT_EQ(ErrorCheck(19, 0, fixed(0)), "This parameter must be >= 1 and <= 24");
  EXPECT_EQ(ErrorCheck(20, 101, fixed(2)), "This parameter must be >= 0.00 and <= 100.00");
  EXPECT_EQ(ErrorCheck(6, 0, fixed(3)), "This parameter must have a positive value.");
  EXPECT_EQ(ErrorCheck(7, -1, fixed(1)), "This parameter value must >= 0.");
  EXPECT_EQ(ErrorCheck(15, 0, fixed(1)), "This parameter must be >= 1.0");
}

InputRow numericRow(int testType, int digits) {
  InputRow row;
  row.Kind = RowKind::Numeric;
  row.Style = testType;
  row.TestType = testType;
  row.FWidth = digits;
  row.form = fixed(digits);
  return row;
}

TEST(CheckNumericField, TextsThatAreNotNumbers) {
  const InputRow row = numericRow(0, 1);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "This field is empty"},
      {"12 ", "Illegal characters have been entered."},
      {"1,5", "Illegal characters have been entered."},
      {"12a", "Illegal characters have been entered."},
      {"inf", "Illegal characters have been entered."},
      {"-INF", "Illegal characters have been entered."},
      {"e5", "Illegal characters have been entered."},
      {" ", "Illegal characters have been entered."},
      {" 12", ""},
      {"-1.5e1", ""},
      {"+3E-2", ""},
      {"1e400", "Illegal characters have been entered."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CheckNumericField(row, c.text, 0, false).message, c.message);
  }
  EXPECT_DOUBLE_EQ(CheckNumericField(row, " 12", 0, false).value, 12);
  EXPECT_DOUBLE_EQ(CheckNumericField(row, "-1.5e1", 0, false).value, -15);
}

TEST(CheckNumericField, ValuesTheStoreCannotHoldAsPlainNumbers) {
  // Test type 0 accepts every number, but -990 and below would be read back as a reference to
  // a monthly slot (-1000 as slot 10): such values are refused, not silently turned into one.
  const InputRow row = numericRow(0, 1);
  for (const char* text : {"-990", "-1000", "-1008", "1e30", "-1e31"}) {
    SCOPED_TRACE(text);
    const FieldCheck check = CheckNumericField(row, text, 0, false);
    EXPECT_EQ(check.message, "This parameter must be > -990 and < 1E+30");
    EXPECT_FALSE(check.store);
  }
  EXPECT_TRUE(CheckNumericField(row, "-989.9", 0, false).message.empty());
}

TEST(CheckNumericField, StoresOnlyWhatDiffersAtStorePrecision) {
  const InputRow row = numericRow(1, 2);
  const double stored01 = model::roundToReal48(0.1);
  // Leaving "0.1" over a stored 0.1: the same six-byte value, nothing to store.
  EXPECT_FALSE(CheckNumericField(row, "0.1", stored01, false).store);
  // A different number is stored.
  const FieldCheck typed = CheckNumericField(row, "0.13", model::roundToReal48(0.12345), false);
  EXPECT_TRUE(typed.message.empty());
  EXPECT_TRUE(typed.store);
  EXPECT_DOUBLE_EQ(typed.value, 0.13);
  // While the windows are being set up nothing is stored.
  EXPECT_FALSE(CheckNumericField(row, "0.5", stored01, true).store);
  // A rejected value is never stored.
  EXPECT_FALSE(CheckNumericField(row, "0", stored01, false).store);
}

TEST(CheckNumericField, TextShownForTheStoredValueKeepsItBitForBit) {
  // Regression: leaving a field with the text it shows for its stored value stored that text's
  // number (51.097 $/ft² shown as "51" became 51, 550 $/m² came back as 549 in SI, and the file
  // was marked changed by a click in and out). A field now shows the decimals its value needs
  // (it showed 0.9 as "1"), and its text still keeps the value bit for bit.
  struct Case {
    int testType;
    int digits;
    double stored;
    const char* shown;
  };
  const Case cases[] = {
      {6, 0, 550 / 10.764, "51.0962"},  // cost per unit area in English units
      {1, 2, 0.12345, "0.12345"},       // an efficiency with two decimals
      {1, 0, 0.9, "0.9"},               // a battery efficiency shown without decimals
      {13, 0, 180.4, "180.4"},          // a slope that rounds to the rule's edge
      {0, 1, -0.04, "-0.04"},           // a value that rounds to zero
      {1, 2, 0.5, "0.50"},              // a value the field's decimals show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const InputRow row = numericRow(c.testType, c.digits);
    const double stored = model::roundToReal48(c.stored);
    ASSERT_EQ(FieldText(model::ProgramState{}, row, stored), c.shown);
    const FieldCheck check = CheckNumericField(row, c.shown, stored, false);
    EXPECT_TRUE(check.message.empty()) << check.message;
    EXPECT_FALSE(check.store);
  }
  // The same number typed differently is a typed value: stored.
  const InputRow row = numericRow(6, 0);
  const FieldCheck typed =
      CheckNumericField(row, "51.0", model::roundToReal48(550 / 10.764), false);
  EXPECT_TRUE(typed.store);
  EXPECT_DOUBLE_EQ(typed.value, 51);
}

TEST(CheckNumericField, UnchangedTextIsStillHeldToTheRule) {
  // A stored value the rule refuses (from a file, or shared by another array kind) is refused
  // when its field is left unchanged, but nothing is stored.
  const InputRow slope = numericRow(13, 0);
  const FieldCheck check = CheckNumericField(slope, "999", 999, false);
  EXPECT_EQ(check.message, "This parameter must be >= 0 and <= 180");
  EXPECT_FALSE(check.store);
}

TEST(CheckNumericField, MonthlyAndLocationFieldsAreNeverParsed) {
  InputRow monthly = numericRow(0, 1);
  monthly.IsMonthly = true;
  monthly.EXNo = 3;
  const FieldCheck m = CheckNumericField(monthly, "Monthly", -993, false);
  EXPECT_TRUE(m.message.empty());
  EXPECT_FALSE(m.store);
  InputRow location = numericRow(10, 0);
  location.Kind = RowKind::Location;
  EXPECT_TRUE(CheckNumericField(location, "Madison, WI", 0, false).message.empty());
}

TEST(CommitNumericField, StoresAndFlagsOrKeepsTheStore) {
  model::ProgramState s = testing::utilityWithEconomics();
  InputWindow w1 = BuildInputWindow(s, 1);
  s.Modified = false;
  s.ResultsValid = true;

  // An untouched field keeps the stored value (0.12345, shown with the two decimals more it
  // needs than the field's three).
  ASSERT_EQ(w1.row(3).Text, "0.12345");
  CommitResult r = CommitNumericField(s, w1, 3, w1.row(3).Text);
  EXPECT_TRUE(r.message.empty());
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(s.Params.get(1, 1, 3), model::roundToReal48(0.12345));
  EXPECT_FALSE(s.Modified);
  EXPECT_TRUE(s.ResultsValid);

  // A typed value is stored and flags the change; leaving it again changes nothing.
  r = CommitNumericField(s, w1, 3, "0.124");
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(s.Params.get(1, 1, 3), model::roundToReal48(0.124));
  EXPECT_TRUE(s.Modified);
  EXPECT_FALSE(s.ResultsValid);
  s.Modified = false;
  s.ResultsValid = true;
  r = CommitNumericField(s, w1, 3, "0.124");
  EXPECT_FALSE(r.stored);
  EXPECT_FALSE(s.Modified);
  EXPECT_TRUE(s.ResultsValid);

  // A rejected value keeps the store, marks the field and keeps its text.
  r = CommitNumericField(s, w1, 10, "181");  // array slope, test type 13
  EXPECT_EQ(r.message, "This parameter must be >= 0 and <= 180");
  EXPECT_FALSE(r.stored);
  EXPECT_TRUE(w1.row(10).HasError);
  EXPECT_EQ(w1.row(10).Text, "181");
  EXPECT_EQ(s.Params.get(1, 1, 10), 45);
  EXPECT_FALSE(s.Modified);

  // The corrected text clears the error.
  r = CommitNumericField(s, w1, 10, "180.5");  // rounds to 180: accepted, stored as typed
  EXPECT_TRUE(r.message.empty());
  EXPECT_FALSE(w1.row(10).HasError);
  EXPECT_EQ(s.Params.get(1, 1, 10), 180.5);
}

}  // namespace
}  // namespace pvo::input
