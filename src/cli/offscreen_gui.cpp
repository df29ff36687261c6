#if PVORVANO_HAVE_RENDER
#include "cli/offscreen_gui.h"

#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "core/model/printable.h"

namespace pvo::cli {
namespace {

void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << "pvorvano-cli: Qt: "
              << model::printableText(message.toStdString(), model::TextEncoding::Utf8) << '\n';
  }
}

}  // namespace

OffscreenGui::OffscreenGui() {
  // Pictures and reports are drawn off screen by design: the platform a user's environment
  // names for windows (a display server that is not there, a misspelt name) would make Qt
  // abort while starting, and these commands show nothing on it anyway.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(qtMessage);
  static int argc = 1;
  static char name[] = "pvorvano-cli";
  static char* argv[] = {name, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace pvo::cli
#endif
