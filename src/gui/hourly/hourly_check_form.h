#pragma once
// The hourly check's results window (child window 7): first the check in brief (the year's
// error bars and shares as sentences and a small table of the year) beside a chart of the
// method's array output against both hourly skies month by month, then the full comparison
// table per month and for the year with one tab per quantity (so that no column needs
// scrolling to), and under it the error-bar lines, the time-stamp note and the warnings.
// Edit > Copy and the window's Copy button put the whole table and its notes on the clipboard
// as tab-separated text.
//
// Its other buttons belong to the frame's hourly-check command: "Save CSV..." (the table),
// "Save Hourly Results..." (every hour of the run of the sky chosen beside it),
// "Measured Load..." (the check again
// with a measured load series), and "Plot Average Day" with the month chosen beside it (the
// month's average day of load and PV output, in the plot window).

#include <QImage>
#include <QString>

#include "core/hourly/check_table.h"
#include "gui/widgets/gform.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace pvo::gui {

class THourlyCheckForm : public TGForm {
  Q_OBJECT

 public:
  explicit THourlyCheckForm(QWidget* parent = nullptr);

  /// Shows `table`, the check of the EPW file `epwName` (its name, shown in the caption), with
  /// `summary` and the chart `chart` above it.
  void setTable(const hourly::CheckTable& table, const QString& epwName,
                const hourly::CheckSummary& summary = {}, const QImage& chart = {});

  /// Marks the table as belonging to an earlier design (caption and a line over the table), or
  /// takes the mark away.
  void setOutOfDate(bool outOfDate);
  bool outOfDate() const { return outOfDate_; }
  QLabel* staleNotice() const { return stale_; }

  const hourly::CheckTable& table() const { return table_; }
  /// The full table: one tab per quantity group, each a grid of the months and the year.
  QTabWidget* groups() const { return groups_; }
  /// The grid of group `index` (its first column the month).
  QTableWidget* grid(int index) const;
  QLabel* summaryText() const { return summaryText_; }
  QTableWidget* summaryGrid() const { return summaryGrid_; }
  QLabel* chart() const { return chart_; }
  /// The sky whose hours Save Hourly Results writes.
  QComboBox* hoursSky() const { return hoursSky_; }
  bool hoursPerez() const;
  QLabel* notes() const { return notes_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* saveHoursButton() const { return saveHours_; }
  QPushButton* measuredLoadButton() const { return measuredLoad_; }
  QPushButton* averageDayButton() const { return averageDay_; }
  /// The month the average-day plot shows (1..12).
  int averageDayMonth() const;
  void setAverageDayMonth(int month);
  /// The table and its notes as the clipboard gets them (an out-of-date mark first).
  QString tableText() const;

  /// The table and its notes as tab-separated text on the clipboard.
  void CopytoClip();
  /// Edit > Copy: the whole table.
  bool CopySelection() override {
    CopytoClip();
    return true;
  }
  void CopyWindow() override { CopytoClip(); }

 private:
  void showCaption();

  hourly::CheckTable table_;
  QString epwName_;
  bool outOfDate_ = false;
  QLabel* stale_ = nullptr;
  QLabel* summaryText_ = nullptr;
  QTableWidget* summaryGrid_ = nullptr;
  QLabel* chart_ = nullptr;
  QTabWidget* groups_ = nullptr;
  QComboBox* hoursSky_ = nullptr;
  QLabel* notes_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* saveHours_ = nullptr;
  QPushButton* measuredLoad_ = nullptr;
  QPushButton* averageDay_ = nullptr;
  QComboBox* month_ = nullptr;
};

}  // namespace pvo::gui
