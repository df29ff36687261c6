#include "core/load/csv_record.h"

#include <stdexcept>

namespace pvo::load {

std::vector<std::string> splitCsvRecord(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) {
        throw std::invalid_argument("quote of field " + std::to_string(fields.size() + 1) +
                                    " not closed");
      }
      if (i < n && line[i] != separator) {
        throw std::invalid_argument("text after the closing quote of field " +
                                    std::to_string(fields.size() + 1));
      }
    } else {
      while (i < n && line[i] != separator) field += line[i++];
    }
    fields.push_back(std::move(field));
    if (i >= n) break;
    ++i;  // the separator; a separator at the very end leaves one more, empty field
  }
  return fields;
}

}  // namespace pvo::load
