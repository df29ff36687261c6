#pragma once
// The printouts: each draws one item of a print run through the page frame, with the texts its
// window shows (input windows, the two results windows, the plots).

#include <optional>
#include <vector>

#include "core/input/input_rows.h"
#include "core/model/plot_records.h"
#include "core/model/state.h"
#include "core/plot/canvas.h"
#include "core/plot/draw_plot.h"
#include "core/print/print_frame.h"
#include "core/print/print_run.h"

namespace pvo::print {

/// Width of an input window's value field on screen [design px at 96 px per inch].
inline constexpr int kInputFieldWidth = 100;
/// The client area a plot is printed from [screen px]: the plot window's own size, whatever
/// the size of the window on screen (its Points table or the user's resizing change nothing),
/// so that a plot prints the same size from the program and from the command line.
inline constexpr int kPlotClientWidth = plot::kPlotWindowWidth;
inline constexpr int kPlotClientHeight = plot::kPlotWindowHeight;

/// An input window: its caption in bold, then one line per shown row (numeric and location
/// rows when enabled): the label, the value in a box at 53 average characters, the unit with
/// the text after "^" raised as a superscript; monthly values (or the schedule) on the lines
/// below.
void PrintInputWindow(PrintFrame& frame, const model::ProgramState& state,
                      const input::InputWindow& window);

/// Tab `tab` of the system performance results (0 the months, 1..12 the hours of a month):
/// two bold heading lines, then one line per row.
void PrintPerfResults(PrintFrame& frame, const model::ProgramState& state, int tab);

/// Tab `tab` of the economic results (0 the summary, 1 the cash flow of `years` years).
void PrintEconResults(PrintFrame& frame, const model::ProgramState& state, int tab, int years);

/// The current location's weather data: the title with the name and latitude in bold, the
/// headings and units of the four columns, a rule, and one line per month with the texts of
/// the weather-data grid, in the current unit system.
void PrintWeatherData(PrintFrame& frame, const model::ProgramState& state);

/// The factor from screen pixels to printer pixels of a plot shown in a client area of
/// `clientWidth` x `clientHeight` pixels.
double PrinterPlotScale(int pageWidth, int pageHeight, bool landscape, int clientWidth,
                        int clientHeight);

/// A plot below the current line, centred on the page, at the printer's scale. The page
/// placement needs the plot's extent and its texts' boxes as a screen drawing leaves them, and
/// a plot made by the command-line tool or read from a file may never have been shown: a copy
/// of the plot is therefore drawn first on `screen`, a canvas that measures texts as the plot
/// window does (a plot shown on screen comes out of that drawing as it was shown), and that
/// copy is printed. The plot
/// itself is not changed. The client area is kPlotClientWidth x kPlotClientHeight.
void PrintPlot(PrintFrame& frame, const plot::TPlotWInfo& plot, plot::Canvas& screen);

/// The printouts of the program's state: the input windows given (nullopt: the window is not
/// printed), the results windows' tables, and the plots, each drawn on `screen` before it is
/// printed (see PrintPlot). `screen` must outlive the routines.
class StatePrintRoutines : public PrintRoutines {
 public:
  StatePrintRoutines(const model::ProgramState& state,
                     std::optional<input::InputWindow> systemWindow,
                     std::optional<input::InputWindow> economicsWindow,
                     std::vector<plot::TPlotWInfo> plots, plot::Canvas& screen);

  void SystemParameters(PrintFrame& frame) override;
  void EconomicsParameters(PrintFrame& frame) override;
  void MonthlyResults(PrintFrame& frame) override;
  void EconomicOutput(PrintFrame& frame) override;
  void WeatherData(PrintFrame& frame) override;
  void HourlyResults(PrintFrame& frame, int month) override;
  void CashFlow(PrintFrame& frame) override;
  void Plot(PrintFrame& frame, int plotNo) override;

 private:
  const model::ProgramState& state_;
  std::optional<input::InputWindow> systemWindow_;
  std::optional<input::InputWindow> economicsWindow_;
  std::vector<plot::TPlotWInfo> plots_;
  plot::Canvas& screen_;
};

}  // namespace pvo::print
