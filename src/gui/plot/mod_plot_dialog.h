#pragma once
// "Modify Plot": the axes of a plot and the line, symbol, colour and smoothing of one curve,
// or deleting a curve. The rules live in core/plot/plot_edit.h; the dialog shows them.

#include <QDialog>
#include <array>
#include <memory>

#include "core/plot/plot_edit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pvo::gui {

class PlotListCombo;

/// How "Modify Plot" ended. The window repaints the plot after every result (Cancel undoes
/// everything the dialog changed); Unchanged is an OK that changed nothing; PlotDisposed asks
/// it to dispose of the whole plot, whose only curve the user deleted.
enum class ModPlotResult { Cancelled, Changed, PlotDisposed, Unchanged };

class TModPlot : public QDialog {
  Q_OBJECT

 public:
  /// The controls of one axis group ("X-Axis" or "Y-Axis").
  struct AxisControls {
    QGroupBox* Group = nullptr;
    QComboBox* Style = nullptr;   // "E", "F"
    QComboBox* Digits = nullptr;  // "0".."9"
    QLineEdit* MinV = nullptr;
    QLineEdit* MaxV = nullptr;
    QLabel* IntervalLabel = nullptr;
    QLineEdit* IntervalV = nullptr;
    QRadioButton* Linear = nullptr;
    QRadioButton* Log = nullptr;
    QCheckBox* Gridlines = nullptr;
    QLineEdit* Size = nullptr;
  };

  explicit TModPlot(QWidget* parent = nullptr);
  ~TModPlot() override;

  /// Activation: lists the curves of `plot`, selects the last one and shows it. The plot
  /// must hold at least one curve.
  void FormActivate(plot::TPlotWInfo& plot);

  QComboBox* plotLineBox() const { return PlotLineBox; }
  const AxisControls& axis(std::size_t a) const { return axes_[a]; }
  PlotListCombo* lineBox() const { return LineBox; }
  PlotListCombo* symbolBox() const { return SymbolBox; }
  PlotListCombo* colorBox() const { return ColorBox; }
  QCheckBox* smoothingBox() const { return SmoothingBox; }
  QPushButton* okButton() const { return OKBtn; }
  QPushButton* deleteButton() const { return HelpBtn; }
  QPushButton* cancelButton() const { return CancelBtn; }
  ModPlotResult outcome() const { return outcome_; }
  /// The edit field of a refusable field.
  QLineEdit* fieldOf(plot::EditField field) const;

 public slots:
  void PlotLineBoxClick(int index);
  void XDigitsChange();
  void YDigitsChange();
  void OKBtnClick();
  void CancelBtnClick();
  void DeleteClick();
  /// Cancel, Escape and the close box: the curves are restored.
  void reject() override;

 private:
  AxisControls makeAxis(const QString& title);
  void scaleClicked(std::size_t a, bool log);
  /// The controls into the edit object's fields, and back.
  void gatherFields();
  void showFields();

  QComboBox* PlotLineBox = nullptr;
  std::array<AxisControls, 2> axes_;
  PlotListCombo* LineBox = nullptr;
  PlotListCombo* SymbolBox = nullptr;
  PlotListCombo* ColorBox = nullptr;
  QCheckBox* SmoothingBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* HelpBtn = nullptr;  // "Delete"
  QPushButton* CancelBtn = nullptr;
  std::unique_ptr<plot::ModPlotEdit> edit_;
  ModPlotResult outcome_ = ModPlotResult::Cancelled;
};

/// Shows "Modify Plot" modally on `plot` (at least one curve) and returns how it ended.
ModPlotResult ShowModPlot(QWidget* parent, plot::TPlotWInfo& plot);

}  // namespace pvo::gui
