#pragma once
// Comma-separated text as spreadsheets read it (RFC 4180): fields separated by commas, lines
// ended by CR LF, a field that holds a comma, a double quote, a tab or a line end enclosed in
// double quotes with its quotes doubled.
//
// A text cell that begins with =, +, -, @, a tab or a carriage return is written with a
// leading apostrophe: a spreadsheet would otherwise take it for a formula and run it (a
// design's or a curve's title is text the user, or whoever sent the file, typed). Numbers
// stay as they are, -3.5 and +1e5 included: the apostrophe goes only in front of a cell that
// is not a number.

#include <string>
#include <string_view>
#include <vector>

namespace pvo::model {

/// Whether `text` is a number as a spreadsheet reads one: an optional sign, digits (groups
/// separated by "," or "." allowed) or a decimal part, an optional exponent, an optional "%".
bool IsCsvNumber(std::string_view text);

/// One field as it stands in a CSV line: a text cell that a spreadsheet would run as a formula
/// prefixed with an apostrophe, then quoted when it must be. Blanks are kept.
std::string CsvField(std::string_view text);

/// One line of cells, each by CsvField, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& cells);

/// A tab-separated table of the program's windows (lines ended by LF or CR LF, cells by TAB,
/// fixed-width cells padded with blanks) as CSV. The blanks around a cell's text (the padding)
/// are dropped, so that a spreadsheet reads numbers as numbers.
std::string TsvToCsv(std::string_view tsv);

}  // namespace pvo::model
