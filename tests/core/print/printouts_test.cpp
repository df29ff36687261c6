// The printouts through the page frame on a recording device (100 px per inch, LineHeight 20,
// CharWidth 9, left margin 75; after the first header the first line is line 6): the texts are
// the windows' texts, on the lines and at the places the layout gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/model/bytes.h"
#include "core/plot/draw_plot.h"
#include "core/plot/fake_canvas.h"
#include "core/plot/sample_plots.h"
#include "core/print/fake_print_device.h"
#include "core/print/printouts.h"
#include "core/results/calculate.h"
#include "core/results/results_text.h"
#include "core/weather/weather_edit.h"

namespace {

using pvo::print::PrintFrame;
using pvo::testing::FakePrintDevice;
using pvo::testing::PrintedText;
namespace results = pvo::results;

constexpr double kScale = 100.0 / 96;  // printer px per screen px

int px(double v) {
  return static_cast<int>(std::lround(v));
}

class PrintoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = pvo::testing::makeState(1, 1);
    results::Calculate(state_);
    frame_.BeginPrintJob();
    device_.texts.clear();
  }

  /// The texts drawn on line `line` of page `page`, left to right.
  std::vector<PrintedText> line(int line, int page = 1) const {
    std::vector<PrintedText> out;
    for (const PrintedText& t : device_.textsOn(page)) {
      if (t.at.Y == line * 20) out.push_back(t);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at.X < b.at.X; });
    return out;
  }
  int width(const PrintedText& t) const {
    return 7 * FakePrintDevice::CharCount(t.text) * t.font.Height / 12;
  }

  pvo::model::ProgramState state_;
  FakePrintDevice device_;
  PrintFrame frame_{device_, "F.PVO", "today"};
};

TEST_F(PrintoutsTest, MonthlyResultsPrintTheResultsWindowsTextsInItsColumns) {
  pvo::print::PrintPerfResults(frame_, state_, 0);
  // Headings bold on lines 6 and 7, the twelve months and the year on lines 8..20.
  EXPECT_EQ(frame_.CurrentLine, 20);
  for (int row = 0; row < 14; ++row) {
    SCOPED_TRACE(row);
    const auto texts = line(row == 0 ? 6 : 7 + row);
    ASSERT_EQ(texts.size(), 7u);
    int left = 0;
    for (int col = 0; col < 7; ++col) {
      const int right = left + results::PerfColumnWidth(col);
      const int l = px(left * kScale * 0.9) + 75;
      const int r = px(right * kScale * 0.9) + 75;
      const std::string cell = results::PerfCell(state_, 0, row, col);
      if (row == 0) {
        EXPECT_EQ(texts[col].text, results::SplitHeading(cell).first);
        EXPECT_TRUE(texts[col].font.Bold);
        EXPECT_EQ(texts[col].at.X, l + (r - l - width(texts[col])) / 2);
      } else {
        EXPECT_EQ(texts[col].text, cell);
        EXPECT_FALSE(texts[col].font.Bold);
        if (col > 0) {
          EXPECT_EQ(texts[col].at.X + width(texts[col]), r - px(25 * kScale));
        }
      }
      left = right + 1;
    }
  }
  EXPECT_EQ(line(7)[5].text, "[kW-hrs]");  // the heading's second line
  EXPECT_EQ(line(20)[0].text, " Yr");
}

TEST_F(PrintoutsTest, HourlyResultsOfAMonthStartWithItsNameAndEndWithTheTotal) {
  pvo::print::PrintPerfResults(frame_, state_, 7);
  EXPECT_EQ(line(6)[0].text, "Jul");
  EXPECT_EQ(line(8)[0].text, "0 - 1");
  EXPECT_EQ(line(32)[0].text, "Total");
  EXPECT_EQ(line(32)[1].text, results::PerfCell(state_, 7, 25, 1));
}

