#include "gui/results/results_form.h"

#include "core/results/results_text.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

TResults::TResults(const model::ProgramState& state, QWidget* parent)
    : ResultsWindow(3, state, parent) {
  setWindowTitle(tr("System Performance Results"));
  QStringList tabs;
  for (int tab = 0; tab < results::kPerfTabCount; ++tab) tabs << qs(results::PerfTabName(tab));
  GridSource source;
  source.rowCount = [this] { return rows_; };
  source.columnCount = [] { return results::kPerfColumnCount; };
  source.look = [this](int row, int col) { return cellLook(row, col); };
  buildContent(tabs, std::move(source));
  setClientSize(QSize(scaled(690, this), scaled(360, this)));
  applyTab(0);
}

CellLook TResults::cellLook(int row, int col) const {
  const int tab = currentTab();
  CellLook look;
  const QString text = QString::fromStdString(results::PerfCell(state_, tab, row, col));
  if (row == 0) {
    const auto [first, second] = results::SplitHeading(text.toStdString());
    look.line1 = QString::fromStdString(first);
    look.line2 = QString::fromStdString(second);
    look.bold = true;
    look.buttonFace = true;
    look.top1 = 10;
    look.top2 = 25;
    return look;
  }
  look.line1 = text;
  look.top1 = 4;
  if (col == 0) {
    look.buttonFace = true;
    if (tab > 0 && row == results::PerfRowCount(tab) - 1) {
      // The totals row of a month shows the month's name (it copies as "Total").
      look.line1 = qs(results::MonthName(tab));
    } else {
      look.bold = true;
    }
    return look;
  }
  if (tab > 0 && row == results::PerfRowCount(tab) - 1) look.buttonFace = true;
  return look;
}

std::string TResults::copyText(const results::GridSelection& selection) const {
  return results::PerfCopytoClip(state_, currentTab(), selection);
}

void TResults::applyTab(int tab) {
  rows_ = results::PerfRowCount(tab);
  grid()->gridModel()->reload();
  for (int col = 0; col < results::kPerfColumnCount; ++col)
    grid()->setColumnWidthDesign(col, results::PerfColumnWidth(col));
  grid()->setRowHeightsDesign(results::kPerfLayout.headingRowHeight,
                              results::kPerfLayout.rowHeight);
  updateSizeLimit(true);
}

}  // namespace pvo::gui
