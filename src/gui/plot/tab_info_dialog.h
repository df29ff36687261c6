#pragma once
// The tab dialog of the plot window: renames a plot (its tab caption and title) or deletes it.

#include <QDialog>
#include <string>
#include <vector>

#include "core/model/plot_records.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pvo::gui {

/// What the tab dialog ended with. `Title` holds the new title (Windows-1252, at most 255
/// characters) when Kind is Renamed.
struct TabInfoResult {
  enum Kind { Cancelled, Renamed, Delete } kind = Cancelled;
  std::string title;
};

class TTabInfoDlg : public QDialog {
  Q_OBJECT

 public:
  /// The dialog for tab `tabNo` (1-based) of `plots`, the plots of the window: OK refuses a
  /// title another plot has, Delete asks before it removes the plot.
  TTabInfoDlg(int tabNo, const std::vector<plot::TPlotWInfo>& plots, QWidget* parent = nullptr);

  QLineEdit* titleEdit() const { return TitleEdit; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* cancelButton() const { return cancel_; }
  const TabInfoResult& result() const { return result_; }

 public slots:
  void OKBtnClick();
  void DeleteClick();

 private:
  QLineEdit* TitleEdit = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TabInfoResult result_;
  int tabNo_ = 0;
  const std::vector<plot::TPlotWInfo>& plots_;
};

/// Shows the tab dialog modally for tab `tabNo` (1-based) of `plots` and returns what the user
/// chose. The window applies it: Renamed sets the tab caption and the plot's Title, Delete
/// disposes of the plot, Cancelled changes nothing.
TabInfoResult ShowTabInfoDlg(QWidget* parent, int tabNo,
                             const std::vector<plot::TPlotWInfo>& plots);

}  // namespace pvo::gui
