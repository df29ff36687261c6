#include "core/model/csv.h"

namespace pvo::model {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsCsvNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits in groups separated by one "," or "." each (1,234.5 or 1.234,5), or ".5".
  bool digits = false;
  while (i < n) {
    if (isDigit(text[i])) {
      digits = true;
      ++i;
    } else if ((text[i] == '.' || text[i] == ',') && i + 1 < n && isDigit(text[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == n || !isDigit(text[i])) return false;
    while (i < n && isDigit(text[i])) ++i;
  }
  if (i < n && text[i] == '%') ++i;
  return i == n;
}

std::string CsvField(std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
      !IsCsvNumber(text)) {
    cell = "'";
  }
  cell += text;
  if (cell.find_first_of(",\"\r\n\t") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) line += ',';
    line += CsvField(cells[k]);
  }
  return line + "\r\n";
}

std::string TsvToCsv(std::string_view tsv) {
  std::string csv;
  while (!tsv.empty()) {
    std::size_t end = tsv.find('\n');
    std::string_view line = tsv.substr(0, end);
    tsv = end == std::string_view::npos ? std::string_view() : tsv.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool first = true;
    while (true) {
      const std::size_t tab = line.find('\t');
      if (!first) csv += ',';
      first = false;
      csv += CsvField(trimBlanks(line.substr(0, tab)));
      if (tab == std::string_view::npos) break;
      line = line.substr(tab + 1);
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace pvo::model
