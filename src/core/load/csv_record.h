#pragma once
// One record of a CSV text, split into its fields.
//
// The rules (those of RFC 4180, one record per line):
//  - fields are separated by the separator character (a comma in the load series);
//  - a field that starts with a double quote is quoted: it runs to the next lone double quote,
//    a doubled quote inside it stands for one quote, and separators inside it are text; after
//    the closing quote only the separator or the end of the record may follow;
//  - a double quote inside an unquoted field is text;
//  - blanks around fields are kept (callers trim where a field's meaning allows);
//  - a quote left open at the end of the line is an error: quoted line breaks are not read,
//    since no load series needs them and a record then stays one line for the messages.

#include <string>
#include <string_view>
#include <vector>

namespace pvo::load {

/// Splits `line` (without its line end) into fields. Throws std::invalid_argument with the
/// cause ("quote not closed", "text after the closing quote of field 3") when the quoting is
/// broken; callers add the file and the line.
std::vector<std::string> splitCsvRecord(std::string_view line, char separator = ',');

}  // namespace pvo::load
