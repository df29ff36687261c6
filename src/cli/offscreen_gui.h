#pragma once
// A Qt GUI application for the commands that draw or measure text (fonts and painters need
// one), on Qt's offscreen platform whatever QT_QPA_PLATFORM says: no display needed.
// Only built with the rendering library.

#include <memory>

class QGuiApplication;

namespace pvo::cli {

/// Holds the application for its lifetime. Qt's notes about its surroundings (no runtime
/// folder, no session bus) are silenced; its errors reach stderr, one line each.
class OffscreenGui {
 public:
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace pvo::cli
