#pragma once
// The rules of the input rows applied to what is stored rather than to what is typed: which rows
// of an input window hold a value their rule refuses, and what an array-kind switch does to the
// meaning of the array rows.
//
// The array kinds share the items after the system rows of slot (1, T): the slope of a
// flat-plate array is the same stored number as the concentration ratio of a two-axis array.
// The parameter file relies on this sharing, so a switch moves nothing; instead the window tells
// the user which rows now show a value that was entered for a row of another meaning, and which
// rows the new kind's rules refuse.

#include <string>
#include <vector>

#include "core/input/input_rows.h"
#include "core/model/state.h"

namespace pvo::input {

/// A row whose stored value its rule refuses.
struct RefusedRow {
  int row = 0;            // 1-based window row (also the item of the slot)
  std::string label;      // the row's label, trailing blanks removed
  int month = 0;          // 0: the row's one value; 1..12: the first refused monthly value
  std::string valueText;  // the refused value as the row shows it (the month's value)
  std::string message;    // the rule's message, as a field shows it when the value is typed
};

/// Rows of input window w (1 or 2) for the current configuration whose stored values their own
/// rules refuse: a number outside its test type's range (ErrorCheck), a monthly value outside
/// it, or a choice row whose value selects no entry of its list. Rows that a choice of the
/// window disables ("Consider rebates" = "No", ...) are not checked: their values are not used.
/// The location row, the schedule and references to absent monthly slots are never refused.
/// Empty when the window does not exist. Calculate refuses to run while window 1 has any.
std::vector<RefusedRow> RefusedRows(const model::ProgramState& state, int w);

/// The refused rows as one message, one line each: "label = value: rule" (with the month,
/// "label (Dec) = 999: rule", for a monthly value). "" when there are none.
std::string RefusedRowsMessage(const std::vector<RefusedRow>& rows);

/// An array row that now shows a value entered for a row of another meaning.
struct ReinterpretedRow {
  int row = 0;            // 1-based row of the system window (item of the slot)
  std::string label;      // the row's label in the new array kind, trailing blanks removed
  std::string valueText;  // the value as the row now shows it
  std::string oldLabel;   // the label of the same item in the array kind chosen before
};

/// What switching the array kind of the system window means for its rows.
struct ArrayKindSwitchReport {
  /// Rows of the new kind whose item held a row of another meaning in the old kind ("Array
  /// slope" becoming "Concentration Ratio"); rows the old kind did not have are not listed.
  std::vector<ReinterpretedRow> reinterpreted;
  /// Array rows of the new kind whose stored values their rules refuse.
  std::vector<RefusedRow> refused;

  bool empty() const { return reinterpreted.empty() && refused.empty(); }
  /// Rows to mark in the window until the user edits them: reinterpreted and refused rows, in
  /// row order, each once.
  std::vector<int> markedRows() const;
  /// The one message to show after the switch ("" when there is nothing to say).
  std::string message() const;
};

/// The rows whose meaning changes when the system window of slot kind `slotKind` (WType[1])
/// switches from array kind `oldArrayType` to `newArrayType`, with their values and the labels
/// they had, and the array rows the new kind's rules refuse. Reads the store only.
ArrayKindSwitchReport ArrayKindSwitch(const model::ProgramState& state, int slotKind,
                                      int oldArrayType, int newArrayType);

/// Marks the rows of the report in the system window (InputRow::Marked).
void MarkRows(InputWindow& window, const ArrayKindSwitchReport& report);

}  // namespace pvo::input
