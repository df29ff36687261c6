#include "core/params/program_settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <vector>

#include "core/model/atomic_file.h"

namespace pvo::params {

namespace {

constexpr std::string_view kHelpWindowKey = "HelpWindow";
constexpr std::string_view kLastFolderKey = "LastFolder";

/// "x,y,width,height" with a positive size; nothing otherwise.
std::optional<ScreenRect> readRect(std::string_view text) {
  std::vector<int> numbers;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end && numbers.size() < 4) {
    int n = 0;
    const auto [next, error] = std::from_chars(at, end, n);
    if (error != std::errc()) return std::nullopt;
    numbers.push_back(n);
    at = next;
    if (at < end && *at == ',') ++at;
  }
  if (numbers.size() != 4 || at != end || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return ScreenRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

/// The part of `r` that lies on `screen`.
ScreenRect overlap(const ScreenRect& r, const ScreenRect& screen) {
  const int left = std::max(r.x, screen.x), top = std::max(r.y, screen.y);
  const int right = std::min(r.right(), screen.right()),
            bottom = std::min(r.bottom(), screen.bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

ProgramSettings readProgramSettings(const std::string& path) {
  ProgramSettings settings;
  std::ifstream in(path, std::ios::binary);
  if (!in) return settings;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    if (key == kHelpWindowKey) {
      if (const auto rect = readRect(value)) settings.helpWindow = rect;
    } else if (key == kLastFolderKey) {
      settings.lastFolder = std::string(value);
    }
  }
  return settings;
}

void writeProgramSettings(const std::string& path, const ProgramSettings& settings) {
  std::string text;
  if (const auto& r = settings.helpWindow) {
    text += std::string(kHelpWindowKey) + "=" + std::to_string(r->x) + "," + std::to_string(r->y) +
            "," + std::to_string(r->width) + "," + std::to_string(r->height) + "\r\n";
  }
  // A folder name holding a line end could not be read back as one line: it is not kept.
  if (!settings.lastFolder.empty() &&
      settings.lastFolder.find_first_of("\r\n") == std::string::npos)
    text += std::string(kLastFolderKey) + "=" + settings.lastFolder + "\r\n";
  model::writeFileAtomically(path, text);
}

ScreenRect placeHelpWindow(const std::optional<ScreenRect>& chosen, const ScreenRect& frame,
                           const ScreenRect& freeArea, const ScreenRect& screen, int wantedWidth,
                           int wantedHeight) {
  // A window of which less than this shows cannot be found and dragged back.
  constexpr int kVisibleWidth = 100, kVisibleHeight = 40;
  if (chosen) {
    const ScreenRect shown = overlap(*chosen, screen);
    if (shown.width >= kVisibleWidth && shown.height >= kVisibleHeight) return *chosen;
  }
  const int height = std::min(wantedHeight, screen.height);
  const int roomBeside = screen.right() - frame.right();
  if (roomBeside >= wantedWidth / 2) {
    const int width = std::min(wantedWidth, roomBeside);
    const int top = std::clamp(frame.y, screen.y, std::max(screen.y, screen.bottom() - height));
    return {frame.right(), top, width, height};
  }
  const int width = std::min(wantedWidth, freeArea.width);
  return {freeArea.right() - width, freeArea.y, width, std::min(wantedHeight, freeArea.height)};
}

}  // namespace pvo::params
