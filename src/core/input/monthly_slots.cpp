#include "core/input/monthly_slots.h"

#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/shown_text.h"

namespace pvo::input {

namespace {

constexpr std::array<const char*, 12> kMonthLabels = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// Schedules[2] holds the depreciation schedule of test type 18.
constexpr std::size_t kScheduleIndex = 2;

/// Parses a box or field text and rounds it into the store's six-byte format; nothing when the
/// text is not a number or the format cannot hold it.
std::optional<model::Real48> storableNumber(std::string_view text) {
  const model::ParsedNumber parsed = model::ParseNumber(text);
  if (!parsed.ok) return std::nullopt;
  try {
    return model::Real48::fromDouble(static_cast<double>(parsed.value));
  } catch (const model::Real48Overflow&) {
    return std::nullopt;
  }
}

double ownerCodeOf(const std::optional<model::MonthArray>& slot) {
  return (*slot)[0].toDouble();
}

/// Frees every slot other than `keep` whose owner code is `ownerCode`.
void freeOtherSlots(model::ProgramState& state, int ownerCode, int keep) {
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    auto& slot = state.MonthData[static_cast<std::size_t>(k)];
    if (k != keep && slot && ownerCodeOf(slot) == ownerCode) {
      (*slot)[0] = model::Real48::fromDouble(-1);
    }
  }
}

}  // namespace

int monthlyOwnerCode(const model::ProgramState& state, const MonthlyField& field) {
  return field.W * 1000 + state.slotKind(field.W) * 100 + field.ItemNo;
}

std::optional<int> findMonthlySlot(const model::ProgramState& state, int ownerCode) {
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    const auto& slot = state.MonthData[static_cast<std::size_t>(k)];
    if (!slot || ownerCodeOf(slot) <= 0) return k;
  }
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    if (ownerCodeOf(state.MonthData[static_cast<std::size_t>(k)]) == ownerCode) return k;
  }
  return std::nullopt;
}

MonthlyValuesEdit::MonthlyValuesEdit(model::ProgramState& state, const MonthlyField& field)
    : state_(state),
      ownerCode_(monthlyOwnerCode(state, field)),
      form_{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(field.FWidth)},
      testType_(field.TestType) {
  const model::DecForm form = form_;
  std::array<std::string, 12> texts;

  if (field.TestType == kScheduleTestType) {
    rowCount_ = 10;
    slot_ = model::kMonthSlots;
    const model::MonthArray& schedule = state_.Schedules[kScheduleIndex];
    for (int i = 1; i <= 10; ++i) {
      given_[static_cast<std::size_t>(i - 1)] = schedule[static_cast<std::size_t>(i)];
      texts[static_cast<std::size_t>(i - 1)] =
          model::FormatFieldValue(form, schedule[i].toDouble());
    }
    initial_ = texts;
    return;
  }

  rowCount_ = 12;
  bool filled = true;
  if (field.EXNo > 0 && field.EXNo <= model::kMonthSlots) {
    slot_ = field.EXNo;
  } else {
    const std::optional<int> free = findMonthlySlot(state_, ownerCode_);
    if (!free) {
      throw InputError(
          "All 18 sets of monthly values are in use by other parameters. Set one of them back "
          "to a constant value before giving this parameter monthly values.");
    }
    slot_ = *free;
  }
  auto& array = state_.MonthData[static_cast<std::size_t>(slot_)];
  // A field may refer to a slot that a damaged file left absent: it gets an empty (free) one.
  if (!array) array.emplace();
  if (field.EXNo <= 0) {
    // A field that still shows its stored value stands for that value, not for its text, which
    // holds at most ten significant digits.
    const model::Real48 stored = state_.Params.raw(field.W, state_.slotKind(field.W), field.ItemNo);
    const double storedValue = stored.toDouble();
    std::optional<model::Real48> value;
    if (storedValue > -990 && field.Text == model::FormatFieldValue(form, storedValue))
      value = stored;
    else
      value = storableNumber(field.Text);
    if (value) {
      for (int m = 1; m <= 12; ++m) (*array)[m] = *value;
    } else {
      filled = false;
    }
  }
  if (!filled) return;
  for (int m = 1; m <= 12; ++m) {
    given_[static_cast<std::size_t>(m - 1)] = (*array)[static_cast<std::size_t>(m)];
    texts[static_cast<std::size_t>(m - 1)] = model::FormatFieldValue(form, (*array)[m].toDouble());
  }
  initial_ = texts;
}

