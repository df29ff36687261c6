#pragma once
// Comma-separated text as spreadsheets read it (RFC 4180): fields separated by commas, lines
// ended by CR LF, a field that holds a comma, a double quote or a line end enclosed in double
// quotes with its quotes doubled.

#include <string>
#include <string_view>

namespace pvo::model {

/// One field as it stands in a CSV line: quoted when it must be.
std::string CsvField(std::string_view text);

/// A tab-separated table (lines ended by LF or CR LF, cells by TAB) as CSV. Blanks around a
/// cell's text (the padding of a fixed-width number) are dropped, so that a spreadsheet reads
/// numbers as numbers.
std::string TsvToCsv(std::string_view tsv);

}  // namespace pvo::model
