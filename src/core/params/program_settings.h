#pragma once
// The program's own settings between runs: where the user put the help window and the folder
// of the last file chosen in a file dialog. They live in the text file "PVORVANO.SET" in the
// user folder, one "key=value" line each (CR LF endings); unknown keys and damaged values are
// ignored, so that a file of another version never keeps the program from starting.

#include <optional>
#include <string>
#include <string_view>

namespace pvo::params {

/// Name of the settings file in the user folder.
inline constexpr std::string_view kProgramSettingsName = "PVORVANO.SET";

/// A rectangle on the desktop [screen px]: the top-left corner of a window's frame and the
/// size of what it holds.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ProgramSettings {
  std::optional<ScreenRect> helpWindow;  // where the user left the help window
  std::string lastFolder;                // folder of the last file chosen ("" none)
  friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

/// Reads the settings file; a missing or unreadable file, a line without "=", an unknown key
/// and a value that does not read are all left out (their settings keep their defaults).
ProgramSettings readProgramSettings(const std::string& path);

/// Writes the settings, replacing the old file only once the new one is complete. Throws
/// pvo::FileError naming the file when it cannot be written.
void writeProgramSettings(const std::string& path, const ProgramSettings& settings);

/// Where the help window goes. A place the user chose is kept where at least a corner of 100 by
/// 40 px of it stays on `screen`. Otherwise a window of the wanted size goes beside the frame
/// (`frame`, its outer rectangle) where the screen has room for half of it, else inside the
/// frame's free area (`freeArea`, the part below its menu bar that holds its windows), at its
/// top right; never over the frame's menu bar or title. Sizes are cut to what the room allows.
ScreenRect placeHelpWindow(const std::optional<ScreenRect>& chosen, const ScreenRect& frame,
                           const ScreenRect& freeArea, const ScreenRect& screen, int wantedWidth,
                           int wantedHeight);

}  // namespace pvo::params
