#pragma once
// Common frame of the two results windows: a row of tabs above a results grid, copying the
// selection or the whole tab to the clipboard, and a size limited to the grid's content.

#include <QString>
#include <string>

#include "core/results/results_text.h"
#include "gui/results/results_grid.h"
#include "gui/widgets/gform.h"

class QTabBar;

namespace pvo::model {
struct ProgramState;
}

namespace pvo::gui {

class ResultsWindow : public TGForm {
  Q_OBJECT

 public:
  ResultsWindow(int windowNumber, const model::ProgramState& state, QWidget* parent = nullptr);

  /// Index of the current tab.
  int currentTab() const;
  void setCurrentTab(int tab);

  ResultsGrid* grid() const { return grid_; }
  QTabBar* tabBar() const { return tabs_; }

  /// Copies the grid's current selection of the current tab to the clipboard as text.
  void CopytoClip();
  /// Edit > Copy: the grid's selection.
  bool CopySelection() override {
    CopytoClip();
    return true;
  }
  /// Copies every cell of the current tab; the grid's selection stays as it was.
  void CopyWindow() override;

  /// The results changed (a calculation ran): the grid reads its texts again.
  void resultsChanged();

 protected:
  /// Builds the grid (call once from the derived constructor, after the tabs are known).
  void buildContent(const QStringList& tabNames, GridSource source);
  /// The copied text of a selection of the current tab (may throw std::bad_alloc).
  virtual std::string copyText(const results::GridSelection& selection) const = 0;
  /// Set the grid's rows, columns and sizes for tab `tab` (after a tab change or a
  /// calculation).
  virtual void applyTab(int tab) = 0;
  /// The user selected tab `tab` (after applyTab).
  virtual void tabSelected(int /*tab*/) {}

  /// Recomputes the size limit from the grid's content; `limitWidth` limits the width too.
  void updateSizeLimit(bool limitWidth);

  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

  const model::ProgramState& state_;

 private:
  /// Puts the text of `cells` of the current tab on the clipboard.
  void copyCells(const results::GridSelection& cells);

  QTabBar* tabs_ = nullptr;
  ResultsGrid* grid_ = nullptr;
  QSize limit_;
};

}  // namespace pvo::gui
