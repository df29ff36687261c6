#pragma once
// Plots for the dialog tests, made as the plot window makes them, and small helpers that
// drive the dialogs' controls.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <string>
#include <vector>

#include "core/model/plot_records.h"
#include "core/plot/new_plot.h"

namespace pvo::gui::testing {

/// A curve of monthly energy: X months 1..12 in 11 intervals ("F", 0 digits), Y 0..ymax in
/// five intervals ("F", 1 digit), a solid line with symbol and colour `style`.
inline plot::PlotInfoRec monthlyCurve(const std::string& yTitle, double yMax, int style) {
  plot::PlotInfoRec c;
  c.XYData[plot::kX] = {1, 2, 3};
  c.XYData[plot::kY] = {100, 200, 300};
  c.MinV = {1, 0};
  c.MaxV = {12, yMax};
  c.MajorTicks = {11, 5};
  c.Form = {model::DecForm{model::DecStyle::FixedDecimal, 0},
            model::DecForm{model::DecStyle::FixedDecimal, 1}};
  c.AxisName = {"Month", yTitle};
  c.LineNo = 1;
  c.SymbolNo = static_cast<std::int16_t>(style);
  c.ColorNo = static_cast<std::int16_t>(style);
  return c;
}

/// A plot of `curves` monthly curves (1..3) with its default texts.
inline plot::TPlotWInfo monthlyPlot(int curves) {
  std::vector<plot::PlotInfoRec> list;
  const char* titles[] = {"Solar kWh", "Load kWh", "Sold kWh"};
  for (int k = 0; k < curves; ++k) {
    // Numbered as the program numbers the curves it hands to a new plot (its legend follows).
    list.push_back(monthlyCurve(titles[k], 1000.0 * (k + 1), k + 1));
    list.back().PlotNo = static_cast<std::int16_t>(k + 1);
  }
  std::vector<plot::TPlotWInfo> plots;
  plot::MakeNewPlot(plots, plot::kMonthlyPlot, std::move(list),
                    [](const std::string& text) { return static_cast<int>(7 * text.size()); });
  return plots.front();
}

/// Chooses item `index` of `box` as the user does (the list's activation follows).
inline void choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
  QApplication::processEvents();
}

/// Runs `action` on the modal dialog once a dialog's modal loop runs.
template <typename Action>
void onModalDialog(Action action) {
  QTimer::singleShot(0, qApp, [action] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) action(dialog);
  });
}

}  // namespace pvo::gui::testing
