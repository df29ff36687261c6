/*
 * Draws each printable item through the page frame. An input window prints as labelled, boxed
 * values with units and monthly values. The performance and cash-flow tables repeat their headings
 * on every continued page; the economics summary, the weather table and a plot scaled to the page
 * follow the same path. Each printout advances the frame's line counter before drawing and draws
 * at LineY, so page breaks come from the frame. screenScale turns screen sizes into printer
 * pixels, and StatePrintRoutines binds the printouts to one program state, its input windows and
 * plots.
 */
#include "core/print/printouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/model/bytes.h"
#include "core/model/format.h"
#include "core/plot/draw_plot.h"
#include "core/results/results_text.h"
#include "core/weather/weather_edit.h"

namespace pvo::print {
namespace {

using plot::Point;

int roundPx(double v) {
  return static_cast<int>(std::lround(v));
}

/// Lines of a results table's heading: the column titles and, below them, their units.
constexpr int kTableHeadingLines = 2;

/// Screen pixels to printer pixels: the frame's estimated resolution over the screen's 96.
double screenScale(const PrintFrame& frame) {
  // At 300 estimated dots per inch, one screen pixel becomes 3.125 printer pixels.
  return frame.DotsPerInch / 96.0;
}

int textWidth(PrintFrame& frame, std::string_view text) {
  return frame.Canvas().MeasureText(text).Width;
}

void centred(PrintFrame& frame, int left, int right, std::string_view text) {
  // A text wider than the span starts left of `left`; the halving truncates toward zero.
  const int width = textWidth(frame, text);
  frame.Canvas().Text({left + (right - left - width) / 2, frame.LineY()}, text);
}

void rightAligned(PrintFrame& frame, int end, std::string_view text) {
  frame.Canvas().Text({end - textWidth(frame, text), frame.LineY()}, text);
}

/// A unit name; the text after "^" is a superscript: 4/5 of the size, raised by an eighth of
/// a line.
void drawUnit(PrintFrame& frame, int x, std::string_view unit) {
  plot::Canvas& canvas = frame.Canvas();
  // For "m^2" the base "m" is drawn, then "2" right after it. A unit without "^" is drawn whole
  // and the font is not touched.
  const std::size_t caret = unit.find('^');
  const std::string_view base = unit.substr(0, caret);
  canvas.Text({x, frame.LineY()}, base);
  if (caret == std::string_view::npos) return;
  const int baseWidth = textWidth(frame, base);
  plot::FontSpec small = frame.TextFont();
  // With a 50 px text font the superscript is 40 px high and raised by LineHeight / 8, which is 6
  // px for a 55 px line. The text font is set again afterwards.
  small.Height = small.Height * 4 / 5;
  canvas.SetFont(small);
  canvas.Text({x + baseWidth, frame.LineY() - frame.LineHeight / 8}, unit.substr(caret + 1));
  frame.RestoreTextFont();
}

/// The values of a row with monthly values (twelve) or the schedule (ten), or nothing.
std::vector<std::string> monthlyTexts(const model::ProgramState& state,
                                      const input::InputRow& row) {
  std::vector<std::string> texts;
  if (row.Kind != input::RowKind::Numeric || !row.IsMonthly) return texts;
  const model::MonthArray* values = nullptr;
  int count = 12;
  // TestType 18 reads the ten values of Schedules[2]. Any other row reads MonthData at its EXNo
  // when that index lies in 1..size-1 and holds a value.
  if (row.TestType == 18) {
    values = &state.Schedules[2];
    count = 10;
  } else if (row.EXNo >= 1 && row.EXNo < static_cast<int>(state.MonthData.size()) &&
             state.MonthData[static_cast<std::size_t>(row.EXNo)].has_value()) {
    values = &*state.MonthData[static_cast<std::size_t>(row.EXNo)];
  }
  if (values == nullptr) return texts;
  // Values are read from index 1, so element 0 of each array is never printed.
  for (int i = 1; i <= count; ++i) {
    texts.push_back(model::FormatNum(row.form, (*values)[static_cast<std::size_t>(i)].toDouble()));
  }
  return texts;
}

/// Column c of the performance grid on screen: the widths of the columns before it, each with
/// its one-pixel grid line.
std::pair<int, int> perfColumnExtent(int col) {
  int left = 0;
  // Column 2 begins at width 0 + 1 + width 1 + 1 and ends width 2 further on.
  for (int k = 0; k < col; ++k) left += results::PerfColumnWidth(k) + 1;
  return {left, left + results::PerfColumnWidth(col)};
}

}  // namespace

void PrintInputWindow(PrintFrame& frame, const model::ProgramState& state,
                      const input::InputWindow& window) {
  plot::Canvas& canvas = frame.Canvas();
  const double s = screenScale(frame);
  const int L = frame.LeftMargin;
  canvas.SetFont(frame.TextFont(true));
  // The caption is drawn bold on the current line, before any advance.
  canvas.Text({L, frame.LineY()}, window.Caption);
  frame.RestoreTextFont();
  // A black one-pixel pen and no brush make each value box an outline.
  canvas.SetPen(plot::Rgb{0, 0, 0}, plot::PenSpec{plot::PenStyle::Solid, 1});
  canvas.SetBrush(std::nullopt);
  for (const input::InputRow& row : window.Info) {
    // Choice rows are printed even when disabled; other disabled rows are left out.
    if (row.Kind != input::RowKind::Choice && !row.Enabled) continue;
    frame.AdvanceLines(1);
    const int y = frame.LineY();
    canvas.Text({L, y}, row.Label);
    const std::string value =
        row.Kind == input::RowKind::Location ? model::windows1252ToUtf8(row.Text) : row.Text;
    // Every value starts 53 average character widths from the margin.
    const int valueX = L + 53 * frame.CharWidth;
    canvas.Text({valueX, y}, value);
    // The box is at least kInputFieldWidth screen pixels wide and grows to the value's width plus
    // 3 scaled pixels. It starts 3 scaled pixels before the value and one scaled pixel above the
    // line, and is one line high.
    const int width =
        std::max(roundPx(kInputFieldWidth * s), textWidth(frame, value) + roundPx(3 * s));
    const int left = valueX - roundPx(3 * s);
    const int top = y - roundPx(s);
    const Point box[] = {{left, top},
                         {left + width, top},
                         {left + width, top + frame.LineHeight},
                         {left, top + frame.LineHeight}};
    canvas.Polygon(box);
    // The unit starts 5 scaled pixels after the box.
    drawUnit(frame, valueX + width + roundPx(5 * s), row.Unit);

    const std::vector<std::string> values = monthlyTexts(state, row);
    if (values.empty()) continue;
    frame.AdvanceLines(1);
    const int indent = L + 4 * frame.CharWidth;
    int x = indent;
    // Monthly values follow on the next line, four character widths in and two widths apart. Once
    // x passes 6 inches the next value starts a new line; no new line is begun after the last
    // value.
    for (std::size_t i = 0; i < values.size(); ++i) {
      canvas.Text({x, frame.LineY()}, values[i]);
      x += textWidth(frame, values[i]) + 2 * frame.CharWidth;
      if (x > 6 * frame.DotsPerInch && i + 1 < values.size()) {
        frame.AdvanceLines(1);
        x = indent;
      }
    }
  }
}

void PrintPerfResults(PrintFrame& frame, const model::ProgramState& state, int tab) {
  plot::Canvas& canvas = frame.Canvas();
  const double s = screenScale(frame);
  const int L = frame.LeftMargin;
  // tab 0 is the monthly table; tab 1..12 is the hourly table of that month.
  const int rows = results::PerfRowCount(tab);
  const auto extent = [&](int col) {
    const auto [left, right] = perfColumnExtent(col);
    // Screen columns are scaled and then shrunk to 90 percent: with s = 3.125, a screen edge at
    // 100 px lands 281 px right of the margin.
    return std::pair<int, int>{roundPx(left * s * 0.9) + L, roundPx(right * s * 0.9) + L};
  };
  // The two heading lines (an hourly table's first column is headed by its month), printed
  // again at the top of every page the table continues on.
  const auto heading = [&] {
    canvas.SetFont(frame.TextFont(true));
    for (int line = 0; line < 2; ++line) {
      frame.AdvanceLines(1);
      for (int col = 0; col < results::kPerfColumnCount; ++col) {
        auto [first, second] = results::SplitHeading(results::PerfCell(state, tab, 0, col));
        if (col == 0 && tab > 0) first = std::string(results::MonthName(tab));
        const auto [left, right] = extent(col);
        // An empty second heading line is drawn as a single space.
        centred(frame, left, right, line == 0 ? first : (second.empty() ? " " : second));
      }
    }
    frame.RestoreTextFont();
  };
  // The heading stays with the first row, so a heading never ends a page alone.
  frame.KeepLinesTogether(kTableHeadingLines + 1);
  heading();
  for (int row = 1; row < rows; ++row) {
    // Any row may start a new page, which first repeats the heading.
    frame.ContinueTable(1, heading);
    frame.AdvanceLines(1);
    for (int col = 0; col < results::kPerfColumnCount; ++col) {
      const std::string text = results::PerfCell(state, tab, row, col);
      const auto [left, right] = extent(col);
      if (col == 0) {
        centred(frame, left, right, text);
      } else {
        // Numbers end 25 scaled pixels short of the column's right edge; the first column is
        // centred instead.
        rightAligned(frame, right - roundPx(25 * s), text);
      }
    }
  }
}

void PrintEconResults(PrintFrame& frame, const model::ProgramState& state, int tab, int years) {
  plot::Canvas& canvas = frame.Canvas();
  const double s = screenScale(frame);
  const int L = frame.LeftMargin;
  // Regular text font, whatever an earlier printout left set.
  frame.RestoreTextFont();
  // tab 1 is the seven-column cash-flow table; any other tab prints the summary.
  if (tab == 1) {
    const int rows = results::EconRowCount(1, years);
    const auto extent = [&](int col) {
      // Column 0 spans 64 scaled pixels, and column c runs from (97c - 32) for 96 scaled pixels.
      // With s = 3.125, column 1 spans 203..503 px right of the margin.
      if (col == 0) return std::pair<int, int>{L, roundPx(64 * s) + L};
      const int left = roundPx((97 * col - 32) * s);
      return std::pair<int, int>{left + L, left + roundPx(96 * s) + L};
    };
    const auto heading = [&] {
      for (int line = 0; line < 2; ++line) {
        frame.AdvanceLines(1);
        for (int col = 0; col < 7; ++col) {
          const auto [first, second] =
              results::SplitHeading(results::EconCell(state, 1, years, 0, col));
          const auto [left, right] = extent(col);
          centred(frame, left, right, line == 0 ? first : (second.empty() ? " " : second));
        }
      }
    };
    frame.KeepLinesTogether(kTableHeadingLines + 1);
    heading();
    for (int row = 1; row < rows; ++row) {
      frame.ContinueTable(1, heading);
      frame.AdvanceLines(1);
      for (int col = 0; col < 7; ++col) {
        const auto [left, right] = extent(col);
        rightAligned(frame, right - roundPx(25 * s), results::EconCell(state, 1, years, row, col));
      }
    }
    return;
  }
  for (int row = 0; row < results::kEconSummaryRows; ++row) {
    frame.AdvanceLines(1);
    const std::string label = results::EconCell(state, 0, years, row, 0);
    // A label starting with "_" is drawn underlined, without its underscore and indented 22 scaled
    // pixels.
    if (!label.empty() && label.front() == '_') {
      plot::FontSpec underlined = frame.TextFont();
      underlined.Underline = true;
      canvas.SetFont(underlined);
      canvas.Text({L + roundPx(22 * s), frame.LineY()}, std::string_view(label).substr(1));
      frame.RestoreTextFont();
    } else {
      canvas.Text({L, frame.LineY()}, label);
    }
    const std::string value = results::EconCell(state, 0, years, row, 1);
    // Values end 360 scaled pixels right of the margin.
    if (!value.empty()) rightAligned(frame, roundPx(360 * s) + L, value);
  }
}

void PrintWeatherData(PrintFrame& frame, const model::ProgramState& state) {
  plot::Canvas& canvas = frame.Canvas();
  const model::DataRec& rec = state.CurrentDataRec;
  // Each column is 15 average character widths wide. Column 0 holds the month names, and column k
  // spans L + k*w to L + (k+1)*w.
  const int w = 15 * frame.CharWidth;
  const int L = frame.LeftMargin;
  const auto columnLeft = [&](int k) { return L + k * w; };

  // The title, the headings, the units and the rule stay together with the first month, and
  // all but the title head every page the table continues on.
  frame.KeepLinesTogether(4 + 1);
  // The title is drawn bold over column 1 on its own line. The location name is converted from
  // Windows-1252.
  frame.AdvanceLines(1);
  canvas.SetFont(frame.TextFont(true));
  canvas.Text({L + w, frame.LineY()},
              model::windows1252ToUtf8("Weather data for " + rec.name() + " (Lat.=" +
                                       weather::latitudeText(rec.Latitude.toDouble()) + ")"));
  frame.RestoreTextFont();

  // The printed headings name the temperature in full; the grid's own heading is "Temp.".
  static constexpr std::array<std::string_view, 4> kHeadings = {"Solar Rad.", "Amb. Temp.",
                                                                "Humidity", "Reflect."};
  const auto heading = [&] {
    frame.AdvanceLines(1);
    canvas.Text({L + w / 4, frame.LineY()}, "Month ");
    for (int k = 1; k <= weather::kWeatherColumns; ++k) {
      centred(frame, columnLeft(k), columnLeft(k + 1), kHeadings[static_cast<std::size_t>(k - 1)]);
    }
    frame.AdvanceLines(1);
    // Units are drawn under the first three headings only.
    for (int k = 1; k <= 3; ++k) {
      centred(frame, columnLeft(k), columnLeft(k + 1), weather::weatherUnitLabel(k, state.Units));
    }
    frame.AdvanceLines(1);
    // The rule lies half a line below the third heading line and spans the month column and four
    // data columns.
    const int mid = frame.LineY() + frame.LineHeight / 2;
    canvas.Line({L, mid}, {L + 5 * w, mid});
  };
  heading();
  for (int month = 1; month <= weather::kWeatherRows; ++month) {
    frame.ContinueTable(1, heading);
    frame.AdvanceLines(1);
    // Month names start a third of a column in; each value ends a third of a column short of its
    // right edge.
    canvas.Text({L + w / 3, frame.LineY()}, weather::monthName(month));
    for (int k = 1; k <= weather::kWeatherColumns; ++k) {
      rightAligned(frame, columnLeft(k + 1) - w / 3, weather::weatherCell(rec, k, month).text);
    }
  }
}

double PrinterPlotScale(int pageWidth, int pageHeight, bool landscape, int clientWidth,
                        int clientHeight) {
  // A client area without size gives scale 1.
  if (clientWidth < 1 || clientHeight < 1) return 1;
  // Portrait takes the page width less one estimated inch (pageHeight / 11) over the client width.
  // A 2550 x 3300 page and a 600 px client give (2550 - 300) / 600 = 3.75.
  if (!landscape) return (pageWidth - pageHeight / 11.0) / clientWidth;
  // Landscape takes one inch as pageWidth / 11 and uses the smaller of the two fits. A 3300 x 2550
  // page with a 600 x 400 client gives min(2250 / 400, 3000 / 600) = 5.
  const int a = pageWidth / 11;
  return std::min(static_cast<double>(pageHeight - a) / clientHeight,
                  static_cast<double>(pageWidth - a) / clientWidth);
}

void PrintPlot(PrintFrame& frame, const plot::TPlotWInfo& shownPlot, plot::Canvas& screen) {
  constexpr int clientWidth = kPlotClientWidth;
  constexpr int clientHeight = kPlotClientHeight;
  // The screen drawing that fixes the plot's extent and centres texts still waiting for it.
  plot::TPlotWInfo plot = shownPlot;
  plot::DrawContext onScreen;
  onScreen.ClipRgn = {0, 0, clientWidth, clientHeight};
  // The copy is drawn on the screen canvas, clipped to the client area; the shown plot itself is
  // not changed.
  plot::DisplayPlot(plot, screen, onScreen);

  PrintDevice& canvas = frame.Canvas();
  plot::DrawContext context;
  context.Target = plot::DrawTarget::Printer;
  context.PlotScale = PrinterPlotScale(canvas.PageWidth(), canvas.PageHeight(), canvas.Landscape(),
                                       clientWidth, clientHeight);
  // The plot needs its scaled height over the line height, plus two lines. 400 screen px at scale
  // 3.75 with 55 px lines gives round(27.3 + 2) = 29.
  const int n = roundPx(
      (plot.PlotMinMax.Bottom - plot.PlotMinMax.Top) * context.PlotScale / frame.LineHeight + 2);
  // Advancing before drawing lets the frame move the whole plot to a new page when it does not
  // fit.
  frame.AdvanceLines(n);
  context.ClipRgn = {0, 0, canvas.PageWidth(), canvas.PageHeight()};
  context.Page = {canvas.PageWidth(), canvas.PageHeight(), frame.LeftMargin,
                  (frame.CurrentLine - n + 2) * frame.LineHeight};
  // Clipped to the page while drawing; the clip, pen, brush and text font are then reset for the
  // printouts that follow.
  canvas.SetClip(context.ClipRgn);
  plot::DisplayPlot(plot, canvas, context);
  canvas.SetClip(std::nullopt);
  canvas.SetPen(plot::Rgb{0, 0, 0}, plot::PenSpec{plot::PenStyle::Solid, 1});
  canvas.SetBrush(std::nullopt);
  frame.RestoreTextFont();
}

StatePrintRoutines::StatePrintRoutines(const model::ProgramState& state,
                                       std::optional<input::InputWindow> systemWindow,
                                       std::optional<input::InputWindow> economicsWindow,
                                       std::vector<plot::TPlotWInfo> plots, plot::Canvas& screen)
    : state_(state),
      systemWindow_(std::move(systemWindow)),
      economicsWindow_(std::move(economicsWindow)),
      plots_(std::move(plots)),
      screen_(screen) {}

void StatePrintRoutines::SystemParameters(PrintFrame& frame) {
  // Without a system window nothing is printed, though RunPrintJob still adds its empty line.
  if (systemWindow_) PrintInputWindow(frame, state_, *systemWindow_);
}

void StatePrintRoutines::EconomicsParameters(PrintFrame& frame) {
  if (economicsWindow_) PrintInputWindow(frame, state_, *economicsWindow_);
}

void StatePrintRoutines::MonthlyResults(PrintFrame& frame) {
  PrintPerfResults(frame, state_, 0);
}

void StatePrintRoutines::EconomicOutput(PrintFrame& frame) {
  // Both economics printouts take their period from EconPeriodYears: tab 0 is the summary, tab 1
  // the cash flow.
  PrintEconResults(frame, state_, 0, results::EconPeriodYears(state_));
}

void StatePrintRoutines::WeatherData(PrintFrame& frame) {
  PrintWeatherData(frame, state_);
}

void StatePrintRoutines::HourlyResults(PrintFrame& frame, int month) {
  PrintPerfResults(frame, state_, month);
}

void StatePrintRoutines::CashFlow(PrintFrame& frame) {
  PrintEconResults(frame, state_, 1, results::EconPeriodYears(state_));
}

void StatePrintRoutines::Plot(PrintFrame& frame, int plotNo) {
  if (plotNo >= 1 && plotNo <= static_cast<int>(plots_.size())) {
    // A plot number outside 1..size prints nothing.
    PrintPlot(frame, plots_[static_cast<std::size_t>(plotNo - 1)], screen_);
  }
}

}  // namespace pvo::print