TEST_F(PrintoutsTest, EconomicSummaryUnderlinesItsSubHeadingsAndCashFlowRunsOverPages) {
  pvo::print::PrintEconResults(frame_, state_, 0, results::EconPeriodYears(state_));
  int underlined = 0;
  for (int row = 0; row < results::kEconSummaryRows; ++row) {
    const std::string label = results::EconCell(state_, 0, 0, row, 0);
    const auto texts = line(6 + row);
    ASSERT_FALSE(texts.empty());
    if (!label.empty() && label[0] == '_') {
      ++underlined;
      EXPECT_EQ(texts[0].text, label.substr(1));
      EXPECT_TRUE(texts[0].font.Underline);
      EXPECT_EQ(texts[0].at.X, 75 + px(22 * kScale));
    } else if (!label.empty()) {
      EXPECT_EQ(texts[0].text, label);
      EXPECT_EQ(texts[0].at.X, 75);
    }
    const std::string value = results::EconCell(state_, 0, 0, row, 1);
    if (!value.empty()) {
      EXPECT_EQ(texts.back().text, value);
      EXPECT_EQ(texts.back().at.X + width(texts.back()), px(360 * kScale) + 75);
    }
  }
  EXPECT_EQ(underlined, 2);

  // The cash flow continues on page 2 where page 1 is full (lines 6..51 hold 46 lines), below
  // its heading printed again there.
  const int years = results::EconPeriodYears(state_);
  pvo::print::PrintEconResults(frame_, state_, 1, years);
  const int lines = 2 + years + 2;
  const int onPage1 = 51 - (6 + results::kEconSummaryRows) + 1;
  if (lines > onPage1) {
    EXPECT_EQ(device_.pages, 2);
    EXPECT_EQ(line(7, 2)[0].text,
              results::SplitHeading(results::EconCell(state_, 1, years, 0, 0)).first);
    EXPECT_EQ(line(9, 2)[0].text, std::to_string(onPage1 - 2));  // the year printed first there
  }
  EXPECT_EQ(device_.texts.back().text, results::EconCell(state_, 1, years, years + 2, 6));
}

TEST_F(PrintoutsTest, InputWindowPrintsLabelBoxedValueUnitWithSuperscriptAndMonthlyValues) {
  pvo::testing::setMonthly(state_, 3, 1, 1, 2,
                           {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5});
  const pvo::input::InputWindow window = pvo::input::BuildInputWindow(state_, 1);
  pvo::print::PrintInputWindow(frame_, state_, window);
  const auto caption = line(5);
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0].text, window.Caption);
  EXPECT_TRUE(caption[0].font.Bold);

  // Row 1, the location, on line 6; row 2 with its monthly values on lines 7 and 8.
  EXPECT_EQ(line(6)[0].text, window.row(1).Label);
  EXPECT_EQ(line(6)[1].text, "Testville");
  EXPECT_EQ(line(6)[1].at.X, 75 + 53 * 9);
  const auto monthly = line(7);
  EXPECT_EQ(monthly[1].text, "Monthly");
  const auto values = line(8);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values[0].at.X, 75 + 4 * 9);
  EXPECT_EQ(values[0].text, pvo::model::FormatNum(window.row(2).form, 1.5));
  EXPECT_EQ(values[1].at.X, values[0].at.X + width(values[0]) + 2 * 9);

  // Every shown row has its box: one LineHeight high, from 3 px left of the value.
  ASSERT_FALSE(device_.polygons.empty());
  const auto& box = device_.polygons[0];
  EXPECT_EQ(box[0], (pvo::plot::Point{75 + 53 * 9 - px(3 * kScale), 6 * 20 - px(kScale)}));
  EXPECT_EQ(box[2].Y - box[0].Y, 20);
  EXPECT_GE(box[1].X - box[0].X, px(100 * kScale));

  // A unit with "^": the text after it in a smaller font, raised by LineHeight / 8.
  bool superscript = false;
  for (const PrintedText& t : device_.texts) {
    if (t.text == "2" && t.font.Height == 17 * 4 / 5) {
      superscript = true;
      EXPECT_EQ(t.at.Y % 20, 20 - 20 / 8);
    }
  }
  EXPECT_TRUE(superscript);
}

