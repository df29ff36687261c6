// The frame's plot commands: new plots from the study and the monthly plot.
#include <utility>

#include "gui/app/orvano_app.h"
#include "gui/plot/plot_form.h"

namespace pvo::gui {

void TORVANOApp::AddPlot(int plotType, std::vector<plot::PlotInfoRec> curves) {
  TPlotForm* plots = plotForm();
  plots->MakeNewPlot(plotType, std::move(curves));
  // The plot joins the program state, which is saved with the file.
  state_.Modified = true;
  plots->BringToFront();
}

}  // namespace pvo::gui
