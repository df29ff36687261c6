/*
 * Checks the values an input window's rows hold against each row's own rule, and reports what an
 * array-kind switch does to the meaning of the array rows. The shared check is refusal(). A choice
 * row must select an entry of its list. A plain number goes through ErrorCheck in the row's fixed
 * format. A monthly reference is checked month by month in its slot. RefusedRows applies the check
 * to the rows a window shows, skipping numeric rows that a "No" choice disables. ArrayKindSwitch
 * compares each array item's help id across the old and new kind, then applies the same check.
 * Only MarkRows writes, and only to the window.
 */
#include "core/input/row_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/input/monthly_slots.h"
#include "core/input/slot_conversion.h"
#include "core/model/format.h"
#include "core/params/definitions.h"

namespace pvo::input {

namespace {

using model::DecForm;
using model::DecStyle;
using model::ProgramState;

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Removes spaces only, not tabs: "  Slope  " gives "Slope", and a text of only spaces gives "".
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The same format both checks a value and shows it, so a refused value reads as the field would
// show it.
DecForm fieldForm(const params::ParamDef& def) {
  return DecForm{DecStyle::FixedDecimal, static_cast<std::int16_t>(def.digits)};
}

// The 0-based entry a stored choice value selects, or nothing.
std::optional<std::size_t> choiceEntry(double stored, std::size_t entries) {
  // Without this test a NaN would pass both range comparisons below and reach the cast.
  if (!std::isfinite(stored)) return std::nullopt;
  // Stored choices are 1-based and rounded: 2.4 selects entry 1 (the second), while 0 or size+1
  // select none.
  const double index = std::nearbyint(stored) - 1;
  if (index < 0 || index >= static_cast<double>(entries)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// What the row of definition `def` shows for stored value v: the number in the field's format,
// "Monthly" / "Schedule", the chosen entry, or for a choice that selects none the number itself.
std::string shownText(const ProgramState& state, const params::ParamDef& def, double v) {
  if (params::isChoiceTest(def.testType)) {
    const auto list = params::choiceList(std::abs(def.testType));
    if (const auto entry = choiceEntry(v, list.size())) return std::string(list[*entry]);
    // A value that selects no entry is shown as a bare number, so the report can still name it.
    return model::FormatAuto(DecForm{DecStyle::Auto, 0}, v, '.');
  }
  InputRow row;
  row.TestType = std::abs(def.testType);
  // A negative test type marks a row that cannot hold monthly values; the rule itself is its
  // absolute value.
  row.CanBeMonthly = def.testType >= 0;
  row.form = fieldForm(def);
  return FieldText(state, row, v);
}

std::optional<RefusedRow> refusal(const ProgramState& state, int w, int t,
                                  const params::WindowRow& wr) {
  const params::ParamDef& def = wr.def;
  // The location row is never reported.
  if (isLocationRow(w, wr.item)) return std::nullopt;
  const double v = state.Params.get(w, t, wr.item);
  RefusedRow refused;
  refused.row = wr.item;
  refused.label = trimmed(def.label);

  if (params::isChoiceTest(def.testType)) {
    const auto list = params::choiceList(std::abs(def.testType));
    if (choiceEntry(v, list.size())) return std::nullopt;
    refused.valueText = shownText(state, def, v);
    refused.message = "This parameter must be one of";
    for (std::size_t i = 0; i < list.size(); ++i)
      refused.message += (i == 0 ? " " : ", ") + std::string(list[i]);
    return refused;
  }

  const int testType = std::abs(def.testType);
  const DecForm form = fieldForm(def);
  // Values of -990 or below are references to a monthly slot or the schedule, not numbers to
  // check.
  const ReferenceInfo ref = decodeReference(v);
  if (!ref.isReference) {
    refused.message = ErrorCheck(testType, v, form);
    if (refused.message.empty()) return std::nullopt;
    refused.valueText = model::FormatNum(form, v);
    return refused;
  }
  // Monthly values are checked month by month; the schedule's rule accepts every value, and
  // a reference to no slot shows an empty field that holds nothing to check.
  if (testType == kScheduleTestType || def.testType < 0 || ref.slot < 1) return std::nullopt;
  const auto& slot = state.MonthData[static_cast<std::size_t>(ref.slot)];
  if (!slot) return std::nullopt;
  // Only the first refused month is reported; later months are not checked once one fails.
  for (int m = 1; m <= 12; ++m) {
    const double month = (*slot)[static_cast<std::size_t>(m)].toDouble();
    refused.message = ErrorCheck(testType, month, form);
    if (refused.message.empty()) continue;
    refused.month = m;
    refused.valueText = model::FormatNum(form, month);
    return refused;
  }
  return std::nullopt;
}

// For example "Array slope (Dec) = 999.00: rule text"; month 0 adds no month.
std::string refusedLine(const RefusedRow& r) {
  std::string line = r.label;
  if (r.month >= 1 && r.month <= 12)
    line += std::string(" (") + kMonthNames[static_cast<std::size_t>(r.month - 1)] + ")";
  return line + " = " + r.valueText + ": " + r.message;
}

}  // namespace

std::vector<RefusedRow> RefusedRows(const ProgramState& state, int w) {
  std::vector<RefusedRow> out;
  if (!InputWindowExists(state, w)) return out;
  const int t = state.slotKind(w);
  // Building the window raises ArrayType to 1; the rows checked are the rows it shows.
  const std::vector<params::WindowRow> rows =
      params::windowRows(w, t, std::max<int>(1, state.ArrayType));
  // Indexed by item, so it has one more entry than there are rows; items past the row count are
  // never marked.
  std::vector<bool> disabled(rows.size() + 1, false);
  for (const params::WindowRow& wr : rows) {
    if (!params::isChoiceTest(wr.def.testType)) continue;
    // "Yes" (the first entry) enables the rows the choice governs.
    const auto entry = choiceEntry(state.Params.get(w, t, wr.item), 2);
    const bool yes = entry && *entry == 0;
    const int governed = GovernedRowCount(std::abs(wr.def.testType));
    for (int k = wr.item + 1; k <= wr.item + governed && k <= static_cast<int>(rows.size()); ++k)
      if (!yes) disabled[static_cast<std::size_t>(k)] = true;
  }
  for (const params::WindowRow& wr : rows) {
    const bool numeric = !params::isChoiceTest(wr.def.testType);
    // Choice rows are checked even when a choice above disables them; only numeric rows are
    // skipped.
    if (numeric && disabled[static_cast<std::size_t>(wr.item)]) continue;
    if (auto refused = refusal(state, w, t, wr)) out.push_back(std::move(*refused));
  }
  return out;
}

std::string RefusedRowsMessage(const std::vector<RefusedRow>& rows) {
  std::string text;
  for (const RefusedRow& r : rows) text += (text.empty() ? "" : "\n") + refusedLine(r);
  return text;
}

std::vector<int> ArrayKindSwitchReport::markedRows() const {
  std::vector<int> rows;
  for (const ReinterpretedRow& r : reinterpreted) rows.push_back(r.row);
  for (const RefusedRow& r : refused) rows.push_back(r.row);
  // A row can be both reinterpreted and refused; sorting and unique leave it once, in row order.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::string ArrayKindSwitchReport::message() const {
  std::string text;
  if (!reinterpreted.empty()) {
    text =
        "The array kinds share their stored values. These rows now hold a value that was "
        "entered for a row of another meaning:";
    for (const ReinterpretedRow& r : reinterpreted)
      text += "\n" + r.label + " = " + r.valueText + ", entered as " + r.oldLabel;
  }
  // A blank line separates the two parts when both are present.
  if (!refused.empty()) {
    if (!text.empty()) text += "\n\n";
    text += "These values are not accepted for this array:\n" + RefusedRowsMessage(refused);
  }
  return text;
}

ArrayKindSwitchReport ArrayKindSwitch(const ProgramState& state, int slotKind, int oldArrayType,
                                      int newArrayType) {
  ArrayKindSwitchReport report;
  // Positions before systemRows are the system rows shared by every kind. A kind with no system
  // rows gives an empty report.
  const int systemRows = params::definitionRowCount(1, slotKind);
  if (systemRows <= 0) return report;
  const std::vector<params::WindowRow> oldRows = params::windowRows(1, slotKind, oldArrayType);
  const std::vector<params::WindowRow> newRows = params::windowRows(1, slotKind, newArrayType);
  for (std::size_t i = static_cast<std::size_t>(systemRows); i < newRows.size(); ++i) {
    const params::WindowRow& now = newRows[i];
    // The help id names a row's meaning: the array area and the flat-plate and CPC slope and
    // azimuth keep theirs across kinds, every other pairing is a different quantity.
    if (i < oldRows.size() && oldRows[i].def.id != now.def.id) {
      // The value is shown in the new row's format, the way the window now shows it.
      const double v = state.Params.get(1, slotKind, now.item);
      report.reinterpreted.push_back({now.item, trimmed(now.def.label),
                                      shownText(state, now.def, v), trimmed(oldRows[i].def.label)});
    }
    // Every array row of the new kind is checked, whether its meaning changed or not.
    if (auto refused = refusal(state, 1, slotKind, now))
      report.refused.push_back(std::move(*refused));
  }
  return report;
}

void MarkRows(InputWindow& window, const ArrayKindSwitchReport& report) {
  // Row numbers outside the window are ignored.
  for (int r : report.markedRows())
    if (r >= 1 && r <= window.rowCount()) window.row(r).Marked = true;
}

}  // namespace pvo::input
