// The frame's commands that change what is calculated - economics on and off, the system and
// array kinds - and Calculate itself, which runs the core's one Calculate sequence and shows
// its results.

#include <QMenu>

#include "core/model/errors.h"
#include "core/results/calculate.h"
#include "core/results/results_text.h"
#include "gui/app/msg_box.h"
#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui {

void TORVANOApp::EconomicsOn1Click() {
  runCommand([this] {
    if (inputForm(2) == nullptr) {
      WNo = 2;
      state_.WType[2] = 1;
      createInputForm(2);
    }
    inputForm(2)->BringToFront();
    updateChecks();
  });
}

void TORVANOApp::EconomicsOff1Click() {
  runCommand([this] {
    if (inputForm(2) != nullptr) {
      destroyInputForm(2);
      state_.WType[2] = 0;
    }
    updateChecks();
  });
}

void TORVANOApp::SystemKindClick(int kind) {
  runCommand([this, kind] {
    if (state_.WType[1] != kind) {
      destroyInputForm(1);
      state_.WType[1] = static_cast<std::int16_t>(kind);
      WNo = 1;
      createInputForm(1);
      if (kind == 1 || kind == 3) enableLoadMenu(true);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) form->BringToFront();
  });
}

void TORVANOApp::ArrayKindClick(int arrayKind) {
  runCommand([this, arrayKind] {
    if (state_.ArrayType != arrayKind) {
      destroyInputForm(1);
      state_.ArrayType = static_cast<std::int16_t>(arrayKind);
      WNo = 1;
      createInputForm(1);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) form->BringToFront();
  });
}

void TORVANOApp::Calculate1Click() {
  runCommand([this] {
    // The field being edited is forgotten, not committed.
    FocusedEdit = nullptr;
    TResults* results = resultsForm();
    TEconOutU* econ = econForm();
    // Nothing of an earlier calculation stays on screen, whether or not this one succeeds.
    hideResults();
    const results::CalculateOutcome outcome = results::Calculate(state_);
    results->resultsChanged();
    results->BringToFront();
    if (outcome.economics) {
      econ->setYears(results::EconPeriodYears(state_));
      econ->resultsChanged();
      econ->BringToFront();
    } else {
      econ->Hide();
      if (!outcome.economicsRefusal.empty()) throw InputError(outcome.economicsRefusal);
    }
  });
}

void TORVANOApp::hideResults() {
  if (TResults* results = resultsForm()) results->Hide();
  if (TEconOutU* econ = econForm()) econ->Hide();
}

void TORVANOApp::enableLoadMenu(bool enabled) {
  Load1->menuAction()->setEnabled(enabled);
}

bool TORVANOApp::CommitCurrentField() {
  TMyEdit* edit = FocusedEdit.data();
  if (edit == nullptr) return true;
  TInputForm* form = edit->form();
  if (form->commitField(edit->ItemNo)) return true;
  form->BringToFront();
  return false;
}

}  // namespace pvo::gui
