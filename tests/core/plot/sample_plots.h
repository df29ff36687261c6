#pragma once
// Plots as the plot window makes them, for tests that save and read plots: a parametric plot
// with two curves (the second on its own right-hand axis, a logarithmic X axis) and its five
// texts, and a monthly plot with one curve on a logarithmic Y axis and its two titles.

#include <string>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::testdata {

inline plot::PlotTextRec sampleText(const std::string& text, int left, int top,
                                    plot::OrientationType orientation, int legendPlotNo, int size) {
  plot::PlotTextRec t;
  t.theText = text;
  t.theRect = {left, top, 999, 999};
  t.myCopyRect = t.theRect;
  t.LegendPlotNo = static_cast<std::int16_t>(legendPlotNo);
  t.SizeNo = static_cast<std::int16_t>(size);
  t.FontNo = 1;
  t.StyleNo = legendPlotNo == 0 ? 1 : 0;
  t.Opaque = true;
  t.Orientation = orientation;
  return t;
}

/// The window information MakeNewPlot gives a new plot.
inline plot::TPlotWInfo samplePlotWindow(const std::string& title, int plotType) {
  plot::TPlotWInfo p;
  p.Title = title;
  p.PlotType = plotType;
  p.H0 = 100;
  p.HMax = 600;
  p.VMax = 50;
  p.V0 = 400;
  p.PlotClipRect = {100, 50, 600, 400};
  p.ReSizeRect = {590, 390, 610, 410};
  p.PlotMinMax = {40, 20, 690, 460};
  p.AxisFontNo = {1, 1, 1, 1};
  p.AxisSizeNo = {12, 12, 12, 12};
  p.TickWidth = 1;
  p.MajorTickSize = 4;
  p.MinorTickSize = 3;
  p.GridLineColorNo = 9;
  p.SelectedTextNo = -1;
  p.AxisHF = {false, true, true, false};  // fonts still held from the last drawing
  return p;
}

inline std::vector<plot::TPlotWInfo> twoSamplePlots() {
  using plot::kX;
  using plot::kY;
  using plot::OrientationType;
  std::vector<plot::TPlotWInfo> plots;

  // Parametric study: array area against annual energy and solar fraction.
  plot::TPlotWInfo study = samplePlotWindow("Plot 1", 2);
  for (int c = 1; c <= 2; ++c) {
    plot::PlotInfoRec curve;
    curve.XYData[kX] = {1, 3.1622776601683795, 10, 31.622776601683793, 100};
    for (double x : curve.XYData[kX]) curve.XYData[kY].push_back(c == 1 ? 1234.5 * x : 0.1 * c * x);
    curve.XYDataSize = (5 + 1) * 8;
    curve.PlotType = plot::PlotTypeInd::Lines;
    curve.DoSpline = c == 1;
    curve.DoYScale = true;
    curve.LogLinear = {true, false};
    curve.GridLines = {c == 1, false};
    curve.MinV = {1, c == 1 ? 0.0 : -0.25};
    curve.MaxV = {100, c == 1 ? 123450.0 : 20.0};
    curve.FirstRun = 1;
    curve.LastRun = 5;
    curve.AxisVar = {0, static_cast<std::int16_t>(c + 2)};
    curve.MajorTicks = {4, 5};
    curve.AxisName = {"Array area m^2", c == 1 ? "Annual energy kWh" : "Solar fraction"};
    curve.PlotNo = static_cast<std::int16_t>(c);
    curve.Form = {model::DecForm{model::DecStyle::FixedDecimal, 1},
                  model::DecForm{model::DecStyle::FloatDecimal, 2}};
    curve.LineNo = 1;
    curve.SymbolNo = static_cast<std::int16_t>(c - 1);
    curve.ColorNo = static_cast<std::int16_t>(c == 1 ? 0 : 4);
    study.Curves.push_back(curve);
  }
  study.PlotText = {
      sampleText("Array area m^2", 350, 437, OrientationType::Horiz, 0, 16),
      sampleText("Annual energy kWh", 50, 225, OrientationType::Vert, 0, 16),
      sampleText("Solar fraction", 660, 225, OrientationType::Vert, 0, 16),
      sampleText("Annual energy kWh", 125, 30, OrientationType::Horiz, 1, 14),
      sampleText("Solar fraction", 260, 30, OrientationType::Horiz, 2, 14),
  };
  study.PlotText[3].theRect = {125, 30, 235, 46};
  study.PlotText[4].HF = true;
  plots.push_back(study);

  // Monthly plot: horizontal radiation on a logarithmic axis.
  plot::TPlotWInfo monthly = samplePlotWindow("Plot 2", 1);
  plot::PlotInfoRec curve;
  for (int m = 1; m <= 12; ++m) {
    curve.XYData[kX].push_back(m);
    curve.XYData[kY].push_back(1000.0 + 375.25 * m);
  }
  curve.XYDataSize = 96;
  curve.LogLinear = {false, true};
  curve.GridLines = {true, true};
  curve.MinV = {1, 100};
  curve.MaxV = {12, 10000};
  curve.MajorTicks = {11, 2};
  curve.AxisName = {"Month", "Radiation kJ/m^2"};
  curve.PlotNo = 1;
  curve.Form = {model::DecForm{model::DecStyle::FixedDecimal, 0},
                model::DecForm{model::DecStyle::FloatDecimal, 0}};
  curve.LineNo = 1;
  curve.SymbolNo = 1;
  curve.ColorNo = 1;
  monthly.Curves.push_back(curve);
  monthly.PlotText = {
      sampleText("Month", 350, 437, OrientationType::Horiz, 0, 16),
      sampleText("Radiation kJ/m^2", 50, 225, OrientationType::Vert, 0, 16),
  };
  plots.push_back(monthly);
  return plots;
}

}  // namespace pvo::testdata
