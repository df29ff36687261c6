#pragma once
// Whether two names lead to the same file, so that a command never writes its output over a
// file it reads.

#include <string>
#include <vector>

namespace pvo::model {

/// True when `a` and `b` name the same file: the same device and inode when both exist (so
/// `x/../d.PVO`, a hard link or a symbolic link to d.PVO is d.PVO), otherwise the same path
/// once `.`, `..` and the symbolic links of the folders that exist are resolved.
bool sameFile(const std::string& a, const std::string& b);

/// A file a command reads, and what it is to the command ("the parameter file", "--epw").
struct ReadFile {
  std::string role;
  std::string path;  // "" when the command reads no such file this time
};

/// Throws pvo::FileError naming `output` when it is the same file as one of `inputs`:
/// "Cannot write OUT: it is the same file as the parameter file IN, which this command reads".
/// Nothing is checked for an empty `output`.
void refuseOutputOverInputs(const std::string& output, const std::vector<ReadFile>& inputs);

}  // namespace pvo::model
