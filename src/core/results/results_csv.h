#pragma once
// The results tables as CSV files for spreadsheets: the monthly results, each month's hours,
// the economics summary and the cash flow, with the texts the results windows copy.

#include <string>
#include <vector>

#include "core/model/state.h"

namespace pvo::results {

/// One table of the results.
struct CsvTable {
  std::string name;   // part of a file name: "monthly", "hourly-01-jan", "economics", "cash-flow"
  std::string title;  // the table's caption: "Monthly results", "Hourly results, Jan", ...
  std::string csv;    // the table as CSV (model::TsvToCsv of the copied text)
};

/// The tables of the last calculation: the monthly results; with `hourly`, the hours of every
/// month; with `economics`, the economics summary and the cash flow.
std::vector<CsvTable> ResultsCsvTables(const model::ProgramState& state, bool hourly,
                                       bool economics);

/// The tables in one CSV text, each as a section: a line holding its title, the table, then an
/// empty line.
std::string ResultsCsvSections(const std::vector<CsvTable>& tables);

/// The file of one table when each table goes to a file of its own: the chosen file's name
/// with "-" and the table's name before its extension ("out.csv" -> "out-monthly.csv").
std::string CsvTableFileName(const std::string& chosen, const CsvTable& table);

}  // namespace pvo::results
