#pragma once
// "Import Measured Load": the preview of a measured consumption series (CSV) before the load
// editor takes it. The options of the reader (units, what a time stamp marks, time zone) and
// what the series gives with them: the twelve monthly average days hour by hour, the
// "% standard deviation of load" and what the series covers. Changing an option reads the file
// again. A refused series, or a spread the design cannot take, shows the one-line reason and
// OK stays disabled. The dialog reads only; the editor stores what it gives on OK.
//
// The file is read on a thread of its own, with a progress bar; the window stays live, and
// Cancel stops the reading and closes the dialog. An option changed meanwhile stops it and reads
// again with the new options.

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/load/measured_load.h"
#include "core/model/state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QPushButton;
class QTableWidget;

namespace pvo::gui {

class TLoadImportDlg : public QDialog {
  Q_OBJECT

 public:
  /// Reads `path` with the default options (units from the file, stamps at the start, no zone);
  /// `state` is the design the series would go into (only read, to say whether it can take the
  /// spread).
  TLoadImportDlg(const model::ProgramState& state, const QString& path, QWidget* parent = nullptr);
  /// Stops a reading under way and waits for its thread.
  ~TLoadImportDlg() override;

  /// The options as the fields set them.
  load::ImportOptions options() const;
  /// What the last reading gave; nothing when the series was refused.
  const std::optional<load::MeasuredLoad>& measured() const { return measured_; }
  /// The reason shown in the dialog ("" when none): the reader's message, or why the design
  /// cannot take the spread.
  QString message() const;

  QComboBox* unitsBox() const { return units_; }
  QComboBox* stampsBox() const { return stamps_; }
  QLineEdit* zoneEdit() const { return zone_; }
  /// Hours down ("0 - 1" .. "23 - 24", then "days used", "days left out", "σ [%]"), months
  /// across.
  QTableWidget* profileTable() const { return table_; }
  QLabel* spreadLabel() const { return spread_; }
  QPlainTextEdit* coverageText() const { return coverage_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QProgressBar* progressBar() const { return progress_; }
  /// Whether a reading is under way (its result not yet shown).
  bool reading() const { return job_ != nullptr; }

 public slots:
  /// Reads the file again with the options the fields set, and shows what it gave once read.
  void reread();
  /// Stops a reading under way, then closes the dialog.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ReadJob;
  /// Starts reading the file on a thread with the options the fields set.
  void startReading();
  /// Shows the progress, and the result once the thread is done.
  void pollReading();
  void showMeasured();
  /// Rereads when the zone's text is not the one the shown result was read with.
  void zoneEdited();

  const model::ProgramState& state_;
  QString path_;
  std::optional<load::MeasuredLoad> measured_;
  std::string readZone_;  // the zone the shown result was read with
  QComboBox* units_ = nullptr;
  QComboBox* stamps_ = nullptr;
  QLineEdit* zone_ = nullptr;
  QLabel* message_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* spread_ = nullptr;
  QPlainTextEdit* coverage_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* poll_ = nullptr;
  std::unique_ptr<ReadJob> job_;  // the reading under way, or none
  std::thread worker_;
  bool readAgain_ = false;  // an option changed while reading
};

}  // namespace pvo::gui
