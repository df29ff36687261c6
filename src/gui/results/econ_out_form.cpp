#include "gui/results/econ_out_form.h"

#include "core/results/results_text.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

TEconOutU::TEconOutU(const model::ProgramState& state, QWidget* parent)
    : ResultsWindow(4, state, parent) {
  setWindowTitle(tr("Economic Results"));
  QStringList tabs;
  for (int tab = 0; tab < results::kEconTabCount; ++tab) {
    const std::string_view name = results::EconTabName(tab);
    tabs << QString::fromUtf8(name.data(), static_cast<int>(name.size()));
  }
  GridSource source;
  source.rowCount = [this] { return rows_; };
  source.columnCount = [this] { return cols_; };
  source.look = [this](int row, int col) { return cellLook(row, col); };
  buildContent(tabs, std::move(source));
  applyTab(0);
  setWindowSize(QSize(scaled(350, this), scaled(620, this)));
}

void TEconOutU::setYears(int years) {
  years_ = years;
  // The cash flow follows the calculation, so that its rows always match the values shown.
  if (currentTab() == 1) applyTab(1);
}

CellLook TEconOutU::cellLook(int row, int col) const {
  const int tab = currentTab();
  const QString text = QString::fromStdString(results::EconCell(state_, tab, years_, row, col));
  CellLook look;
  look.top1 = 4;
  if (tab == 0) {
    if (text.startsWith(QLatin1Char('_'))) {
      look.line1 = text.mid(1);
      look.underline = true;
      look.align = Qt::AlignLeft;
      look.inset = 15;
    } else if (col == 0) {
      look.line1 = text;
      look.align = Qt::AlignLeft;
      look.inset = 4;
    } else {
      look.line1 = text;
      look.align = Qt::AlignRight;
      look.inset = 10;
    }
    return look;
  }
  if (row == 0) {
    const auto [first, second] = results::SplitHeading(text.toStdString());
    look.line1 = QString::fromStdString(first);
    look.line2 = QString::fromStdString(second);
    look.buttonFace = true;
    look.top1 = 10;
    look.top2 = 25;
    return look;
  }
  look.line1 = text;
  look.align = Qt::AlignRight;
  look.inset = 25;
  return look;
}

std::string TEconOutU::copyText(const results::GridSelection& selection) const {
  return results::EconCopytoClip(state_, currentTab(), years_, selection);
}

void TEconOutU::applyTab(int tab) {
  rows_ = results::EconRowCount(tab, years_);
  cols_ = results::EconColumnCount(tab);
  grid()->gridModel()->reload();
  for (int col = 0; col < cols_; ++col)
    grid()->setColumnWidthDesign(col, results::EconColumnWidth(tab, col));
  const results::GridLayout layout = results::EconLayout(tab);
  grid()->setRowHeightsDesign(layout.headingRowHeight, layout.rowHeight);
  // The summary reads as a list, the cash flow as a table with grid lines.
  grid()->setGridLines(tab != 0);
  updateSizeLimit(false);
}

void TEconOutU::tabSelected(int tab) {
  if (tab == 1 && !isMaximized() && !isMinimized())
    setWindowSize(QSize(scaled(667, this), height()));
}

}  // namespace pvo::gui
