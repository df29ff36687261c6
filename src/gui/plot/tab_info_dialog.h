#pragma once
// The tab dialog of the plot window: renames the plot of a tab or deletes it.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pvo::gui {

class TTabInfoDlg : public QDialog {
  Q_OBJECT

 public:
  /// Result of "Delete" (OK is QDialog::Accepted, Cancel QDialog::Rejected).
  static constexpr int kDelete = 6;

  explicit TTabInfoDlg(QWidget* parent = nullptr);

  /// The dialog belongs to the plot window (its only user so far).
  bool isPlotWindow = false;

  QLineEdit* TitleEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
};

}  // namespace pvo::gui
