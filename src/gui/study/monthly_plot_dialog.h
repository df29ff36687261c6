#pragma once
// The monthly plot's dialog: calculated monthly results or the location's weather data, one or
// more quantities, the Y range, scale and number format. OK builds one curve per quantity
// (study::MakeMonthlyCurves) for the caller to plot. The dialog lives for the whole run, so its
// choices persist between uses.

#include <QDialog>
#include <vector>

#include "core/model/format.h"
#include "core/model/plot_records.h"
#include "core/study/monthly_plot.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pvo::model {
struct ProgramState;
}

namespace pvo::gui {

class TPlotMonthlyDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPlotMonthlyDlg(model::ProgramState& state, QWidget* parent = nullptr);

  /// Opening, then the modal dialog. Returns the curves of OK (empty after Cancel).
  std::vector<plot::PlotInfoRec> run();
  /// Opening: the list filled for the source of TN, the source radio set, the saved format
  /// forgotten.
  void FormActivate();

  /// Fills the list with the quantities of the current source, all deselected; then FillFields.
  void SetupYList();
  /// The range proposed for the selection (nothing changes while Ctrl is held down).
  void FillFields();

  // ---- dialog state ----
  int TN = 1;  // 1 calculated performance, 2 weather data
  long double MinV = 9.99e20L;
  long double MaxV = -9.99e20L;
  model::DecForm Form{model::DecStyle::FixedDecimal, 0};
  int HoldLastStyle = -1;
  int HoldLastDigits = -111;
  bool doOverlay = false;

  // ---- controls ----
  QRadioButton *CalcRB = nullptr, *WeatherRB = nullptr;
  QGroupBox* YAxisGroup = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLineEdit *MinXV = nullptr, *MaxXV = nullptr, *IntervalVX = nullptr;
  QLabel* IntervalX = nullptr;
  QComboBox *XStyle = nullptr, *XDigits = nullptr;
  QRadioButton *LinearX = nullptr, *LogX = nullptr;
  QCheckBox *GridLinesCB = nullptr, *SmoothingBox = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

  /// Beeps sounded since the dialog was created (a refused field beeps).
  int beepCount() const { return beeps_; }
  /// The curves of the last accepted OK.
  const std::vector<plot::PlotInfoRec>& curves() const { return curves_; }

 public slots:
  void OKBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  study::MonthlySource source() const;
  std::vector<int> selectedVariables() const;
  /// MinV and MaxV shown in "Minimum" and "Maximum" with `form`.
  void showRange(const model::DecForm& form);
  model::DecForm chosenForm() const;
  void formatChanged();
  void scaleChanged();
  void refuseField(QLineEdit* field, const std::string& message);

  model::ProgramState& state_;
  std::vector<plot::PlotInfoRec> curves_;
  Qt::KeyboardModifiers clickModifiers_;
  int beeps_ = 0;
};

}  // namespace pvo::gui
