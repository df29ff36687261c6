/*
 * Creates one high-resolution printer and a print dialog on it, then hands Print, Print Preview
 * and Printer Setup to the frame through connectCommand, so they follow the menu's enabling rules
 * and report errors like other commands. Print and Preview first commit the field being typed.
 */
#include "gui/app/print_commands.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "gui/app/orvano_app.h"
#include "gui/print/print_dialog.h"

namespace pvo::gui {

PrintCommands::PrintCommands(TORVANOApp& app)
    : QObject(&app), app_(app), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  print_ = new TPrintDlg(app_, *printer_, &app_);
  app_.connectCommand(app_.Print1, [this] { Print1Click(); });
  app_.connectCommand(app_.PrintPreview1, [this] { PrintPreview1Click(); });
  app_.connectCommand(app_.PrinterSetup1, [this] { PrinterSetup1Click(); });
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::Print1Click() {
  // The number being typed is part of what is printed.
  if (!app_.CommitCurrentField()) return;
  print_->exec();
}

void PrintCommands::PrintPreview1Click() {
  if (!app_.CommitCurrentField()) return;
  print_->runPreview();
}

void PrintCommands::PrinterSetup1Click() {
  // The page set-up changes printer_ itself, which the print dialog also uses.
  QPageSetupDialog dialog(printer_.get(), &app_);
  dialog.exec();
}

PrintCommands* connectPrintCommands(TORVANOApp& app) {
  return new PrintCommands(app);
}

}  // namespace pvo::gui
