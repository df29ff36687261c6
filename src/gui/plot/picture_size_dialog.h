#pragma once
// "Picture Size": the width and height of a plot picture File > Export Plot... writes,
// proposed as the size that holds the whole plot.

#include <QDialog>
#include <QSize>
#include <optional>

class QPushButton;
class QSpinBox;

namespace pvo::gui {

class TPictureSizeDlg : public QDialog {
  Q_OBJECT

 public:
  /// The dialog proposing `whole` (the plot's whole size) [px].
  explicit TPictureSizeDlg(QSize whole, QWidget* parent = nullptr);

  QSize pictureSize() const;

  QSpinBox* WidthEdit = nullptr;
  QSpinBox* HeightEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

/// Asks for the size of a picture of a plot whose whole size is `whole`; nullopt on Cancel.
std::optional<QSize> AskPictureSize(QWidget* parent, QSize whole);

}  // namespace pvo::gui
