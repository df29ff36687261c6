#pragma once
// What building the input windows and switching the unit system do to the program state.
//
// After a parameter file is read (start-up, Open, a recent file, `pvorvano-cli calc`) and after
// a system-kind, array-kind or economics command, the input windows are built again; building a
// window records its row count, takes ownership of its monthly slots and converts its slot to
// the current unit system. The Qt program does this through BuildInputWindow (input_rows.h),
// which keeps the rows for the window; SetupInputSlots does the same for both windows without
// keeping rows, for callers that have no windows.

#include <vector>

#include "core/input/input_rows.h"
#include "core/model/state.h"

namespace pvo::input {

/// The state part of building input windows 1 and 2 for the current configuration: for each
/// window that exists (InputWindowExists), BuildInputWindow's effect on the state - ArrayType
/// raised to 1 when below 1, RowCount of the window's (W, T), ownership of its monthly slots,
/// and the conversion of its slot to Units when item 0 differs. Flags are not touched.
void SetupInputSlots(model::ProgramState& state);

/// The SI / English command: switches the program's unit system to `to`.
///  1. Nothing when Units already is `to` (Modified stays as it was).
///  2. When WType[1] >= 1, the current location's weather data is converted to `to`.
///  3. The slot of each existing input window is converted to `to` (ConvertUnits; item 0 set).
///  4. Units = `to`; Modified set; ResultsValid cleared. The caller hides the results windows.
/// `windows` are the input windows the program shows (their rows are updated); without them
/// (nullptr entries or an empty list) the slots of the windows that exist for the current
/// configuration are converted.
void SwitchUnits(model::ProgramState& state, model::UnitSystemType to,
                 const std::vector<InputWindow*>& windows = {});

}  // namespace pvo::input
