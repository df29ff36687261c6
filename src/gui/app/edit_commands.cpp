// The frame's Edit, Preferences (units) and Windows commands. Copy and Copy Window ask the
// active child window through its own operations; the unit commands convert the stored values.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/input/window_setup.h"
#include "gui/app/orvano_app.h"
#include "gui/help/help_system.h"
#include "gui/input/input_form.h"
#include "gui/plot/plot_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/widgets/gform.h"

namespace pvo::gui {

// Null when no child window is active, or when the active one is not a TGForm.
TGForm* TORVANOApp::activeChild() const {
  return qobject_cast<TGForm*>(mdi_->currentSubWindow());
}

void TORVANOApp::Cut1Click() {
  if (FocusedEdit != nullptr && editRules().cut) FocusedEdit->cut();
}

// The active child's own selection is copied first; the focused field's text is copied only when
// there is no child or it copies nothing.
void TORVANOApp::Copy1Click() {
  if (!editRules().copy) return;
  TGForm* active = activeChild();
  if (active != nullptr && active->CopySelection()) return;
  if (FocusedEdit != nullptr) FocusedEdit->copy();
}

void TORVANOApp::Paste1Click() {
  if (FocusedEdit != nullptr && editRules().paste) FocusedEdit->paste();
}

void TORVANOApp::CopyWindow1Click() {
  if (!editRules().copyWindow) return;
  if (TGForm* active = activeChild()) active->CopyWindow();
}

// Choosing the units already in use does nothing. Otherwise the row tables of the input windows
// that exist are converted together with the state, the forms are redrawn from their converted
// rows, and the results are hidden.
void TORVANOApp::switchUnits(model::UnitSystemType units) {
  runCommand([this, units] {
    if (state_.Units == units) return;
    // The conversion works on stored values: a number still being typed is stored first, so
    // that the switch does not drop it.
    if (!CommitCurrentField()) return;
    std::vector<input::InputWindow*> windows;
    // Window 2, the economics window, exists only while economics is on, so each window is checked
    // for null.
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) windows.push_back(&form->rows());
    }
    input::SwitchUnits(state_, units, windows);
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) form->refreshFromRows();
    }
    hideResults();
    updateChecks();
  });
}

void TORVANOApp::SIUnits1Click() {
  switchUnits(model::UnitSystemType::SI);
}

void TORVANOApp::EnglishUnits1Click() {
  switchUnits(model::UnitSystemType::Eng);
}

void TORVANOApp::SystemParameters1Click() {
  if (TInputForm* form = inputForm(1)) form->BringToFront();
}

void TORVANOApp::EconomicsParameters1Click() {
  if (TInputForm* form = inputForm(2)) form->BringToFront();
}

void TORVANOApp::SystemPerformance1Click() {
  if (TResults* results = resultsForm()) results->BringToFront();
}

void TORVANOApp::EconomicsPerformance1Click() {
  if (TEconOutU* econ = econForm()) econ->BringToFront();
}

void TORVANOApp::Plots1Click() {
  TPlotForm* plots = plotForm();
  // The Plots window is brought forward only when it holds at least one plot.
  if (plots != nullptr && plots->hasPlots()) plots->BringToFront();
}

// Tile and Cascade arrange every child window in the MDI area.
void TORVANOApp::Tile1Click() {
  mdi_->tileSubWindows();
}

void TORVANOApp::Cascade1Click() {
  mdi_->cascadeSubWindows();
}

void TORVANOApp::About1Click() {
  ShowAboutBox();
}

void TORVANOApp::HelpIndex1Click() {
  Help->showIndex();
}

void TORVANOApp::Manual1Click() {
  Help->openManual();
}

void TORVANOApp::OrvanoWebSite1Click() {
  Help->openWebSite();
}

}  // namespace pvo::gui
