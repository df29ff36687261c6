/*
 * Decodes references to monthly slots and converts one parameter slot between unit systems in two
 * steps. planSlotConversion reads each convertible row and records a target and a new value,
 * without writing anything. applySlotConversion then stores every pair in order. The rows come
 * from a live window (slotRowsOf) or from the definitions (slotRowsFor). Item 0 records the slot's
 * unit system and is the first change in every plan.
 */
#include "core/input/slot_conversion.h"

#include <cmath>
#include <cstdlib>

#include "core/model/units.h"
#include "core/params/definitions.h"

namespace pvo::input {

namespace {
constexpr double kReferenceLimit = -990;
constexpr int kLocationTestType = 10;
constexpr int kUnconvertedTestType = 16;
}  // namespace

ReferenceInfo decodeReference(double stored) {
  ReferenceInfo ref;
  // Written as a negation so that NaN is not a reference.
  if (!(stored <= kReferenceLimit)) return ref;
  ref.isReference = true;
  // -995 gives slot 5, and -1008 gives 18. -990 is a reference with slot 0, that is, to no slot.
  const double k = std::nearbyint(kReferenceLimit - stored);
  if (k >= 1 && k <= model::kMonthSlots) ref.slot = static_cast<int>(k);
  return ref;
}

std::vector<SlotRow> slotRowsOf(const InputWindow& window) {
  std::vector<SlotRow> rows;
  rows.reserve(window.Info.size());
  for (const InputRow& row : window.Info) {
    rows.push_back({row.RowNo, row.Style, row.UnitNo, row.Kind != RowKind::Numeric});
  }
  return rows;
}

std::vector<SlotRow> slotRowsFor(int w, int t, int arrayType) {
  std::vector<SlotRow> rows;
  for (const params::WindowRow& wr : params::windowRows(w, t, arrayType)) {
    // Location and choice rows count as not numeric, as the window marks non-numeric rows.
    rows.push_back({wr.item, wr.def.testType, wr.def.unitKind,
                    isLocationRow(w, wr.item) || params::isChoiceTest(wr.def.testType)});
  }
  return rows;
}

bool skippedByConversion(int unitKind, int style, bool isLocation) {
  // Unit kind 0 has nothing to convert. The location test type is skipped with either sign, test
  // type 16 only when positive.
  return unitKind == 0 || isLocation || std::abs(style) == kLocationTestType ||
         style == kUnconvertedTestType;
}

SlotConversion planSlotConversion(model::ProgramState& state, int w, int t,
                                  const std::vector<SlotRow>& rows, model::UnitSystemType from,
                                  model::UnitSystemType to) {
  SlotConversion plan;
  plan.changes.push_back(
      {&state.Params.raw(w, t, 0), model::Real48::fromDouble(static_cast<double>(to))});
  for (const SlotRow& row : rows) {
    if (row.notNumeric || skippedByConversion(row.unitKind, row.style, false)) continue;
    model::Real48& item = state.Params.raw(w, t, row.item);
    const double v = item.toDouble();
    const ReferenceInfo ref = decodeReference(v);
    if (!ref.isReference) {
      plan.changes.push_back(
          {&item, model::Real48::fromDouble(model::convertUnits(v, row.unitKind, from, to))});
      continue;
    }
    // Monthly values are held in the unit system of their slot and convert with it. The
    // schedules (test types 16..18) stay; a slot owned by another row (or absent) is not this
    // row's to convert.
    const int ownerCode = w * 1000 + t * 100 + row.item;
    // Months convert only when this row owns the slot, so a slot is never converted on behalf of
    // another row.
    if (params::isScheduleTest(std::abs(row.style)) || row.style < 0 || ref.slot == 0) continue;
    auto& slot = state.MonthData[static_cast<std::size_t>(ref.slot)];
    if (!slot.has_value() || (*slot)[0].toDouble() != ownerCode) continue;
    for (std::size_t m = 1; m <= 12; ++m) {
      plan.changes.push_back({&(*slot)[m], model::Real48::fromDouble(model::convertUnits(
                                               (*slot)[m].toDouble(), row.unitKind, from, to))});
    }
  }
  return plan;
}

// The state parameter is not read; every target pointer was taken from the state the plan was made
// on.
void applySlotConversion(model::ProgramState&, const SlotConversion& plan) {
  for (const auto& change : plan.changes) *change.target = change.value;
}

}  // namespace pvo::input