/// What OK and Constant may change: the field's stored value, the slots and the schedule.
struct MonthlyValuesEdit::Snapshot {
  model::Real48 value;
  std::array<std::optional<model::MonthArray>, model::kMonthSlots + 1> slots;
  model::MonthArray schedule;
};

MonthlyValuesEdit::Snapshot MonthlyValuesEdit::snapshot(const MonthlyField& field) const {
  return {state_.Params.raw(field.W, state_.slotKind(field.W), field.ItemNo), state_.MonthData,
          state_.Schedules[kScheduleIndex]};
}

void MonthlyValuesEdit::noteChange(const Snapshot& before, const MonthlyField& field) {
  const Snapshot after = snapshot(field);
  changed_ = !(after.value == before.value && after.slots == before.slots &&
               after.schedule == before.schedule);
  if (changed_) {
    state_.Modified = true;
    state_.ResultsValid = false;
  }
}

std::string MonthlyValuesEdit::rowLabel(int i) const {
  if (i < 1 || i > rowCount_) return {};
  if (isSchedule()) return "Year " + std::to_string(i);
  return kMonthLabels[static_cast<std::size_t>(i - 1)];
}

std::optional<model::Real48> MonthlyValuesEdit::boxValue(int i, std::string_view text) const {
  const auto index = static_cast<std::size_t>(i - 1);
  // The box shows its value rounded to the field's decimals: left as shown, it keeps the value.
  if (initial_ && text == (*initial_)[index]) return given_[index];
  return storableNumber(text);
}

std::optional<int> MonthlyValuesEdit::accept(const std::array<std::string, 12>& boxes,
                                             MonthlyField& field) {
  refusal_.clear();
  std::array<model::Real48, 12> values;
  for (int i = 1; i <= rowCount_; ++i) {
    const auto value = boxValue(i, boxes[static_cast<std::size_t>(i - 1)]);
    if (!value) return i;
    // Each month is held to the rule the row's single value is held to.
    refusal_ = ErrorCheck(testType_, value->toDouble(), form_);
    if (!refusal_.empty()) return i;
    values[static_cast<std::size_t>(i - 1)] = *value;
  }

  const Snapshot before = snapshot(field);
  const int kind = state_.slotKind(field.W);
  field.IsMonthly = true;
  if (isSchedule()) {
    model::MonthArray& schedule = state_.Schedules[kScheduleIndex];
    for (int i = 1; i <= 10; ++i) schedule[i] = values[static_cast<std::size_t>(i - 1)];
    state_.Params.set(field.W, kind, field.ItemNo, kScheduleCode);
    field.EXNo = model::kMonthSlots;
    field.Text = "Schedule";
    noteChange(before, field);
    return std::nullopt;
  }

  auto& array = state_.MonthData[static_cast<std::size_t>(slot_)];
  if (!array) array.emplace();
  for (int m = 1; m <= 12; ++m) (*array)[m] = values[static_cast<std::size_t>(m - 1)];
  (*array)[0] = model::Real48::fromDouble(ownerCode_);
  state_.Params.set(field.W, kind, field.ItemNo, -990.0 - slot_);
  field.EXNo = slot_;
  field.Text = "Monthly";
  freeOtherSlots(state_, ownerCode_, slot_);
  noteChange(before, field);
  return std::nullopt;
}

std::optional<int> MonthlyValuesEdit::makeConstant(std::string_view box1, MonthlyField& field) {
  refusal_.clear();
  const auto value = boxValue(1, box1);
  if (!value) return 1;
  // The constant becomes the field's single value: the field's own checks apply.
  refusal_ = ErrorCheck(testType_, value->toDouble(), form_);
  if (refusal_.empty()) refusal_ = PlainValueCheck(value->toDouble());
  if (!refusal_.empty()) return 1;

  const Snapshot before = snapshot(field);
  state_.Params.raw(field.W, state_.slotKind(field.W), field.ItemNo) = *value;
  if (!isSchedule()) {
    auto& array = state_.MonthData[static_cast<std::size_t>(slot_)];
    if (array) (*array)[0] = model::Real48::fromDouble(-1);
    freeOtherSlots(state_, ownerCode_, slot_);
  }
  field.Text = std::string(box1);
  field.IsMonthly = false;
  field.EXNo = 0;
  noteChange(before, field);
  return std::nullopt;
}

}  // namespace pvo::input
