#pragma once
// The optimiser's dialogs. TOptimizeDlg: the rows of the system input window to vary (one to
// three, ticked), their ranges (the rows' study ranges as defaults), the annual result and the
// direction; OK runs the search in the core (study::RunOptimizer) on a worker thread, with a
// progress window whose Cancel stops it. TOptimizeResultsDlg: the best values, the result
// there and at the stored values, and "Apply", which stores the best values as an edit.

#include <QDialog>
#include <map>
#include <optional>
#include <string>

#include "core/study/optimizer.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pvo::model {
struct ProgramState;
}
namespace pvo::input {
struct InputWindow;
}

namespace pvo::gui {

/// What a finished search hands to the caller.
struct OptimizeRun {
  study::OptimizeRequest request;
  study::OptimizeOutcome outcome;
};

class TOptimizeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOptimizeDlg(model::ProgramState& state, QWidget* parent = nullptr);

  /// Fills the table from `window` (rows 2..last), then the modal dialog. A row shows what it
  /// showed when the dialog last closed in this session (ticked or not, its low and high texts,
  /// in the same unit system), else unticked with the range the optimiser proposes around the
  /// row's value. Returns the search when OK ran one to its end.
  std::optional<OptimizeRun> run(input::InputWindow& window);
  void FormActivate(input::InputWindow& window);

  /// Column 0: the row's label with a tick box; 1: low value; 2: high value. The row number is
  /// the item's Qt::UserRole data.
  QTableWidget* RowsGrid = nullptr;
  QComboBox* ResultBox = nullptr;
  QRadioButton *MaximizeRB = nullptr, *MinimizeRB = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

  /// Table line of system row r (-1 when not listed).
  int lineOfRow(int r) const;
  int beepCount() const { return beeps_; }

  /// Threads of the searches this dialog starts (0: one per hardware thread).
  void setThreads(int threads) { threads_ = threads; }

 public slots:
  void OKBtnClick();

 private:
  /// The number in cell (line, column): a beep and the cell selected when it is no number.
  std::optional<double> readCell(int line, int column);
  void beep();
  /// Runs the search on a worker thread while the event loop turns; false when cancelled.
  bool search(const study::OptimizeRequest& request);
  /// Keeps what each line shows for the next time the dialog opens.
  void remember();

  /// What a line showed when the dialog closed.
  struct LineMemory {
    bool ticked = false;
    QString low, high;
  };
  /// By parameter id and unit system (ParamId * 2, + 1 in SI units).
  std::map<int, LineMemory> memory_;

  model::ProgramState& state_;
  input::InputWindow* window_ = nullptr;
  std::optional<OptimizeRun> run_;
  int beeps_ = 0;
  int threads_ = 0;
};

class TOptimizeResultsDlg : public QDialog {
  Q_OBJECT

 public:
  TOptimizeResultsDlg(const input::InputWindow& window, const OptimizeRun& run,
                      QWidget* parent = nullptr);

  QLabel* Summary = nullptr;
  QPushButton *ApplyBtn = nullptr, *CloseBtn = nullptr;

  /// The text the dialog shows.
  static QString summaryText(const input::InputWindow& window, const OptimizeRun& run);
};

}  // namespace pvo::gui
