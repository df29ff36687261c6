#include "core/model/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/model/errors.h"

namespace pvo::model {

namespace {

/// The path with `.`, `..` and the symbolic links of its existing part resolved; the path as
/// given when even that fails.
std::filesystem::path resolved(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  if (ec) return std::filesystem::path(path).lexically_normal();
  return full;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  // stat follows symbolic links and opens nothing, so a FIFO or a device is compared too.
  struct stat sa {};
  struct stat sb {};
  const bool aExists = ::stat(a.c_str(), &sa) == 0;
  const bool bExists = ::stat(b.c_str(), &sb) == 0;
  if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (aExists != bExists) return false;
  return resolved(a) == resolved(b);
}

void refuseOutputOverInputs(const std::string& output, const std::vector<ReadFile>& inputs) {
  if (output.empty()) return;
  for (const ReadFile& input : inputs) {
    if (!sameFile(output, input.path)) continue;
    throw FileError(output, "Cannot write " + output + ": it is the same file as " + input.role +
                                " " + input.path + ", which this command reads");
  }
}

}  // namespace pvo::model