TEST_F(PrintoutsTest, APlotIsPlacedBelowTheCurrentLineAtThePrintersScale) {
  pvo::plot::TPlotWInfo plot = pvo::testdata::twoSamplePlots()[0];
  pvo::testing::FakeCanvas screen;
  pvo::plot::DrawContext context;
  context.ClipRgn = {0, 0, 700, 500};
  pvo::plot::DisplayPlot(plot, screen, context);  // the window's drawing fixes PlotMinMax
  const pvo::plot::TPlotWInfo shown = plot;

  // Portrait: (850 - 1100 / 11) / 700 printer px per screen px.
  const double scale = pvo::print::PrinterPlotScale(850, 1100, false, 700, 500);
  EXPECT_DOUBLE_EQ(scale, 750.0 / 700);
  const int n = px((plot.PlotMinMax.Bottom - plot.PlotMinMax.Top) * scale / 20 + 2);
  pvo::print::PrintPlot(frame_, plot, screen);
  EXPECT_EQ(frame_.CurrentLine, 5 + n);
  EXPECT_GT(device_.polylines, 0);
  // Nothing of the plot above its top margin (CurrentLine - n + 2 lines), the page's header
  // aside.
  for (const PrintedText& t : device_.texts) EXPECT_GE(t.at.Y, 7 * 20) << t.text;
  EXPECT_EQ(plot.PlotMinMax, shown.PlotMinMax);  // the window's plot is untouched
  EXPECT_EQ(plot.H0, shown.H0);

  // Landscape: the smaller of the two fits, with a = page width / 11.
  EXPECT_DOUBLE_EQ(pvo::print::PrinterPlotScale(1100, 850, true, 700, 500),
                   std::min((850.0 - 100) / 500, (1100.0 - 100) / 700));
}

// Regression: a plot never shown on screen (made by the command-line tool, or not yet viewed
// after Open) has no extent and texts still waiting to be centred; it was printed from
// mid-page and ran off the right edge. It prints as the same plot shown on screen does.
TEST_F(PrintoutsTest, APlotNeverShownPrintsAsItWouldOnceShown) {
  pvo::plot::TPlotWInfo fresh = pvo::testdata::twoSamplePlots()[0];
  fresh.PlotMinMax = {};
  for (pvo::plot::PlotTextRec& t : fresh.PlotText) t.theRect.Right = t.theRect.Bottom = 999;
  pvo::plot::TPlotWInfo shown = fresh;
  pvo::testing::FakeCanvas window;
  pvo::plot::DrawContext context;
  context.ClipRgn = {0, 0, 700, 500};
  pvo::plot::DisplayPlot(shown, window, context);

  const auto print = [](const pvo::plot::TPlotWInfo& plot) {
    FakePrintDevice device;
    PrintFrame frame{device, "F.PVO", "today"};
    frame.BeginPrintJob();
    device.texts.clear();
    pvo::testing::FakeCanvas screen;
    pvo::print::PrintPlot(frame, plot, screen);
    return device;
  };
  const FakePrintDevice fromFresh = print(fresh);
  const FakePrintDevice fromShown = print(shown);
  ASSERT_FALSE(fromShown.texts.empty());
  ASSERT_EQ(fromFresh.texts.size(), fromShown.texts.size());
  for (std::size_t i = 0; i < fromShown.texts.size(); ++i) {
    EXPECT_EQ(fromFresh.texts[i].text, fromShown.texts[i].text);
    EXPECT_EQ(fromFresh.texts[i].at, fromShown.texts[i].at) << fromShown.texts[i].text;
  }
  EXPECT_EQ(fromFresh.polygons, fromShown.polygons);
  // On the page: nothing starts beyond its right edge.
  for (const PrintedText& t : fromFresh.texts) EXPECT_LT(t.at.X, 850) << t.text;
}

}  // namespace

// The weather printout: title, headings, units and one line per month with the texts of the
// weather-data grid, in columns 15 average characters wide.
TEST_F(PrintoutsTest, WeatherDataPrintsTheGridsTextsInItsColumns) {
  pvo::print::PrintWeatherData(frame_, state_);
  const pvo::model::DataRec& rec = state_.CurrentDataRec;
  const int w = 15 * frame_.CharWidth;
  const int L = frame_.LeftMargin;
  // Title on line 6, headings 7, units 8, the rule 9, the months on lines 10..21.
  EXPECT_EQ(frame_.CurrentLine, 21);

  const auto title = line(6);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].text, pvo::model::windows1252ToUtf8(
                               "Weather data for " + rec.name() + " (Lat.=" +
                               pvo::weather::latitudeText(rec.Latitude.toDouble()) + ")"));
  EXPECT_TRUE(title[0].font.Bold);
  EXPECT_EQ(title[0].at.X, L + w);

  const auto headings = line(7);
  ASSERT_EQ(headings.size(), 5u);
  EXPECT_EQ(headings[0].text, "Month ");
  EXPECT_EQ(headings[0].at.X, L + w / 4);
  EXPECT_FALSE(headings[0].font.Bold);
  const char* names[] = {"Solar Rad.", "Amb. Temp.", "Humidity", "Reflect."};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(headings[k].text, names[k - 1]);
    EXPECT_EQ(headings[k].at.X, L + k * w + (w - width(headings[k])) / 2);
  }
  const auto units = line(8);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0].text,
            state_.Units == pvo::model::UnitSystemType::SI ? "[kJ/m^2]" : "[Btu/ft^2]");
  EXPECT_TRUE(line(9).empty());  // the rule

  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const auto texts = line(9 + month);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, pvo::weather::monthName(month));
    EXPECT_EQ(texts[0].at.X, L + w / 3);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(texts[k].text, pvo::weather::weatherCell(rec, k, month).text);
      EXPECT_EQ(texts[k].at.X + width(texts[k]), L + (k + 1) * w - w / 3);
    }
  }
}

