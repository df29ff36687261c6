#pragma once
// Monthly values of one numeric field: the rules of the monthly-values dialog over the program
// state, without any widget.
//
// Twelve monthly values live in one of the 18 slots MonthData[1..18]: element 0 holds the
// owner code of the field that uses the slot (W*1000 + T*100 + item), or a value <= 0 when the
// slot is free; elements 1..12 hold January..December. The field's parameter then stores
// -(990 + slot). The commercial depreciation schedule (the row of test type 18) has ten yearly
// values in Schedules[2] elements 1..10 instead, and its parameter stores -1008.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/format.h"
#include "core/model/state.h"

namespace pvo::input {

/// Test type of the row whose values are a ten-year schedule rather than twelve months.
inline constexpr int kScheduleTestType = 18;
/// Stored value of a field that refers to the schedule.
inline constexpr double kScheduleCode = -1008;

/// What the dialog needs to know about the field it edits, and what it changes in it.
struct MonthlyField {
  int W = 0;         // window 1 (system) or 2 (economics)
  int ItemNo = 0;    // row number, the item of the value in the window's slot
  int TestType = 0;  // validation rule of the row; 18: the ten-year schedule
  int FWidth = 0;    // decimals the field shows
  bool IsMonthly = false;
  int EXNo = 0;      // monthly slot 1..18 (18 for the schedule), 0 for a plain value
  std::string Text;  // the field's text: a number, "Monthly" or "Schedule"
};

/// Owner code of the field: W*1000 + T*100 + item, T the kind of the window's slot.
int monthlyOwnerCode(const model::ProgramState& state, const MonthlyField& field);

/// The lowest slot that is absent or free (owner code <= 0), or, failing that, the lowest slot
/// already owned by `ownerCode` itself; nothing when every slot belongs to another field.
std::optional<int> findMonthlySlot(const model::ProgramState& state, int ownerCode);

/// One use of the monthly-values dialog on one field, from activation to OK, Constant or
/// Cancel. Cancel needs no call: nothing is stored, and a slot reserved at activation stays
/// free because its owner code was never set.
///
/// OK and Constant change stored parameters like any input field does: when they change
/// anything, Modified is set (so the save question at exit protects the new values) and
/// ResultsValid is cleared (the results no longer belong to the parameters; the caller hides
/// the results windows, see changed()).
class MonthlyValuesEdit {
 public:
  /// Activation. The rows are the twelve months, or the years 1..10 for the schedule. A field
  /// without monthly values yet reserves the lowest absent or free slot (creating it when
  /// absent) and fills its twelve months with the field's current number, so the dialog opens
  /// with the constant in every month. When the field still shows its stored value (rounded to
  /// its decimals), the months take the stored value itself, not the rounded text.
  /// When all 18 slots belong to other fields, no slot is shared: pvo::InputError is thrown
  /// with a message for the user and nothing changes.
  MonthlyValuesEdit(model::ProgramState& state, const MonthlyField& field);

  /// Rows in use: 12 (months) or 10 (schedule years).
  int rowCount() const { return rowCount_; }
  bool isSchedule() const { return rowCount_ == 10; }
  /// Caption of row i (1..12): "Jan".."Dec", or "Year 1".."Year 10" ("" for rows 11, 12 of the
  /// schedule, which are hidden).
  std::string rowLabel(int i) const;
  /// The slot OK will fill (the schedule: 18).
  int slot() const { return slot_; }

  /// Texts for boxes 1..rowCount (fixed notation with the field's decimals), or nothing when
  /// the field's text was not a number: a beep then, and the boxes keep what they showed.
  const std::optional<std::array<std::string, 12>>& initialTexts() const { return initial_; }

  /// OK with the texts of boxes 1..rowCount. A box whose text is still the text it was given
  /// keeps the value it was given, bit for bit (the text is rounded to the field's decimals);
  /// any other box is read as a number. Returns the 1-based number of the first box that is not
  /// a storable number, or whose value the row's rule refuses (refusalMessage() then says why;
  /// beep, focus and select the box; nothing is changed), or nothing when the values were
  /// stored: the field refers to its slot (or the schedule), shows "Monthly" (or "Schedule"),
  /// and any other slot owned by the field is freed.
  std::optional<int> accept(const std::array<std::string, 12>& boxes, MonthlyField& field);

  /// Constant with the text of box 1 (kept bit for bit when it is still the text it was
  /// given). Returns 1 when it is not a storable plain value or the row's rule refuses it (beep,
  /// focus and select box 1; nothing is changed; refusalMessage() says why), or nothing when
  /// the field's parameter now holds that value, the field shows the text as typed and its
  /// monthly slots are freed. A value of -990 or below is refused: stored, it would read as a
  /// monthly reference.
  std::optional<int> makeConstant(std::string_view box1, MonthlyField& field);

  /// Why the last OK or Constant refused its box: the rule's message, as the field shows it
  /// when the value is typed there; "" when the box holds no number (the dialog only beeps).
  const std::string& refusalMessage() const { return refusal_; }

  /// Whether the last successful OK or Constant changed the store.
  bool changed() const { return changed_; }

 private:
  struct Snapshot;
  Snapshot snapshot(const MonthlyField& field) const;
  /// Sets Modified and clears ResultsValid when the store differs from `before`.
  void noteChange(const Snapshot& before, const MonthlyField& field);
  /// The value of box i (1-based) with text `text`: the value it was given when the text is
  /// unchanged, else the number read from the text; nothing when that is not a storable number.
  std::optional<model::Real48> boxValue(int i, std::string_view text) const;

  model::ProgramState& state_;
  int ownerCode_ = 0;
  int rowCount_ = 12;
  int slot_ = 0;
  std::optional<std::array<std::string, 12>> initial_;
  std::array<model::Real48, 12> given_{};  // the values behind the initial texts
  model::DecForm form_{};                  // the field's display format
  int testType_ = 0;                       // the row's validation rule
  std::string refusal_;
  bool changed_ = false;
};

}  // namespace pvo::input
