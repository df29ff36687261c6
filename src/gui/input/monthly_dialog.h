#pragma once
// The monthly-values dialog: twelve monthly values (or the ten years of the depreciation
// schedule) for one numeric field of an input window. OK makes the field refer to its values
// ("Monthly" / "Schedule"), Constant turns it back into one number, Cancel changes nothing.
// The rules live in core/input/monthly_slots.h; the dialog shows them.

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "core/input/monthly_slots.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pvo::model {
struct ProgramState;
}

namespace pvo::gui {

class TMonthlyDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TMonthlyDlg(model::ProgramState& state, QWidget* parent = nullptr);
  ~TMonthlyDlg() override;

  /// How the dialog ended.
  enum class Outcome { Cancelled, Monthly, Constant };

  /// Edits `field`: activation, then the modal dialog. On OK or Constant the field (its text,
  /// IsMonthly and EXNo) and the store have changed. When no monthly slot is free the user is
  /// told so and the dialog does not open (Cancelled).
  Outcome run(input::MonthlyField& field);

  /// The field being edited; set by run() or by the caller before FormActivate.
  std::optional<input::MonthlyField> CurrentEdit;
  /// Caption: the label text of the field's row. Set whenever an input field gets the focus.
  QString SetCaption;
  /// Unit name of the field's row, shown beside the first box.
  QString SetUnits;
  /// Rows in use: 12 months or 10 schedule years.
  int N = 12;

  /// Activation (run() calls it): rows, caption, unit, slot reservation and box texts.
  /// Returns false when the dialog cannot open (no free slot; the message has been shown).
  bool FormActivate();

  QLineEdit* theEdit(int i) const { return edits_[static_cast<std::size_t>(i - 1)]; }
  QLabel* theLabel(int i) const { return labels_[static_cast<std::size_t>(i - 1)]; }
  QLabel* unitLabel() const { return unitLabel_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* constantButton() const { return constant_; }
  QPushButton* cancelButton() const { return cancel_; }
  Outcome outcome() const { return outcome_; }
  /// Whether the last OK or Constant changed the store (the results then no longer apply).
  bool storeChanged() const { return storeChanged_; }

 public slots:
  void OKBtnClick();
  void ConstantBtnClick();
  void CancelBtnClick();

 private:
  /// Beep (with the rule's message when the row's rule refused the box) and put the focus on
  /// box i with its text selected.
  void refuseBox(int i);

  model::ProgramState& state_;
  std::unique_ptr<input::MonthlyValuesEdit> edit_;
  std::array<QLineEdit*, 12> edits_{};
  std::array<QLabel*, 12> labels_{};
  QLabel* unitLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* constant_ = nullptr;
  QPushButton* cancel_ = nullptr;
  Outcome outcome_ = Outcome::Cancelled;
  bool storeChanged_ = false;
};

}  // namespace pvo::gui
