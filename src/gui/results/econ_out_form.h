#pragma once
// "Economic Results": the summary of first-year values and life-cycle costs, and the yearly
// cash flow.

#include "gui/results/results_window.h"

namespace pvo::gui {

class TEconOutU : public ResultsWindow {
  Q_OBJECT

 public:
  explicit TEconOutU(const model::ProgramState& state, QWidget* parent = nullptr);

  /// The period N [years] of the last economic calculation; the Cash Flow tab shows years
  /// 0..N and the totals.
  void setYears(int years);
  int years() const { return years_; }

 protected:
  std::string copyText(const results::GridSelection& selection) const override;
  void applyTab(int tab) override;
  void tabSelected(int tab) override;

 private:
  CellLook cellLook(int row, int col) const;
  int years_ = 0;
  int rows_ = results::kEconSummaryRows;
  int cols_ = 2;
};

}  // namespace pvo::gui
