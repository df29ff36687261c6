#pragma once
// The parametric study's dialog: one parameter of the system input window, its low and high
// values and the annual result to plot against it. OK runs the study in the core
// (study::RunStudy) and keeps the curve for the caller; the parameter keeps its value.
//
// A row shows the range proposed around the design's value (study::ProposedStudyRange, the
// optimiser's rule) until a study has run over it; from then on the range last run, for the
// same design, as long as the program runs (reopening the file keeps it).

#include <QDialog>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/model/plot_records.h"
#include "core/study/parametric_study.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pvo::model {
struct ProgramState;
}
namespace pvo::input {
struct InputWindow;
}

namespace pvo::gui {

class TParametricDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TParametricDlg(model::ProgramState& state, QWidget* parent = nullptr);

  /// Activation on `window` (the system input window's rows, whose low and high values the
  /// dialog shows and keeps) of the design `design` (its file: the ranges remembered are the
  /// design's), then the modal dialog. Returns the curve when OK ran the study.
  std::optional<plot::PlotInfoRec> run(input::InputWindow& window, const QString& design = {});

  /// Activation: the list rebuilt from the window's rows 2..last, the edits cleared, the first
  /// item selected and its stored low and high values shown.
  void FormActivate(input::InputWindow& window);

  QListWidget* ListBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;  // "Low value:"
  QLineEdit* Edit2 = nullptr;  // "High value:"
  QGroupBox* AnnualGroup = nullptr;
  QRadioButton *SFCB = nullptr, *EffCB = nullptr, *SellCB = nullptr, *BuyCB = nullptr,
               *LCFCB = nullptr;
  QCheckBox *SymbolsCB = nullptr, *GridLinesCB = nullptr, *SplineCB = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

  /// The row of the selected list item (0 when none).
  int selectedRow() const;
  /// Beeps sounded since the dialog was created (a refused value beeps).
  int beepCount() const { return beeps_; }
  /// The message of a study the calculation refused (shown in a message box), else "".
  const std::string& lastRefusal() const { return refusal_; }

 public slots:
  void ListBox1Click();
  void OKBtnClick();

 private:
  /// Reads the number in `edit` for `row`: a beep when it is no number, the rule's message
  /// when the row's rule refuses it; either way the edit is focused with its text selected.
  std::optional<double> readValue(QLineEdit* edit, const input::InputRow& row);
  void refuse(QLineEdit* edit);
  void beep();
  study::StudyResult chosenResult() const;

  /// The key of `row`'s remembered range: the design, the parameter, the unit system.
  std::pair<QString, int> memoryKey(const input::InputRow& row) const;

  /// The last range run over each row, as the edits showed it.
  std::map<std::pair<QString, int>, std::pair<QString, QString>> memory_;
  QString design_;

  model::ProgramState& state_;
  input::InputWindow* window_ = nullptr;
  std::optional<plot::PlotInfoRec> curve_;
  std::string refusal_;
  int beeps_ = 0;
};

}  // namespace pvo::gui
