#pragma once
// The rows of an input window (window 1: system, window 2: economics) and the rules of their
// fields, without any widget: building the rows from the definition tables, the text each field
// shows, checking and storing a typed number, choice boxes and their enabling rules, the unit
// conversion of a window's slot, and the window's clipboard text.
//
// An input window is an InputWindow: one InputRow per parameter, row r (1-based) holding item r
// of the window's slot in the parameter store. The Qt window keeps one InputWindow, shows
// row.Label, row.Text (or the choice box with row.Choices / row.ItemIndex) and row.Unit, and
// calls the functions below from its event handlers; they change the program state and the
// rows, and report what the window must do next (show a message, hide the results windows).
//
// Where the values live: window 1 uses slot (1, WType[1]), window 2 slot (2, 1). Item 0 of a
// slot records the unit system its values are held in. A stored value <= -990 is a reference:
// -990 - k is monthly slot MonthData[k] (k = 1..18); in the row of test type 18, -1008 is the
// depreciation schedule Schedules[2].

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/format.h"
#include "core/model/state.h"

namespace pvo::input {

enum class RowKind : std::uint8_t {
  Numeric = 1,   // an edit field holding one number (or "Monthly" / "Schedule")
  Choice = 2,    // a drop-down list; the store holds the 1-based index of the entry
  Location = 3,  // row 1 of the system window: the location name, read-only
};

/// One row of an input window.
struct InputRow {
  // ---- from the definition row ----
  int RowNo = 0;  // 1-based row number; also the item index in the slot
  RowKind Kind = RowKind::Numeric;
  std::string Label;                    // exact label text, trailing blanks included
  int UnitNo = 0;                       // unit kind 1..38
  std::array<std::string, 2> UnitText;  // [0] SI name, [1] English name
  double UnitAdd = 0;                   // offset of the unit kind: SI = (Eng - UnitAdd) * UnitMult
  double UnitMult = 1;                  // factor of the unit kind
  int Style = 0;                        // signed test type (style code) of the definition row
  int ParamId = 0;                      // parameter id
  int HelpNo = 0;                       // help topic: ParamId + 1000

  // ---- numeric rows ----
  int TestType = 0;           // |Style|: the validation rule
  int FWidth = 0;             // decimals shown
  model::DecForm form{};      // (FixedDecimal, FWidth)
  bool CanBeMonthly = false;  // Style >= 0: Edit > Monthly may be used on this row
  bool IsMonthly = false;     // the field stands for monthly values or the schedule
  int EXNo = 0;               // monthly slot 1..18 (18 for the schedule), 0 for a plain value
  bool HasError = false;      // the last check of the field's text failed
  double PlotLow = 0;         // default range offered by the parametric study
  double PlotHigh = 0;

  // ---- choice rows ----
  std::vector<std::string> Choices;  // the entries, "Yes"/"No", "EW"/"NS", "Jan".."Dec"
  int ItemIndex = -1;                // selected entry, 0-based; -1 when none is selected
  int LastItemIndex = 0;             // ItemIndex when the selection was last handled

  // ---- what the row shows ----
  std::string Text;     // field text: the number, "Monthly", "Schedule", "", or LocationName;
                        // for a choice row the selected entry ("" when none). The window keeps
                        // it equal to what the field shows (typed text included). All texts
                        // are UTF-8 except LocationName, which is held in Windows-1252.
  std::string Unit;     // unit label for the current unit system
  bool Enabled = true;  // the field (numeric rows) is enabled; choice boxes are never disabled
  bool Marked = false;  // after an array-kind switch: the row shows a value entered for a row of
                        // another meaning, or one its rule refuses; shown marked until edited
};

/// The rows of one input window.
struct InputWindow {
  int W = 0;                   // window number: 1 system, 2 economics
  int T = 0;                   // kind of the slot the window edits (WType[1] for window 1, 1 for 2)
  std::string Caption;         // "Utility Interface System", "Battery Storage System",
                               // "Stand-Alone System" or "Economics Parameters"
  int NInfo = 0;               // rows of the window's own table (= RowCount of (W, T))
  int NExtra = 0;              // array rows appended (window 1 only)
  std::vector<InputRow> Info;  // Info[r - 1] is row r; NInfo + NExtra rows

