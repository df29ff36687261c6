#pragma once
// "System Performance Results": the monthly summary and the hourly values of each month's
// average day, one tab each.

#include "gui/results/results_window.h"

namespace pvo::gui {

class TResults : public ResultsWindow {
  Q_OBJECT

 public:
  explicit TResults(const model::ProgramState& state, QWidget* parent = nullptr);

 protected:
  std::string copyText(const results::GridSelection& selection) const override;
  void applyTab(int tab) override;

 private:
  CellLook cellLook(int row, int col) const;
  int rows_ = 14;
};

}  // namespace pvo::gui
