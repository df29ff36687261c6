#pragma once
// The Run/Plot menu's plot commands: Parametric Plot (the study dialog, then the study's curve
// as a new plot), Monthly Plot (the monthly-plot dialog, then its curves as a new plot) and
// Optimize... (the optimiser's dialog, then one plot per varied row through the optimum and the
// results dialog whose Apply stores the best values). The dialogs are created once, with the
// frame, and reused.

#include <QObject>

class QAction;

namespace pvo::gui {

class TORVANOApp;
class TParametricDlg;
class TPlotMonthlyDlg;
class TOptimizeDlg;

class StudyCommands : public QObject {
  Q_OBJECT

 public:
  /// Creates the dialogs and connects them to `app` (which owns this object).
  explicit StudyCommands(TORVANOApp& app);

  TParametricDlg* parametricDialog() const { return parametric_; }
  TPlotMonthlyDlg* monthlyPlotDialog() const { return monthly_; }
  TOptimizeDlg* optimizeDialog() const { return optimize_; }
  /// Run/Plot > Parametric Plot.
  void ParametricPlot1Click();
  /// Run/Plot > Monthly Plot.
  void MonthlyPlot1Click();
  /// Run/Plot > Optimize...
  void Optimize1Click();

 private:
  TORVANOApp& app_;
  TParametricDlg* parametric_ = nullptr;
  TPlotMonthlyDlg* monthly_ = nullptr;
  TOptimizeDlg* optimize_ = nullptr;
};

/// Creates the study commands for `app` (once, right after the frame is created).
StudyCommands* connectStudyCommands(TORVANOApp& app);

}  // namespace pvo::gui
