#pragma once
// "Specify Text Characteristics": edits or deletes one text of a plot. The rules live in
// core/plot/text_edit.h; the dialog shows them.

#include <QDialog>
#include <memory>

#include "core/plot/text_edit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pvo::gui {

class PlotListCombo;

/// How the text dialog ended. Changed and Deleted ask the window to repaint; Unchanged is an
/// OK that changed nothing.
enum class TextDlgResult { Cancelled, Changed, Deleted, Unchanged };

class TTextDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTextDlg(QWidget* parent = nullptr);
  ~TTextDlg() override;

  /// Activation: shows text `textNo` (1-based) of `plot`; the text field gets the focus.
  /// Throws std::out_of_range when the plot has no such text.
  void FormActivate(plot::TPlotWInfo& plot, int textNo);

  QLineEdit* textEdit() const { return TextEdit; }
  QComboBox* fontBox() const { return SFontBox; }
  QLineEdit* sizeEdit() const { return SizeV; }
  PlotListCombo* colorBox() const { return ColorBox; }
  QRadioButton* horizontalButton() const { return HorizontalB; }
  QRadioButton* verticalButton() const { return VerticalB; }
  QCheckBox* opaqueBox() const { return OpaqueBox; }
  QCheckBox* frameBox() const { return FrameBox; }
  QCheckBox* boldBox() const { return BoldBox; }
  QCheckBox* italicBox() const { return ItalicBox; }
  QCheckBox* underlineBox() const { return UnderlineBox; }
  QGroupBox* orientationGroup() const { return Orientation; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* deleteButton() const { return Delete; }
  QPushButton* cancelButton() const { return cancel_; }
  TextDlgResult outcome() const { return outcome_; }

 public slots:
  void OKBtnClick();
  void DeleteClick();
  void CancelBtnClick();

 private:
  QLineEdit* TextEdit = nullptr;
  QComboBox* SFontBox = nullptr;
  QLineEdit* SizeV = nullptr;
  PlotListCombo* ColorBox = nullptr;
  QGroupBox* Orientation = nullptr;
  QRadioButton* HorizontalB = nullptr;
  QRadioButton* VerticalB = nullptr;
  QCheckBox* OpaqueBox = nullptr;
  QCheckBox* FrameBox = nullptr;
  QCheckBox* BoldBox = nullptr;
  QCheckBox* ItalicBox = nullptr;
  QCheckBox* UnderlineBox = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::unique_ptr<plot::TextEdit> edit_;
  TextDlgResult outcome_ = TextDlgResult::Cancelled;
};

/// Shows the text dialog modally on text `textNo` (1-based) of `plot` and returns how it
/// ended; the plot holds the changes (or has lost the text) unless Cancelled.
TextDlgResult ShowTextDlg(QWidget* parent, plot::TPlotWInfo& plot, int textNo);

}  // namespace pvo::gui