  int rowCount() const { return static_cast<int>(Info.size()); }
  InputRow& row(int r) { return Info.at(static_cast<std::size_t>(r - 1)); }
  const InputRow& row(int r) const { return Info.at(static_cast<std::size_t>(r - 1)); }
};

/// Number of array rows appended to window w: 0 unless w = 1; for window 1 by ArrayType:
/// flat-plate 3, CPC 6, one-axis 4, two-axis 2, any other value 0.
int NExtra(int w, int arrayType);

/// Owner code of item `item` of slot (w, t): w * 1000 + t * 100 + item.
int OwnerCode(int w, int t, int item);

/// Whether input window w exists for the current configuration: WType[w] > 0 and a definition
/// table exists for it (system kinds 1..3, economics kind 1).
bool InputWindowExists(const model::ProgramState& state, int w);

/// Builds input window w (1 or 2) for the current configuration, as the window does when it is
/// created:
///  - raises ArrayType to 1 when it is below 1;
///  - records RowCount of (w, T);
///  - fills the rows from the definition tables and the store (a row whose value refers to an
///    existing monthly slot shows "Monthly" and takes ownership of the slot: element 0 of the
///    slot becomes the row's owner code);
///  - when item 0 of the slot differs from Units, converts the slot to Units (ConvertUnits).
/// Throws pvo::InputError when the window does not exist (see InputWindowExists).
///
/// The Qt window calls this when it is created, then runs ActivateInputWindow once (the window
/// is activated as it appears; with SettingUp on during SetupWindows nothing is stored).
InputWindow BuildInputWindow(model::ProgramState& state, int w);

/// Re-reads every row's Text, Unit (for Units) and choice selection from the store, for
/// example after the monthly-values dialog or the location changed a row; a numeric field then
/// shows its stored value, so its HasError is cleared. Enabled states are kept.
void RefreshRowTexts(const model::ProgramState& state, InputWindow& window);
/// RefreshRowTexts for row r alone (the other rows keep what they show, typed text included).
void RefreshRowText(const model::ProgramState& state, InputWindow& window, int r);

/// Text a numeric field shows for stored value v: FormatFieldValue (model/shown_text.h), the
/// field's decimals when v fits them and the decimals v needs otherwise; for a
/// reference "Schedule" (test type 18), "Monthly" (monthly slot present and CanBeMonthly), or ""
/// (slot absent).
std::string FieldText(const model::ProgramState& state, const InputRow& row, double v);

// ---- checking and storing typed numbers ------------------------------------------------------

/// Error code set together with every input error message.
inline constexpr int kInputErrorCode = 100;

/// The test type of the azimuth rows: a signed angle from south, -180..180 (negative east of
/// south), rounded to an integer for the check.
inline constexpr int kSignedAzimuthTestType = 21;

/// The values a test type's rule accepts: low..high (above low only when `lowOpen`; high may be
/// infinite), after rounding to an integer when `integer`.
struct RuleLimits {
  double low = 0;
  double high = 0;
  bool lowOpen = false;
  bool integer = false;
};
/// The limits of test type t; nothing when its rule accepts every number.
std::optional<RuleLimits> RuleLimitsOf(int testType);

/// The validation rule of test type t for value v; returns the message, "" when v is accepted.
/// Integer-rounded rules round v to the nearest integer, halves to even. Range messages read
/// "This parameter must be >= lo and <= hi", lo and hi formatted with `form`.
std::string ErrorCheck(int testType, double value, const model::DecForm& form);

/// Reads a typed number: optional leading blanks, optional sign, digits with an optional point
/// and fraction, optional exponent "E"/"e" with optional sign; nothing may follow, not even a
/// blank. No "inf". Returns nothing when the text is not such a number.
std::optional<double> ParseFieldNumber(std::string_view text);

/// "" when `value` can be stored as a plain number; otherwise the message "This parameter must
/// be > -990 and < 1E+30": -990 and below would read back as a monthly reference, and values
/// this large could overflow the six-byte format when converted to the other unit system.
std::string PlainValueCheck(double value);

/// Outcome of checking a numeric field's text.
struct FieldCheck {
  std::string message;  // "" when accepted; otherwise the message to show (nothing is stored)
  double value = 0;     // the accepted value (meaningful when message is empty)
  bool store = false;   // accepted, differs from the stored value and SettingUp is off
};

/// The check of a numeric field losing the focus, as a pure function:
///  - fields with monthly values or a schedule (EXNo > 0) and the location row are never
///    parsed: accepted, nothing stored;
///  - "" -> "This field is empty"; a text that is not a number -> "Illegal characters have been
///    entered."; then ErrorCheck; a number that the store cannot hold as a plain value (-990 or
///    below would read as a monthly reference; 1E+30 or more in magnitude) -> "This parameter
///    must be > -990 and < 1E+30";
///  - accepted: store when the text is not the text the field shows for `storedValue`, the
///    value, rounded to the store's six-byte precision, differs from `storedValue` and
///    `settingUp` is off. A field shows its stored value rounded to its decimals (51.097 $/ft²
///    as "51"): leaving it with that text unchanged keeps the stored value, bit for bit.
FieldCheck CheckNumericField(const InputRow& row, std::string_view text, double storedValue,
                             bool settingUp);

/// Outcome of committing a field.
struct CommitResult {
  std::string message;  // "" when accepted; otherwise beep, select the field's whole text and
                        // show the message in an error box with an OK button
  bool stored = false;  // a value was stored: Modified set, ResultsValid cleared; the window
                        // hides the results windows
};

/// Commits the text of numeric row r of `window` (the field losing the focus, or the main
/// window committing the current field): sets the row's Text and HasError, and when the value
/// is accepted and differs, stores it, sets Modified and clears ResultsValid. The location and
/// choice rows are left alone.
CommitResult CommitNumericField(model::ProgramState& state, InputWindow& window, int r,
                                std::string_view text);

// ---- choice rows -----------------------------------------------------------------------------

/// Outcome of a choice row's handlers.
struct ChoiceResult {
  bool resultsInvalidated = false;   // ResultsValid was cleared: hide the results windows
  std::vector<int> enablingChanged;  // numeric rows whose Enabled the rule set (re-read them)
};

/// A choice box losing the focus: unless SettingUp is on, stores ItemIndex + 1 as item r; sets
/// Modified when the stored value was different (never clears it). A box that shows no entry
/// (its stored value selects none) stores nothing: the value is kept for the user to see.
void ChoiceLostFocus(model::ProgramState& state, InputWindow& window, int r);

/// Number of rows after a choice row that its choice enables ("Yes") or disables: "Consider
/// rebates" (102) 4, "Peak Rate Schedule" (110) 6, "Commercial system?" (111) 1, others 0.
int GovernedRowCount(int choiceTestType);

/// The user selected entry `index` (0-based) of choice row r: when it differs from
/// LastItemIndex, ResultsValid is cleared; the row's enabling rule is applied ("Consider
/// rebates" (102): the next 4 rows, "Peak Rate Schedule" (110): the next 6, "Commercial
/// system?" (111): the next 1 - enabled when "Yes" is chosen, disabled otherwise; only numeric
/// rows change); then ChoiceLostFocus; then LastItemIndex = index.
ChoiceResult SelectChoice(model::ProgramState& state, InputWindow& window, int r, int index);

/// The window being activated: the selection handling of SelectChoice runs for every choice row
/// with its current selection (re-applying the enabling rules and storing the values).
ChoiceResult ActivateInputWindow(model::ProgramState& state, InputWindow& window);

// ---- unit conversion -------------------------------------------------------------------------

/// Converts the slot that window w edits from unit system `from` to `to` and sets its item 0 to
/// `to`. Every numeric row's stored value is converted at full precision (English to SI:
/// (x - UnitAdd) * UnitMult; SI to English: x / UnitMult + UnitAdd); a row showing "Monthly"
/// converts elements 1..12 of its monthly slot (element 0, the owner code, stays). Rows showing
/// "Schedule", choice rows, the location row, and rows of unit kind 0 or test type 16 stay.
/// Nothing changes when from == to. All new values are computed before any is stored: a value
/// the store cannot hold throws model::Real48Overflow and leaves the state unchanged.
void ConvertSlotUnits(model::ProgramState& state, int w, model::UnitSystemType from,
                      model::UnitSystemType to);

/// ConvertSlotUnits for the window's slot, then the window's rows show the converted values
/// (FormatNum with their format) and the unit names of `to`.
void ConvertUnits(model::ProgramState& state, InputWindow& window, model::UnitSystemType from,
                  model::UnitSystemType to);

// ---- clipboard text --------------------------------------------------------------------------

/// The window's contents as text: the caption and CR; for each shown row (numeric and
/// location rows only when enabled) the label, TAB, the value (field text or selected entry),
/// TAB, the unit and CR; a row with monthly values is followed by its twelve values (the
/// schedule: its ten), each formatted with the row's format and followed by two blanks, with no
/// line end after the last. Lines end with CR only.
std::string CopyWindowText(const model::ProgramState& state, const InputWindow& window);

}  // namespace pvo::input