namespace {

// Regression: a table that reached the foot of a page broke wherever the line counter ran out:
// between its two heading lines, or after them before its first row, and the rows carried on
// at the top of the next page without a heading (an hourly table's month was named nowhere
// there). Started on every line of a page, each table begins every page it is on with its
// heading lines, followed by at least one row.
TEST(PrintedTables, EveryPageOfATableBeginsWithItsHeadingAndARow) {
  pvo::model::ProgramState state = pvo::testing::makeState(1, 1);
  results::Calculate(state);
  const int years = results::EconPeriodYears(state);
  struct Case {
    const char* name;
    std::function<void(PrintFrame&)> print;
    int titleLines;  // lines before the heading on the table's first page only
    int firstRow;    // the first row's line below the heading's first line
  };
  const Case cases[] = {
      {"monthly", [&](PrintFrame& f) { pvo::print::PrintPerfResults(f, state, 0); }, 0, 2},
      {"hourly", [&](PrintFrame& f) { pvo::print::PrintPerfResults(f, state, 1); }, 0, 2},
      {"cash flow", [&](PrintFrame& f) { pvo::print::PrintEconResults(f, state, 1, years); }, 0, 2},
      {"weather", [&](PrintFrame& f) { pvo::print::PrintWeatherData(f, state); }, 1,
       3},  // a rule below the units
  };
  // The texts of each printed line, left to right, line by line, for each page.
  using Lines = std::map<int, std::vector<std::string>>;
  const auto printFrom = [](const Case& c, int startLine) {
    FakePrintDevice device;
    PrintFrame frame{device, "F.PVO", "today"};
    frame.BeginPrintJob();
    device.texts.clear();
    frame.CurrentLine = startLine;  // as if something were printed above
    c.print(frame);
    std::map<int, Lines> pages;
    std::vector<PrintedText> texts = device.texts;
    std::stable_sort(texts.begin(), texts.end(), [](auto& a, auto& b) { return a.at.X < b.at.X; });
    for (const PrintedText& t : texts) {
      if (t.at.Y / 20 > 4) pages[t.page][t.at.Y / 20].push_back(t.text);  // not the page header
    }
    return pages;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The heading as the table prints it at the top of a page.
    const Lines top = printFrom(c, 5).at(1);
    ASSERT_GE(top.size(), 4u);
    const std::vector<std::string> heading1 = std::next(top.begin(), c.titleLines)->second;
    const std::vector<std::string> heading2 = std::next(top.begin(), c.titleLines + 1)->second;
    for (int start = 5; start <= 51; ++start) {
      SCOPED_TRACE(start);
      const std::map<int, Lines> pages = printFrom(c, start);
      for (const auto& [page, lines] : pages) {
        SCOPED_TRACE(page);
        const int skip = page == pages.begin()->first ? c.titleLines : 0;
        ASSERT_GE(lines.size(), static_cast<std::size_t>(skip + 3));
        auto it = std::next(lines.begin(), skip);
        EXPECT_EQ(it->second, heading1);
        const int headingLine = it->first;
        ++it;
        EXPECT_EQ(it->first, headingLine + 1);
        EXPECT_EQ(it->second, heading2);
        ++it;
        EXPECT_EQ(it->first, headingLine + c.firstRow) << "a row follows the heading";
      }
    }
  }
}

}  // namespace
