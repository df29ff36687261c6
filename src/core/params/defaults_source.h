#pragma once
// The readable source of the default parameter file: a JSON document naming every parameter by
// its input-window label, from which `pvorvano-cli make-defaults` writes Defaults.PVO.
//
//   {
//     "units": "SI" | "English",            unit system of the program and of every value below
//     "systemKind": "utility interface" | "battery storage" | "stand-alone",
//     "economics": "on" | "off",
//     "location": {"weatherFile": "USA.WEA", "city": "Denver CO"}   (or "record": n; both may
//                  be given and must then agree; the file is looked up beside the source)
//     "inputWindows": {"active": "system" | "economics",
//                      "system" | "economics": {"visible", "left", "top", "right", "bottom"}},
//     "systemParameters": {
//       "utility interface" | "battery storage" | "stand-alone": {
//         "rows": {label: value, ...},        every row of the kind but "City"
//         "arrayRows": {"flat-plate" | "CPC" | "one-axis" | "two-axis": {label: value, ...}}}},
//     "economicsParameters": {label: value, ...},   every economics row
//     "load": {"All": [24 W], "Jan": [24 W], ..., "Dec": [24 W]}
//   }
//
// A value is a number; the entry text of a choice row ("Yes", "EW", "Jan"); twelve numbers
// for a row that may have monthly values (they take a monthly slot); or ten numbers for the
// depreciation schedule row. Labels are matched without their trailing blanks.
//
// Array rows of every array kind share the items after the system rows (item RowCount + k is
// row k of whichever array kind is shown), so two array kinds may not give one item two
// different values. The flat-plate rows, which the program shows first, are required.

#include <string>

#include "core/model/state.h"

namespace pvo::params {

/// Builds the program state the defaults source at `path` describes: units, kinds, window
/// placement, the parameter block (item 0 of each slot records the unit system), monthly
/// slots, schedules, the load table, and the location read from the named weather file (which
/// is resolved relative to the source's folder) and converted to the unit system.
/// Throws pvo::FileError naming the source and listing every problem found: JSON syntax
/// (with the byte offset), unknown or missing labels, values of the wrong form, a choice text
/// not in its list, a weather file or city that cannot be found.
model::ProgramState readDefaultsSource(const std::string& path);

}  // namespace pvo::params
