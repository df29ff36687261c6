#include "gui/study/study_commands.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/plot/new_plot.h"
#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/study/monthly_plot_dialog.h"
#include "gui/study/parametric_dialog.h"

namespace pvo::gui {

StudyCommands::StudyCommands(TORVANOApp& app) : QObject(&app), app_(app) {
  parametric_ = new TParametricDlg(app_.state(), &app_);
  monthly_ = new TPlotMonthlyDlg(app_.state(), &app_);
  app_.connectCommand(app_.ParametricPlot1, [this] { ParametricPlot1Click(); });
  app_.connectCommand(app_.MonthlyPlot1, [this] { MonthlyPlot1Click(); });
}

void StudyCommands::ParametricPlot1Click() {
  // The number being typed belongs to the design the study varies; a refused one has been
  // reported and nothing is calculated.
  if (!app_.CommitCurrentField()) return;
  TInputForm* form = app_.inputForm(1);
  if (form == nullptr) return;
  // The results windows stay hidden: the study's calculations overwrite the results.
  app_.hideResults();
  std::optional<plot::PlotInfoRec> curve = parametric_->run(form->rows());
  // Once a point has been calculated the result tables hold the study's last point, not the
  // design in the store: they are no longer the design's results.
  if (curve || !parametric_->lastRefusal().empty()) app_.state().ResultsValid = false;
  if (curve) app_.AddPlot(plot::kParametricPlot, {std::move(*curve)});
}

void StudyCommands::MonthlyPlot1Click() {
  std::vector<plot::PlotInfoRec> curves = monthly_->run();
  if (curves.empty()) return;
  app_.WNo = 0;
  app_.AddPlot(plot::kMonthlyPlot, std::move(curves));
}

StudyCommands* connectStudyCommands(TORVANOApp& app) {
  return new StudyCommands(app);
}

}  // namespace pvo::gui
