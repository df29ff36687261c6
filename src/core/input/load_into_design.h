#pragma once
// What an imported series changes in a design, and how its coverage reads for a person: the
// rules the command line's `load import --into` and the load editor's import share.
//
// An import replaces months 1..12 of the load table (hours 1..24; the editor's "Chg. All"
// profile in row 0 and the month energies in column 0 stay) and stores the "% standard
// deviation of load" in its row of the system input window for the design's system kind.

#include <string>
#include <vector>

#include "core/load/measured_load.h"
#include "core/model/format.h"
#include "core/model/state.h"

namespace pvo::input {

/// The row of the system input window that holds "% standard deviation of load" (the same row
/// in the tables of all three system kinds).
inline constexpr int kLoadSpreadRow = 8;
/// The row's format: two decimals, as the input window shows the spread.
inline constexpr model::DecForm kLoadSpreadForm{model::DecStyle::FixedDecimal, 2};

/// Why the spread `sigmaPercent` [%] cannot be stored in the design `state`; "" when it can:
///  - the design has no system input window (no system kind chosen);
///  - the row holds monthly values: "row 8 (% standard deviation of load) holds monthly values;
///    the yearly value 34.30 is not stored over them";
///  - the row's rule refuses the value: "% standard deviation of load 123.45: This parameter
///    must be >= 0.00 and <= 100.00".
std::string loadSpreadRefusal(const model::ProgramState& state, double sigmaPercent);

/// Stores `measured` in `state`: Load[1..12][1..24] and the spread in row kLoadSpreadRow of slot
/// (1, WType[1]). The spread is a percentage, the same number in both unit systems, so it is
/// stored as it is whatever unit system the slot is held in. Sets Modified and clears
/// ResultsValid when the table or the stored spread changed. Throws pvo::InputError with the
/// refusal of loadSpreadRefusal, changing nothing.
void storeMeasuredLoad(model::ProgramState& state, const load::MeasuredLoad& measured);

/// What the series covers, one line each, in the words of the command line's report: form and
/// units, interval and readings, first and last reading (local standard time), its standard
/// offset and zone, days used and left out, gaps and duplicates (the count, then each one listed),
/// the reader's notes.
std::vector<std::string> coverageSummary(const load::MeasuredLoad& measured);

}  // namespace pvo::input
