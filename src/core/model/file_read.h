#pragma once
// Reading a whole file into memory with a bound on what is read. The bound holds for the bytes
// that arrive, not for the size the file system reports: a device (/dev/zero) or a pipe has no
// size to ask for and may never end, so the file is read in pieces and refused as soon as it
// passes the bound.

#include <cstddef>
#include <string>

namespace pvo::model {

/// The bytes of `path`, which may hold at most `limit` bytes. Throws pvo::FileError naming
/// the file: "Cannot <openVerb> PATH: <cause>" when it cannot be opened (a directory is
/// refused as one), "Cannot read PATH: <cause>" when reading fails, and `tooLarge` (the whole
/// message) once more than `limit` bytes have arrived.
std::string readFileBounded(const std::string& path, std::size_t limit, const std::string& openVerb,
                            const std::string& tooLarge);

}  // namespace pvo::model
