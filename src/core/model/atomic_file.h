#pragma once
// Replacing a file so that a failed save never destroys the previous version.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace pvo::model {

/// Writes `bytes` to a new temporary file in the target's folder, flushes it to disk, closes
/// it, and only then renames it over `path`. Every step is checked. On any failure the
/// temporary file is removed, an existing target is left byte-identical, and pvo::FileError is
/// thrown with a message naming the file and the system's cause, e.g.
/// "Cannot write /x/y.PVO: File too large".
/// A replaced file keeps its permission bits; a new file gets 0666 less the umask.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
/// The same for a text, written byte for byte as it is held.
void writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace pvo::model
