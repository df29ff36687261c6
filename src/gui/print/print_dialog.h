#pragma once
// File > Print: the dialog "Print" choosing what to print, the progress window with its
// "Abort" button, and the print run on a QPrinter (a printer, or a PDF file chosen in the
// system's print dialog).

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QListWidget;
class QPrinter;
class QPrintPreviewDialog;
class QPushButton;

namespace pvo::print {
struct PrintChoice;
struct PrintOutcome;
}  // namespace pvo::print

namespace pvo::gui {

class FrameServices;

/// "Printing in progress..." with an "Abort" button, shown while a print run lasts.
class TPrintProgressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintProgressDlg(QWidget* parent = nullptr);

  /// Lets the pending events be handled and tells whether the user asked to stop: a click on
  /// "Abort" or a key pressed in this window since the run began.
  bool Aborted();
  /// Forgets an earlier abort (a run begins).
  void reset() { aborted_ = false; }

  QPushButton* AbortBtn = nullptr;

 protected:
  void keyPressEvent(class QKeyEvent* event) override;
  void showEvent(class QShowEvent* event) override;
  void hideEvent(class QHideEvent* event) override;

 private:
  bool aborted_ = false;
};

class TPrintDlg : public QDialog {
  Q_OBJECT

 public:
  /// `frame` gives the state, the windows whose choices the dialog offers, and the file name
  /// the pages show.
  TPrintDlg(FrameServices& frame, QPrinter& printer, QWidget* parent = nullptr);

  /// Prepares the choices from the windows (each time the dialog is shown).
  void FormActivate();
  /// "Print": the print run.
  void OKBtnClick();
  /// "Preview...": the pages of the chosen items in the print preview, drawn by the same print
  /// run; printing from the preview prints them and closes this dialog.
  void PreviewBtnClick();
  /// File > Print Preview...: the dialog with Preview as its default button.
  int runPreview();
  /// Tests: called with the preview once it is shown (it should close it).
  void setPreviewShown(std::function<void(QPrintPreviewDialog&)> shown) {
    previewShown_ = std::move(shown);
  }
  void CancelBtnClick();

  /// The choices as ticked.
  print::PrintChoice choice() const;

  /// Asks where to print (the system's print dialog); tests answer it instead. Returns false
  /// when the user cancelled.
  using PrinterChooser = std::function<bool(QPrinter&)>;
  static PrinterChooser setPrinterChooser(PrinterChooser chooser);

  /// A print run is drawing.
  bool Printing = false;

  QCheckBox *SysPar, *EconPar, *Solution, *EconBox, *WeatherBox, *HourlyBox, *CashFlowBox;
  QCheckBox* PageBreaks;  // never shown
  QComboBox* MonthBox;
  QListWidget* PlotBox;
  QPushButton *OKBtn, *CancelBtn, *PreviewBtn;
  /// How many pages the chosen items make ("3 pages"), worked out again after every change of
  /// the choices by the print run itself on a scratch PDF with the printer's page layout.
  QLabel* PagesLbl;
  /// Counts the pages of the current choices now (otherwise done once the event loop turns).
  void updatePageCount();
  TPrintProgressDlg* progress() const { return progress_; }

 protected:
  void showEvent(class QShowEvent* event) override;

 private:
  /// Runs the chosen items onto `printer` through the page frame; `aborted` is polled between
  /// items.
  print::PrintOutcome printTo(QPrinter& printer, const print::PrintChoice& chosen,
                              const std::function<bool()>& aborted);

  /// Counts the pages once the event loop turns (choices change several at a time).
  void schedulePageCount();

  FrameServices& frame_;
  QTimer* pageCountTimer_ = nullptr;
  bool counting_ = false;  // a page count is running
  QPrinter& printer_;
  std::function<void(QPrintPreviewDialog&)> previewShown_;
  bool previewDefault_ = false;  // opened by File > Print Preview...
  TPrintProgressDlg* progress_;
};

}  // namespace pvo::gui
