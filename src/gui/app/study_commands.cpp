#include "gui/app/study_commands.h"

#include <optional>
#include <utility>
#include <vector>

#include <QMenu>

#include "core/model/errors.h"
#include "core/plot/new_plot.h"
#include "core/study/optimizer.h"
#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/study/monthly_plot_dialog.h"
#include "gui/study/optimize_dialog.h"
#include "gui/study/parametric_dialog.h"
#include "gui/widgets/msg_box.h"

namespace pvo::gui {

StudyCommands::StudyCommands(TORVANOApp& app) : QObject(&app), app_(app) {
  parametric_ = new TParametricDlg(app_.state(), &app_);
  monthly_ = new TPlotMonthlyDlg(app_.state(), &app_);
  app_.connectCommand(app_.ParametricPlot1, [this] { ParametricPlot1Click(); });
  app_.connectCommand(app_.MonthlyPlot1, [this] { MonthlyPlot1Click(); });
  optimize_ = new TOptimizeDlg(app_.state(), &app_);
  app_.connectCommand(app_.Optimize1, [this] { Optimize1Click(); });
}

void StudyCommands::ParametricPlot1Click() {
  // The number being typed belongs to the design the study varies; a refused one has been
  // reported and nothing is calculated.
  if (!app_.CommitCurrentField()) return;
  TInputForm* form = app_.inputForm(1);
  if (form == nullptr) return;
  model::ProgramState& state = app_.state();
  const bool wasValid = state.ResultsValid;
  const bool showedResults = wasValid && app_.resultsForm()->isVisible();
  const bool showedEcon = wasValid && app_.econForm()->isVisible();
  std::optional<plot::PlotInfoRec> curve = parametric_->run(form->rows(), app_.FileName);
  // Once a point has been calculated the result tables hold the study's last point, not the
  // design in the store. The study put the design back as it was: calculating it again makes
  // the results the design's again, shown as they were (Cancel calculated nothing and changes
  // nothing).
  if (curve || !parametric_->lastRefusal().empty()) {
    if (wasValid) {
      app_.runCommand([&] { app_.RecalculateDesign(showedResults, showedEcon); });
    } else {
      app_.invalidateResults();
    }
  }
  if (curve) app_.AddPlot(plot::kParametricPlot, {std::move(*curve)});
}

void StudyCommands::MonthlyPlot1Click() {
  std::vector<plot::PlotInfoRec> curves = monthly_->run();
  if (curves.empty()) return;
  app_.WNo = 0;
  app_.AddPlot(plot::kMonthlyPlot, std::move(curves));
}

void StudyCommands::Optimize1Click() {
  if (!app_.CommitCurrentField()) return;
  TInputForm* form = app_.inputForm(1);
  if (form == nullptr) return;
  // The search runs on copies of the state: the stored values and the results stay as they
  // are until Apply stores the best values.
  std::optional<OptimizeRun> run = optimize_->run(form->rows());
  if (!run) return;
  std::vector<study::OptimizeCurve> curves;
  try {
    curves = study::OptimumCurves(app_.state(), form->rows(), run->request, run->outcome);
  } catch (const InputError& e) {
    // A point of a curve the calculation refuses: the optimum stands, without its plots.
    MsgBox(QString::fromStdString(e.what()), 0, true);
  }
  for (study::OptimizeCurve& c : curves) {
    app_.AddPlot(plot::kParametricPlot, {std::move(c.curve), std::move(c.best)});
  }
  TOptimizeResultsDlg results(form->rows(), *run, &app_);
  if (results.exec() != QDialog::Accepted) return;
  study::ApplyOptimum(app_.state(), form->rows(), run->outcome);
  form->reloadRows();
  app_.hideResults();
}

StudyCommands* connectStudyCommands(TORVANOApp& app) {
  return new StudyCommands(app);
}

}  // namespace pvo::gui
