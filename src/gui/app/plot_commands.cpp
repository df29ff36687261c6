// The frame's plot commands: new plots from the study and the monthly plot.
#include <utility>

#include "core/plot/new_plot.h"
#include "gui/app/orvano_app.h"

namespace pvo::gui {

// Provisional until the plot window exists: the plot joins the program state (so it is saved
// with the file); legend widths are estimated at 7 px per character.
void TORVANOApp::AddPlot(int plotType, std::vector<plot::PlotInfoRec> curves) {
  plot::MakeNewPlot(state_.PlotList, plotType, std::move(curves),
                    [](const std::string& text) { return static_cast<int>(text.size()) * 7; });
  state_.Modified = true;
}

}  // namespace pvo::gui
