#pragma once
// Error types shared by the whole core. Messages are complete sentences meant for the user:
// file errors name the file and the cause (and where useful the line, record or byte offset).
//
// A message is always one line of valid UTF-8: the constructors pass it through
// printableText(), so a file name or a quoted text holding line ends, stray bytes or terminal
// control sequences shows them as \xNN instead. Text from the program's own files is
// Windows-1252 and is converted where it is quoted (printableText with
// TextEncoding::Windows1252); what reaches the constructor is read as UTF-8.

#include <stdexcept>
#include <string>

#include "core/model/printable.h"

namespace pvo {

/// A file could not be opened, read, written or understood.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, const std::string& message)
      : std::runtime_error(model::printableText(message, model::TextEncoding::Utf8)),
        path_(std::move(path)) {}
  /// The file as given (for opening it again), not escaped.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// An input the calculation cannot use (named field, value and allowed range in the message).
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message)
      : std::runtime_error(model::printableText(message, model::TextEncoding::Utf8)) {}
};

}  // namespace pvo
