#include "gui/results/results_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

#include "gui/app/ui_metrics.h"

namespace pvo::gui {

ResultsGridModel::ResultsGridModel(GridSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

int ResultsGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : source_.rowCount();
}

int ResultsGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : source_.columnCount();
}

QVariant ResultsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    const CellLook l = source_.look(index.row(), index.column());
    return l.line2.isEmpty() ? l.line1 : l.line1 + QLatin1Char('\n') + l.line2;
  }
  return {};
}

void ResultsGridModel::reload() {
  beginResetModel();
  endResetModel();
}

void ResultsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const auto* model = qobject_cast<const ResultsGridModel*>(index.model());
  if (model == nullptr) return;
  const CellLook look = model->look(index.row(), index.column());
  const QWidget* w = option.widget;
  const QRect r = option.rect;
  const bool selected = (option.state & QStyle::State_Selected) && !look.buttonFace;

  painter->save();
  if (look.buttonFace)
    painter->fillRect(r, option.palette.button());
  else if (selected)
    painter->fillRect(r, option.palette.highlight());
  else
    painter->fillRect(r, option.palette.base());

  QFont font = option.font;
  font.setBold(look.bold);
  font.setUnderline(look.underline);
  painter->setFont(font);
  painter->setPen(selected ? option.palette.highlightedText().color()
                           : option.palette.text().color());

  const int inset = scaled(look.inset, w);
  const int lineHeight = painter->fontMetrics().height();
  auto drawLine = [&](const QString& text, int topDesign) {
    if (text.isEmpty()) return;
    QRect box(r.left(), r.top() + scaled(topDesign, w), r.width(), lineHeight);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    if (look.align & Qt::AlignLeft) {
      box.setLeft(r.left() + inset);
      flags |= Qt::AlignLeft;
    } else if (look.align & Qt::AlignRight) {
      box.setRight(r.right() - inset);
      flags |= Qt::AlignRight;
    } else {
      flags |= Qt::AlignHCenter;
    }
    painter->drawText(box, flags, text);
  };
  painter->setClipRect(r);
  drawLine(look.line1, look.top1);
  drawLine(look.line2, look.top2);
  painter->restore();
}

ResultsGrid::ResultsGrid(GridSource source, QWidget* parent)
    : QTableView(parent), model_(new ResultsGridModel(std::move(source), this)) {
  setModel(model_);
  setItemDelegate(new ResultsGridDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setFont(uiFont());
}

void ResultsGrid::setColumnWidthDesign(int col, int designPixels) {
  setColumnWidth(col, scaled(designPixels, this));
}

void ResultsGrid::setRowHeightsDesign(int headingDesignPixels, int rowDesignPixels) {
  verticalHeader()->setDefaultSectionSize(scaled(rowDesignPixels, this));
  for (int row = 0; row < model_->rowCount(); ++row)
    setRowHeight(row, scaled(row == 0 ? headingDesignPixels : rowDesignPixels, this));
}

ResultsGrid::Rect ResultsGrid::selectionRect() const {
  const QItemSelection sel = selectionModel()->selection();
  if (sel.isEmpty()) {
    const QModelIndex cur = currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    const int col = cur.isValid() ? cur.column() : 0;
    return {col, row, col, row};
  }
  Rect r{sel.first().left(), sel.first().top(), sel.first().right(), sel.first().bottom()};
  for (const QItemSelectionRange& range : sel) {
    r.left = std::min(r.left, range.left());
    r.top = std::min(r.top, range.top());
    r.right = std::max(r.right, range.right());
    r.bottom = std::max(r.bottom, range.bottom());
  }
  return r;
}

void ResultsGrid::selectRect(const Rect& r) {
  const QModelIndex topLeft = model_->index(r.top, r.left);
  const QModelIndex bottomRight = model_->index(r.bottom, r.right);
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  selectionModel()->select(QItemSelection(topLeft, bottomRight),
                           QItemSelectionModel::ClearAndSelect);
}

void ResultsGrid::selectAllCells() {
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  if (rows > 0 && cols > 0) selectRect({0, 0, cols - 1, rows - 1});
}

int ResultsGrid::contentWidth() const {
  int width = 0;
  for (int col = 0; col < model_->columnCount(); ++col) width += columnWidth(col);
  return width;
}

int ResultsGrid::contentHeight() const {
  int height = 0;
  for (int row = 0; row < model_->rowCount(); ++row) height += rowHeight(row);
  return height;
}

}  // namespace pvo::gui
