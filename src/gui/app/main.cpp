// PV Orvano: the desktop program.
#include <QApplication>
#include <QLocale>
#include <exception>

#include "core/model/format.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/msg_box.h"
#include "gui/app/orvano_app.h"
#include "gui/app/program_icon.h"
#include "gui/hourly/hourly_commands.h"
#include "gui/print/print_commands.h"
#include "gui/study/study_commands.h"

int main(int argc, char** argv) {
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
