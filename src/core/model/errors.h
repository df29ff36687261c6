#pragma once
// Error types shared by the whole core. Messages are complete sentences meant for the user:
// file errors name the file and the cause (and where useful the line, record or byte offset).

#include <stdexcept>
#include <string>

namespace pvo {

/// A file could not be opened, read, written or understood.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, const std::string& message)
      : std::runtime_error(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// An input the calculation cannot use (named field, value and allowed range in the message).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pvo
