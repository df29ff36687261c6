// The frame's commands that change what is calculated - economics on and off, the system and
// array kinds - and Calculate itself, which runs the core's one Calculate sequence and shows
// its results.

#include <QMenu>

#include "core/input/row_rules.h"
#include "core/model/errors.h"
#include "core/results/calculate.h"
#include "core/results/results_text.h"
#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/widgets/msg_box.h"

namespace pvo::gui {

void TORVANOApp::EconomicsOn1Click() {
  runCommand([this] {
    // A number still being typed is stored before the windows change (or the change waits
    // while the number is refused), as for the unit commands.
    if (!CommitCurrentField()) return;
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
    if (!CommitCurrentField()) return;
    if (inputForm(2) != nullptr) {
      destroyInputForm(2);
      state_.WType[2] = 0;
    }
    updateChecks();
  });
}

void TORVANOApp::SystemKindClick(int kind) {
  runCommand([this, kind] {
    if (!CommitCurrentField()) return;
    if (state_.WType[1] != kind) {
      destroyInputForm(1);
      state_.WType[1] = static_cast<std::int16_t>(kind);
      WNo = 1;
      createInputForm(1);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) form->BringToFront();
  });
}

void TORVANOApp::ArrayKindClick(int arrayKind) {
  runCommand([this, arrayKind] {
    if (!CommitCurrentField()) return;
    const int previous = state_.ArrayType;
    if (state_.ArrayType != arrayKind) {
      destroyInputForm(1);
      state_.ArrayType = static_cast<std::int16_t>(arrayKind);
      WNo = 1;
      createInputForm(1);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) {
      form->BringToFront();
      // The array kinds share their stored items: say which values now mean something else.
      if (previous != arrayKind) form->ArrayKindChanged(previous);
    }
  });
}

void TORVANOApp::Calculate1Click() {
  runCommand([this] {
    TResults* results = resultsForm();
    TEconOutU* econ = econForm();
    // Nothing of an earlier calculation stays on screen, whether or not this one succeeds.
    state_.ResultsValid = false;
    hideResults();
    // The number being typed is part of the design: it is stored first, so that every result
    // comes from the same inputs; a refused number is reported and nothing is calculated.
    if (!CommitCurrentField()) return;
    // Array rows that hold a value their row refuses (after a switch of array kind, or from a
    // file) are listed; nothing is calculated until they are mended.
    const std::vector<input::RefusedRow> refused = input::RefusedRows(state_, 1);
    if (!refused.empty()) {
      MsgBox(QString::fromStdString(input::RefusedRowsMessage(refused)), 4, true);
      if (TInputForm* form = inputForm(1)) {
        form->BringToFront();
        const int row = refused.front().row;
        if (row >= 1 && row <= form->rowCount()) {
          if (TMyEdit* edit = form->widgets(row).EditCtl) {
            edit->setFocus();
            edit->selectAll();
          }
        }
      }
      return;
    }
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
  emit resultsHidden();
}

void TORVANOApp::RecalculateDesign(bool showResults, bool showEcon) {
  TResults* results = resultsForm();
  TEconOutU* econ = econForm();
  const results::CalculateOutcome outcome = results::Calculate(state_);
  results->resultsChanged();
  if (showResults) results->Show();
  if (outcome.economics) {
    econ->setYears(results::EconPeriodYears(state_));
    econ->resultsChanged();
    if (showEcon) econ->Show();
  } else {
    econ->Hide();
  }
}

void TORVANOApp::invalidateResults() {
  state_.ResultsValid = false;
  hideResults();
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
