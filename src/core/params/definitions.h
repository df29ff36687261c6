#pragma once
// The parameter definition tables: one row per input parameter, giving its label, unit kind,
// test type, display decimals and help id. The row's position in its table is also the item
// under which its value lives in the parameter block.
//
// Tables by key 10 * W + T: 1..4 the array rows of the flat-plate, CPC, one-axis and two-axis
// arrays (W = 0, T = array kind); 11 utility interface system, 12 battery storage system,
// 13 stand-alone system (same rows as 11); 21 economics. The system and economics tables have
// a header row 0 whose first field is the window caption and second the number of rows.
//
// A row's text form is seven fields separated by "|":
//   label | unit kind | test type | digits | 0 | id | TRUE\0
// where the last field is the five characters T, R, U, E, backslash followed by the digit 0.
// Labels keep their exact text, trailing blanks included.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pvo::params {

/// One definition row, parsed.
struct ParamDef {
  std::string label;  // exact text, trailing blanks kept
  int unitKind = 1;   // unit kind 1..38
  int testType = 0;   // signed: see isChoiceTest / allowsMonthlyValues
  int digits = 0;     // decimals shown: the field's format is (FixedDecimal, digits)
  int id = 0;         // help id; the help topic is id + 1000
  friend bool operator==(const ParamDef&, const ParamDef&) = default;
};

/// The row text of window W (1 system, 2 economics, 0 array table), kind T (for W = 0 the array
/// kind), row 0..n (0 = header of a system or economics table). Any other key, a row past the
/// table, or row 0 of an array table gives "" (no row).
std::string GetParamDef(int W, int T, int row);

/// Parses a row text; throws std::invalid_argument when it does not have the seven fields with
/// integer fields 2, 3, 4 and 6.
ParamDef parseParamDef(std::string_view text);

/// The caption of input window W of kind T: the header's first field, except that the system
/// window of kind 3 is "Stand-Alone System". "" when there is no such table.
std::string windowCaption(int W, int T);

/// Number of definition rows of window W and kind T (the header's second field): 8 for (1, 1)
/// and (1, 3), 10 for (1, 2), 29 for (2, 1), 0 for any other pair.
int definitionRowCount(int W, int T);

/// Number of array rows of an array kind: 3 flat-plate, 6 CPC, 4 one-axis, 2 two-axis, else 0.
int arrayRowCount(int arrayType);

/// One row of an input window with the item that holds its value.
struct WindowRow {
  ParamDef def;
  int item = 0;  // item in slot (W, T) of the parameter block; equals the 1-based row number
};

/// All rows of input window W for kind T: the definition rows 1..definitionRowCount(W, T),
/// then, for the system window (W = 1), the rows of array kind `arrayType` in items
/// definitionRowCount + 1 onward. `arrayType` is ignored for W = 2. Empty for a pair without a
/// table.
std::vector<WindowRow> windowRows(int W, int T, int arrayType);

/// True for a choice row: 101 <= |testType| <= 199. Its value is the 1-based entry index.
bool isChoiceTest(int testType);
/// True for a number row whose value may be given month by month: testType >= 0 and not a
/// choice row. (Test types 16, 17, 18 take a ten-value schedule instead; see isScheduleTest.)
bool allowsMonthlyValues(int testType);
/// True for test types 16, 17, 18, whose values come from the Schedules arrays.
bool isScheduleTest(int testType);

/// The entries of choice list `code` (|test type| of a choice row): 102, 110, 111 "Yes", "No";
/// 106 "EW", "NS"; 112 "Jan".."Dec". Empty for any other code.
std::span<const std::string_view> choiceList(int code);

}  // namespace pvo::params
