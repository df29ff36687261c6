// PV Orvano: the desktop program.
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/model/format.h"
#include "core/model/version.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/hourly_commands.h"
#include "gui/app/orvano_app.h"
#include "gui/app/print_commands.h"
#include "gui/app/study_commands.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/program_icon.h"

namespace {

/// --version and --help are answered before the window system is touched, so that they work
/// without a display. Any other argument is a parameter file name. Returns whether it answered.
bool answerInformationRequest(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("pvorvano (PV Orvano) %s\n", pvo::model::kVersionText);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: pvorvano [FILE]\n"
        "PV Orvano: photovoltaic system design.\n\n"
        "Opens the parameter file FILE (.PVO), or the default parameter file Defaults.PVO\n"
        "when none is given.\n\n"
        "  --help     show this text and end\n"
        "  --version  show the program's version and end\n");
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (answerInformationRequest(argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PV Orvano"));
  QApplication::setWindowIcon(pvo::gui::programIcon());
  pvo::model::setLocaleDecimalSeparator(QLocale().decimalPoint().at(0).toLatin1());

  pvo::gui::TORVANOApp frame;
  // Monthly values, load, location and recent-file dialogs, created once with the frame.
  pvo::gui::connectDialogCommands(frame);
  // The parametric study and the monthly plot.
  pvo::gui::connectStudyCommands(frame);
  // The hourly check of the monthly method.
  pvo::gui::connectHourlyCommands(frame);
  // File > Print and Printer Setup.
  pvo::gui::connectPrintCommands(frame);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  try {
    frame.StartUp(arguments);
  } catch (const std::exception& e) {
    // Without its parameter file the program has nothing to show: say why and end.
    pvo::gui::ShowErrorReport(QString::fromStdString(e.what()));
    return 1;
  }
  frame.showMaximized();
  frame.ShowAboutBox();
  frame.ShowLastInputForm();
  return QApplication::exec();
}
