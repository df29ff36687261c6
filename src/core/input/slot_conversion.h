#pragma once
// Converting a parameter slot between unit systems, planned before it is applied: every new
// value is computed (and checked to fit the six-byte format) before anything is stored, so a
// conversion either happens whole or leaves the state as it was. Used by the input windows'
// ConvertUnits and by the unit-system command.

#include <vector>

#include "core/input/input_rows.h"
#include "core/model/real48.h"
#include "core/model/state.h"

namespace pvo::input {

/// A stored value read as a reference: -990 - k refers to monthly slot k (or, in the row of
/// test type 18, to the schedule). `slot` is k when it is 1..18, else 0 (a reference to no
/// slot: the field shows nothing).
struct ReferenceInfo {
  bool isReference = false;
  int slot = 0;
};
ReferenceInfo decodeReference(double stored);

/// Row 1 of the system window shows the location, not a number.
inline bool isLocationRow(int w, int item) {
  return w == 1 && item == 1;
}

/// What the conversion needs to know of one row.
struct SlotRow {
  int item = 0;
  int style = 0;  // signed test type
  int unitKind = 0;
  bool notNumeric = false;  // location or choice row: the stored value is no quantity
};

/// The rows of a built window, and the rows window w of kind t would have for `arrayType`.
std::vector<SlotRow> slotRowsOf(const InputWindow& window);
std::vector<SlotRow> slotRowsFor(int w, int t, int arrayType);

/// Rows whose unit label and value a conversion leaves alone: unit kind 0, the location row
/// (test type 10) and test type 16.
bool skippedByConversion(int unitKind, int style, bool isLocation);

/// The new values of one conversion.
struct SlotConversion {
  struct Change {
    model::Real48* target;
    model::Real48 value;
  };
  std::vector<Change> changes;
};

/// Plans the conversion of slot (w, t) from `from` to `to`: item 0 becomes `to`; each numeric
/// row's plain value is converted at full precision; a row whose value refers to a monthly
/// slot it owns (element 0 = its owner code) has that slot's twelve values converted. Throws
/// model::Real48Overflow when a converted value does not fit; nothing is changed then.
SlotConversion planSlotConversion(model::ProgramState& state, int w, int t,
                                  const std::vector<SlotRow>& rows, model::UnitSystemType from,
                                  model::UnitSystemType to);

/// Stores the planned values.
void applySlotConversion(model::ProgramState& state, const SlotConversion& plan);

}  // namespace pvo::input
