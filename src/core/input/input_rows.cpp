/*
 * Builds the rows of an input window from the definition tables and the parameter store, and keeps
 * them in step with the store as fields are edited. BuildInputWindow makes each row with makeRow,
 * claims the monthly slots that rows show as "Monthly", and converts the slot to the current unit
 * system when item 0 differs. Typed numbers go through CheckNumericField, then ErrorCheck and
 * PlainValueCheck, before CommitNumericField stores them. SelectChoice stores choice rows and
 * applies their enabling rule. The refresh and conversion helpers re-read Text and Unit through
 * readNumericValue and FieldText.
 */
#include "core/input/input_rows.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/input/slot_conversion.h"
#include "core/model/errors.h"
#include "core/model/shown_text.h"
#include "core/model/units.h"
#include "core/params/definitions.h"

namespace pvo::input {

namespace {

using model::DecForm;
using model::DecStyle;
using model::ProgramState;
using model::UnitSystemType;

// A reference held in a row of this test type shows "Schedule", whichever monthly slot it decodes
// to.
constexpr int kScheduleTest = 18;
constexpr int kMonthSlotCount = model::kMonthSlots;

// Plain values the store can hold: -990 and below would read as a monthly reference, and
// values this large could overflow the six-byte format when converted to the other unit system.
constexpr double kLowestPlainValue = -990;
constexpr double kLargestPlainMagnitude = 1e30;

// Index into InputRow::UnitText: 0 for SI, 1 for any other unit system.
int unitIndex(UnitSystemType u) {
  return u == UnitSystemType::SI ? 0 : 1;
}

// Default range the parametric study offers, by |style|; false when the row keeps its own.
bool plotDefaults(int testType, double& low, double& high) {
  // When this returns false, low and high are left untouched. makeRow ignores the result, so those
  // rows keep PlotLow and PlotHigh at 0.
  switch (testType) {
    case 0:
      low = 0.1, high = 0.5;
      return true;
    case 2:
      low = 1, high = 35;
      return true;
    case 3:
      low = 4, high = 25;
      return true;
    case 8:
    case 20:
      low = 10, high = 90;
      return true;
    case 9:
      low = 1, high = 12;
      return true;
    case 13:
      low = 10, high = 80;
      return true;
    case 15:
      low = 5, high = 10;
      return true;
    case 19:
      low = 1, high = 24;
      return true;
    case 4:
    case 5:
    case 10:
    case 11:
    case 12:
    case 14:
    case 21:
      return false;
    default:  // 1, 6, 7, 16, 17, 18 and everything above 21
      low = 0.1, high = 0.9;
      return true;
  }
}

// The 0-based entry a stored choice value selects, -1 when it selects none.
int choiceIndex(double stored, int entries) {
  // The stored value is 1-based. For example, 2.0 selects entry 1, while 0, negative values,
  // values past the last entry and NaN select none.
  if (!std::isfinite(stored)) return -1;
  const double index = std::nearbyint(stored) - 1;
  return index >= 0 && index < entries ? static_cast<int>(index) : -1;
}

std::string choiceText(const InputRow& row) {
  // No selection, or an index past the list, shows an empty text.
  if (row.ItemIndex < 0 || row.ItemIndex >= static_cast<int>(row.Choices.size())) return "";
  return row.Choices[static_cast<std::size_t>(row.ItemIndex)];
}

double storedValue(const ProgramState& state, const InputWindow& window, int r) {
  return state.Params.get(window.W, window.T, r);
}

// Reads the stored value of numeric row r into the row's IsMonthly, EXNo and Text.
void readNumericValue(const ProgramState& state, InputRow& row, double v) {
  // IsMonthly and EXNo come from decoding the stored value, and the text comes from FieldText, so
  // all three always agree.
  const ReferenceInfo ref = decodeReference(v);
  row.IsMonthly = ref.isReference;
  row.EXNo = ref.slot;
  row.Text = FieldText(state, row, v);
}

// The branch order matters: the location row is tested first, then a choice test type, and
// everything else is numeric. Values are read from the slot of state.slotKind(w), the same slot
// the window edits.
InputRow makeRow(const ProgramState& state, const params::WindowRow& wr, int w) {
  InputRow row;
  const params::ParamDef& def = wr.def;
  row.RowNo = wr.item;
  row.Label = def.label;
  row.UnitNo = def.unitKind;
  const model::UnitInfo& unit = model::GetUnitInfo(def.unitKind);
  row.UnitText = {std::string(unit.siName), std::string(unit.engName)};
  row.UnitAdd = unit.offset;
  row.UnitMult = unit.factor;
  row.Unit = row.UnitText[static_cast<std::size_t>(unitIndex(state.Units))];
  row.Style = def.testType;
  row.ParamId = def.id;
  row.HelpNo = def.id + 1000;
  // Style keeps the sign and TestType drops it; a negative style marks a numeric row that cannot
  // be monthly.
  row.TestType = std::abs(def.testType);
  row.FWidth = def.digits;
  row.form = DecForm{DecStyle::FixedDecimal, static_cast<std::int16_t>(def.digits)};

  if (isLocationRow(w, wr.item)) {
    row.Kind = RowKind::Location;
    row.Text = state.LocationName;
  } else if (params::isChoiceTest(def.testType)) {
    row.Kind = RowKind::Choice;
    for (std::string_view entry : params::choiceList(row.TestType)) row.Choices.emplace_back(entry);
    row.ItemIndex = choiceIndex(state.Params.get(w, state.slotKind(w), wr.item),
                                static_cast<int>(row.Choices.size()));
    row.Text = choiceText(row);
  } else {
    row.Kind = RowKind::Numeric;
    row.CanBeMonthly = def.testType >= 0;
    plotDefaults(row.TestType, row.PlotLow, row.PlotHigh);
    readNumericValue(state, row, state.Params.get(w, state.slotKind(w), wr.item));
  }
  return row;
}

// Shows the converted values and the unit names of `to` in the rows the conversion touched.
void showConverted(const ProgramState& state, InputWindow& window, UnitSystemType to) {
  // Rows that the conversion skips keep their unit label. Choice and location rows get the new
  // label but not re-read text, and only numeric rows re-read their converted values.
  for (InputRow& row : window.Info) {
    if (skippedByConversion(row.UnitNo, row.Style, row.Kind == RowKind::Location)) continue;
    row.Unit = row.UnitText[static_cast<std::size_t>(unitIndex(to))];
    if (row.Kind != RowKind::Numeric) continue;
    readNumericValue(state, row, storedValue(state, window, row.RowNo));
    // The text now shows the stored value, so any earlier error mark no longer applies.
    row.HasError = false;
  }
}

}  // namespace

int NExtra(int w, int arrayType) {
  return w == 1 ? params::arrayRowCount(arrayType) : 0;
}

int OwnerCode(int w, int t, int item) {
  // For example, window 1, kind 2, item 5 gives 1205.
  return w * 1000 + t * 100 + item;
}

bool InputWindowExists(const ProgramState& state, int w) {
  // The check on w comes before the WType indexing, so no other window number ever indexes the
  // array.
  if (w != 1 && w != 2) return false;
  return state.WType[static_cast<std::size_t>(w)] > 0 &&
         params::definitionRowCount(w, state.WType[static_cast<std::size_t>(w)]) > 0;
}

// A number shows with the field's decimals, or with as many more as the stored value needs, so
// that the field never shows a value it does not hold.
std::string FieldText(const ProgramState& state, const InputRow& row, double v) {
  // The reference test comes first, so any plain number is formatted. A reference shows "Monthly"
  // only when its slot is 1..18, present in MonthData and the row allows monthly values; any other
  // reference shows an empty field.
  const ReferenceInfo ref = decodeReference(v);
  if (!ref.isReference) return model::FormatFieldValue(row.form, v);
  if (row.TestType == kScheduleTest) return "Schedule";
  if (ref.slot >= 1 && ref.slot <= kMonthSlotCount && row.CanBeMonthly &&
      state.MonthData[static_cast<std::size_t>(ref.slot)].has_value()) {
    return "Monthly";
  }
  return "";
}

InputWindow BuildInputWindow(ProgramState& state, int w) {
  if (!InputWindowExists(state, w)) {
    // WType is read only for windows 1 and 2, so the message can be built for any w.
    throw InputError(
        "Input window " + std::to_string(w) + " does not exist for the kind " +
        std::to_string(w == 1 || w == 2 ? state.WType[static_cast<std::size_t>(w)] : 0) + ".");
  }
  // This must come before NExtra and windowRows, which both depend on ArrayType.
  if (state.ArrayType < 1) state.ArrayType = 1;

  InputWindow window;
  window.W = w;
  window.T = state.slotKind(w);
  window.Caption = params::windowCaption(w, window.T);
  window.NInfo = params::definitionRowCount(w, window.T);
  window.NExtra = NExtra(w, state.ArrayType);
  state.RowCount[static_cast<std::size_t>(w)][static_cast<std::size_t>(window.T)] =
      static_cast<std::int16_t>(window.NInfo);

  for (const params::WindowRow& wr : params::windowRows(w, window.T, state.ArrayType)) {
    InputRow row = makeRow(state, wr, w);
    // A row showing "Monthly" takes ownership of its slot.
    if (row.Kind == RowKind::Numeric && row.Text == "Monthly") {
      state.MonthData[static_cast<std::size_t>(row.EXNo)]->at(0) =
          model::Real48::fromDouble(OwnerCode(w, window.T, row.RowNo));
    }
    window.Info.push_back(std::move(row));
  }

  // Item 0 holding 0 means the values are held in SI, and any other value means English.
  // Conversion runs after the rows exist so that showConverted can update their texts.
  const double item0 = state.Params.get(w, window.T, 0);
  const UnitSystemType held = item0 == 0 ? UnitSystemType::SI : UnitSystemType::Eng;
  if (item0 != static_cast<double>(state.Units)) ConvertUnits(state, window, held, state.Units);
  return window;
}

void RefreshRowText(const ProgramState& state, InputWindow& window, int r) {
  // row() uses at(), so an r outside 1..rowCount throws instead of touching other memory.
  InputRow& row = window.row(r);
  row.Unit = row.UnitText[static_cast<std::size_t>(unitIndex(state.Units))];
  const double v = storedValue(state, window, row.RowNo);
  switch (row.Kind) {
    case RowKind::Location:
      row.Text = state.LocationName;
      break;
    case RowKind::Choice:
      row.ItemIndex = choiceIndex(v, static_cast<int>(row.Choices.size()));
      row.Text = choiceText(row);
      break;
    case RowKind::Numeric:
      readNumericValue(state, row, v);
      row.HasError = false;
      break;
  }
}

void RefreshRowTexts(const ProgramState& state, InputWindow& window) {
  for (int r = 1; r <= window.rowCount(); ++r) RefreshRowText(state, window, r);
}

// ---- checking and storing ----------------------------------------------------------------------

std::optional<RuleLimits> RuleLimitsOf(int testType) {
  // Each case lists (low, high, lowOpen, integer). For example, type 1 accepts (0, 1], type 6 any
  // positive value, type 7 any value from 0 up, and type 2 the integers 0..39 after rounding.
  // Unlisted types accept every number.
  constexpr double kNoLimit = std::numeric_limits<double>::infinity();
  switch (testType) {
    case 1:
      return RuleLimits{0, 1, true, false};
    case 2:
      return RuleLimits{0, 39, false, true};
    case 3:
      return RuleLimits{2, 25, false, true};
    case 6:
      return RuleLimits{0, kNoLimit, true, false};
    case 7:
      return RuleLimits{0, kNoLimit, false, false};
    case 8:
    case 20:
      return RuleLimits{0, 100, false, true};
    case 9:
      return RuleLimits{0, 12, false, true};
    case 13:
      return RuleLimits{0, 180, false, true};
    case 15:
      return RuleLimits{1, kNoLimit, false, false};
    case 19:
      return RuleLimits{1, 24, false, true};
    case kSignedAzimuthTestType:
      return RuleLimits{-180, 180, false, true};
    default:
      return std::nullopt;
  }
}

std::string ErrorCheck(int testType, double value, const DecForm& form) {
  const std::optional<RuleLimits> limits = RuleLimitsOf(testType);
  if (!limits) return "";
  // Integer rules round halves to even (the default rounding mode).
  const double v = limits->integer ? std::nearbyint(value) : value;
  // Written so that a value that is not a number fails both comparisons.
  const bool aboveLow = limits->lowOpen ? v > limits->low : v >= limits->low;
  // An infinite high always passes this side of the test. For example, under type 2, 39.4 rounds
  // to 39 and is accepted, while 39.5 rounds to 40 and is refused.
  if (aboveLow && v <= limits->high) return "";
  // Types 6, 7 and 15 have fixed messages; every other type names both limits in the field's
  // format.
  switch (testType) {
    case 6:
      return "This parameter must have a positive value.";
    case 7:
      return "This parameter value must >= 0.";
    case 15:
      return "This parameter must be >= 1.0";
    default:
      return "This parameter must be >= " + model::FormatNum(form, limits->low) +
             " and <= " + model::FormatNum(form, limits->high);
  }
}

std::optional<double> ParseFieldNumber(std::string_view text) {
  // The typed-number syntax has no "inf": only the general number reader knows that word.
  const std::string upper = model::UpperStr(text);
  // The test is on the upper-cased text, so "inf", "Inf" and "-inf" are all refused.
  if (upper == "INF" || upper == "-INF") return std::nullopt;
  const model::ParsedNumber parsed = model::ParseNumber(text);
  if (!parsed.ok) return std::nullopt;
  const double v = static_cast<double>(parsed.value);
  // A parsed result that is not finite is also refused, so every returned value is finite.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string PlainValueCheck(double value) {
  // For example, -990 and 1E+30 are refused, while -989.9 is accepted.
  if (value > kLowestPlainValue && std::fabs(value) < kLargestPlainMagnitude) return "";
  return "This parameter must be > -990 and < 1E+30";
}

FieldCheck CheckNumericField(const InputRow& row, std::string_view text, double storedValue,
                             bool settingUp) {
  FieldCheck check;
  // Monthly values, the schedule and the location are edited elsewhere, never typed.
  if (row.Kind != RowKind::Numeric || row.EXNo > 0) return check;
  if (text.empty()) {
    check.message = "This field is empty";
    return check;
  }
  const std::optional<double> v = ParseFieldNumber(text);
  if (!v) {
    check.message = "Illegal characters have been entered.";
    return check;
  }
  check.message = ErrorCheck(row.TestType, *v, row.form);
  if (!check.message.empty()) return check;
  check.message = PlainValueCheck(*v);
  if (!check.message.empty()) return check;
  check.value = *v;
  // A field left with the text it shows for the stored value keeps that value: the text may be
  // rounded, the stored value is not. Otherwise the value is compared as the store holds it.
  check.store = !settingUp && text != model::FormatFieldValue(row.form, storedValue) &&
                model::roundToReal48(*v) != storedValue;
  return check;
}

CommitResult CommitNumericField(ProgramState& state, InputWindow& window, int r,
                                std::string_view text) {
  CommitResult result;
  InputRow& row = window.row(r);
  // The location field is read-only and choice boxes store through their own handlers.
  if (row.Kind != RowKind::Numeric) return result;
  // The typed text is kept even when refused, so the field keeps showing what the user typed.
  row.Text = std::string(text);
  row.HasError = false;
  const FieldCheck check =
      CheckNumericField(row, text, storedValue(state, window, r), state.SettingUp);
  if (!check.message.empty()) {
    row.HasError = true;
    result.message = check.message;
    return result;
  }
  // An accepted value equal to the stored one changes neither Modified nor ResultsValid.
  if (!check.store) return result;
  state.Params.set(window.W, window.T, r, check.value);
  // The row held a reference to no slot (it showed an empty field); it now holds a number.
  row.IsMonthly = false;
  row.EXNo = 0;
  state.ResultsValid = false;
  state.Modified = true;
  result.stored = true;
  return result;
}

// ---- choice rows
// ---------------------------------------------------------------------------------

void ChoiceLostFocus(ProgramState& state, InputWindow& window, int r) {
  InputRow& row = window.row(r);
  // Nothing is stored while setting up, for rows that are not choices, or when no entry is
  // selected.
  if (row.Kind != RowKind::Choice || state.SettingUp || row.ItemIndex < 0) return;
  const double stored = storedValue(state, window, r);
  // A NaN stored value counts as 0, which always differs from the 1-based choice, so Modified gets
  // set. The value is written back even when unchanged.
  const double before = std::isfinite(stored) ? std::nearbyint(stored) : 0;
  const double chosen = row.ItemIndex + 1;
  state.Params.set(window.W, window.T, r, chosen);
  if (before != chosen) state.Modified = true;
}

int GovernedRowCount(int choiceTestType) {
  switch (choiceTestType) {
    case 102:
      return 4;  // the rebate rates and maximum investments
    case 110:
      return 6;  // the peak-rate rows
    case 111:
      return 1;  // the depreciation schedule
    default:
      return 0;
  }
}

ChoiceResult SelectChoice(ProgramState& state, InputWindow& window, int r, int index) {
  ChoiceResult result;
  InputRow& row = window.row(r);
  if (row.Kind != RowKind::Choice) return result;
  // An index outside the list becomes -1, which shows no entry and disables the governed rows.
  row.ItemIndex = index >= 0 && index < static_cast<int>(row.Choices.size()) ? index : -1;
  row.Text = choiceText(row);
  // LastItemIndex starts at 0. On the first activation, a row whose selection is not the first
  // entry therefore clears ResultsValid.
  if (row.ItemIndex != row.LastItemIndex) {
    state.ResultsValid = false;
    result.resultsInvalidated = true;
  }
  // "Yes" (the first entry) enables the rows the choice governs.
  const int governed = GovernedRowCount(row.TestType);
  // The governed rows are the ones directly after r, capped at the window's last row. Non-numeric
  // rows are skipped and not reported.
  for (int k = r + 1; k <= r + governed && k <= window.rowCount(); ++k) {
    InputRow& target = window.row(k);
    if (target.Kind != RowKind::Numeric) continue;
    target.Enabled = row.ItemIndex == 0;
    result.enablingChanged.push_back(k);
  }
  ChoiceLostFocus(state, window, r);
  // This is updated after the store, so the next selection is compared with this one.
  row.LastItemIndex = row.ItemIndex;
  return result;
}

ChoiceResult ActivateInputWindow(ProgramState& state, InputWindow& window) {
  ChoiceResult all;
  for (int r = 1; r <= window.rowCount(); ++r) {
    if (window.row(r).Kind != RowKind::Choice) continue;
    ChoiceResult one = SelectChoice(state, window, r, window.row(r).ItemIndex);
    // The results of the rows are merged: results are invalid if any row invalidated them, and the
    // changed rows are concatenated in row order.
    all.resultsInvalidated = all.resultsInvalidated || one.resultsInvalidated;
    all.enablingChanged.insert(all.enablingChanged.end(), one.enablingChanged.begin(),
                               one.enablingChanged.end());
  }
  return all;
}

// ---- unit conversion
// -----------------------------------------------------------------------------

void ConvertSlotUnits(ProgramState& state, int w, UnitSystemType from, UnitSystemType to) {
  if (from == to) return;
  const int t = state.slotKind(w);
  // The rows come from the state's ArrayType through slotRowsFor, not from an open window.
  applySlotConversion(
      state, planSlotConversion(state, w, t, slotRowsFor(w, t, state.ArrayType), from, to));
}

void ConvertUnits(ProgramState& state, InputWindow& window, UnitSystemType from,
                  UnitSystemType to) {
  if (from == to) return;
  // The conversion is applied before showConverted, which reads the converted stored values. If
  // the conversion throws, the rows are left as they were.
  applySlotConversion(state,
                      planSlotConversion(state, window.W, window.T, slotRowsOf(window), from, to));
  showConverted(state, window, to);
}

// ---- clipboard text
// ------------------------------------------------------------------------------

std::string CopyWindowText(const ProgramState& state, const InputWindow& window) {
  // Lines end with a bare CR, not CR LF.
  std::string text = window.Caption + "\r";
  for (const InputRow& row : window.Info) {
    // Choice boxes are never disabled; numeric and location fields are shown when enabled.
    if (row.Kind != RowKind::Choice && !row.Enabled) continue;
    text += row.Label + "\t" + row.Text + "\t" + row.Unit + "\r";
    // Only numeric rows holding references append values; plain numbers and choice rows end at
    // their own line.
    if (row.Kind != RowKind::Numeric || !row.IsMonthly) continue;
    const model::MonthArray* values = nullptr;
    int count = 12;
    // The schedule row always lists Schedules[2], ten values, whichever slot its reference names.
    if (row.TestType == kScheduleTest) {
      values = &state.Schedules[2];
      count = 10;
    } else if (row.EXNo >= 1 && row.EXNo <= kMonthSlotCount &&
               state.MonthData[static_cast<std::size_t>(row.EXNo)].has_value()) {
      values = &*state.MonthData[static_cast<std::size_t>(row.EXNo)];
    }
    // A monthly reference to an absent or out-of-range slot lists no values.
    if (values == nullptr) continue;
    // Element 0 is skipped; for monthly slots it holds the owner code.
    for (int i = 1; i <= count; ++i) {
      text += model::FormatNum(row.form, (*values)[static_cast<std::size_t>(i)].toDouble()) + "  ";
    }
  }
  return text;
}

}  // namespace pvo::input
