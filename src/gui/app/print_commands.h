#pragma once
// File > Print and File > Printer Setup: the print dialog and the page set-up dialog on the
// program's one printer, created once with the frame.

#include <QObject>
#include <memory>

class QPrinter;

namespace pvo::gui {

class TORVANOApp;
class TPrintDlg;

class PrintCommands : public QObject {
  Q_OBJECT

 public:
  explicit PrintCommands(TORVANOApp& app);
  ~PrintCommands() override;

  TPrintDlg* printDialog() const { return print_; }
  QPrinter& printer() { return *printer_; }

  /// File > Print: the print dialog, modally.
  void Print1Click();
  /// File > Print Preview...: the print dialog, whose Preview shows the chosen pages.
  void PrintPreview1Click();
  /// File > Printer Setup: paper, orientation and margins of the printer.
  void PrinterSetup1Click();

 private:
  TORVANOApp& app_;
  std::unique_ptr<QPrinter> printer_;
  TPrintDlg* print_ = nullptr;
};

/// Creates the print commands for `app` (once, right after the frame is created).
PrintCommands* connectPrintCommands(TORVANOApp& app);

}  // namespace pvo::gui
