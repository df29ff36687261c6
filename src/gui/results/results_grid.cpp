/*
 * Adapts a window's GridSource callbacks into a flat Qt table model and paints every cell from the
 * CellLook that the source returns. ResultsGrid is the view, and it carries a second QTableView
 * over the top of its viewport. That second view shares the same model and the same selection
 * model, so row 0 stays in sight as a heading while the other rows scroll by pixels beneath it.
 * syncHeading copies the column widths, the heading height, the grid lines, the geometry and the
 * horizontal scroll position to the heading view. It runs after every geometry update and after
 * every size change made here. Sizes are given in design pixels and scaled to the screen with
 * scaled().
 */
#include "gui/results/results_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

ResultsGridModel::ResultsGridModel(GridSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

int ResultsGridModel::rowCount(const QModelIndex& parent) const {
  // The model is flat, so only the invisible root has rows; any valid parent gets 0.
  return parent.isValid() ? 0 : source_.rowCount();
}

int ResultsGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : source_.columnCount();
}

QVariant ResultsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    const CellLook l = source_.look(index.row(), index.column());
    // Heading cells give their two lines joined by a newline, so a line1 "A" with a line2 "B"
    // reads as "A\nB" as display and accessible text.
    return l.line2.isEmpty() ? l.line1 : l.line1 + QLatin1Char('\n') + l.line2;
  }
  return {};
}

void ResultsGridModel::reload() {
  // Nothing sits between begin and end because the data lives in the source's callbacks: the reset
  // only makes views drop their cached counts and ask for every cell again.
  beginResetModel();
  endResetModel();
}

void ResultsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // Painting reads the CellLook straight from the model rather than through data(); a view showing
  // some other model gets nothing painted.
  const auto* model = qobject_cast<const ResultsGridModel*>(index.model());
  if (model == nullptr) return;
  const CellLook look = model->look(index.row(), index.column());
  const QWidget* w = option.widget;
  const QRect r = option.rect;
  // A button-face cell keeps its face and normal text colour even inside a selection.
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

  // The inset and the line tops are design pixels, scaled for the widget being painted on.
  const int inset = scaled(look.inset, w);
  const int lineHeight = painter->fontMetrics().height();
  // Each line gets a box one font line high, starting its design offset below the cell's top; an
  // empty line draws nothing.
  auto drawLine = [&](const QString& text, int topDesign) {
    if (text.isEmpty()) return;
    QRect box(r.left(), r.top() + scaled(topDesign, w), r.width(), lineHeight);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    // The inset moves only the aligned edge in; centred text ignores the inset.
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
  // The clip keeps text wider or taller than its cell from spilling into its neighbours.
  painter->setClipRect(r);
  drawLine(look.line1, look.top1);
  drawLine(look.line2, look.top2);
  painter->restore();
}

namespace {

// The settings the rows and the heading view share.
void setUpView(QTableView* view) {
  view->setItemDelegate(new ResultsGridDelegate(view));
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  // With a minimum of 1, small design sizes are not raised to the style's default minimum section
  // size.
  view->horizontalHeader()->setMinimumSectionSize(1);
  view->verticalHeader()->setMinimumSectionSize(1);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Contiguous selection gives one rectangle, which selectionRect and the copy commands read back.
  view->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  view->setTabKeyNavigation(false);
  view->setFont(uiFont());
}

}  // namespace

ResultsGrid::ResultsGrid(GridSource source, QWidget* parent)
    : QTableView(parent),
      model_(new ResultsGridModel(std::move(source), this)),
      heading_(new QTableView(this)) {
  setModel(model_);
  setUpView(this);
  // Rows scroll by pixels so that they pass smoothly under the heading.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

  // The heading view shows the same model and selection; its viewport is as tall as row 0,
  // so it shows row 0 only. It takes no focus: the keys stay with the rows.
  heading_->setModel(model_);
  QItemSelectionModel* ownSelection = heading_->selectionModel();
  // Sharing the grid's selection model makes a selection show in both views. The heading's own
  // model is deleted by hand because setSelectionModel does not delete the one it replaces.
  heading_->setSelectionModel(selectionModel());
  delete ownSelection;
  setUpView(heading_);
  heading_->setFrameShape(QFrame::NoFrame);
  heading_->setFocusPolicy(Qt::NoFocus);
  heading_->setAutoScroll(false);
  heading_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  heading_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows' viewport is stacked below the heading, so the heading paints over the first row's
  // area.
  viewport()->stackUnder(heading_);
  // The wheel over the heading scrolls the rows; the heading itself never scrolls down.
  heading_->viewport()->installEventFilter(this);
  connect(heading_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // Keyboard moves or auto-scrolling could shift the heading view down; it is pushed straight
    // back so that it always shows row 0.
    if (value != 0) heading_->verticalScrollBar()->setValue(0);
  });
  // Mirroring the horizontal bar keeps each heading cell over its column while the rows scroll
  // sideways.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, heading_->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, heading_->horizontalScrollBar(),
          &QScrollBar::setRange);
}

void ResultsGrid::scrollToOrigin() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void ResultsGrid::setGridLines(bool on) {
  setShowGrid(on);
  heading_->setShowGrid(on);
}

void ResultsGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  // A cell that ends up under the heading is brought down just below it.
  if (!index.isValid() || index.row() == 0) return;
  // covered is how far the row's top lies above the heading's bottom edge. With a heading 50 px
  // tall and the row at viewport y 20, covered is 30, so the rows scroll back 30 px and the row
  // starts at y 50.
  const int covered = rowHeight(0) - rowViewportPosition(index.row());
  if (covered > 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - covered);
}

bool ResultsGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == heading_->viewport() && event->type() == QEvent::Wheel) {
    // The wheel event goes to the rows' viewport, and returning true keeps the heading from
    // scrolling itself.
    QCoreApplication::sendEvent(viewport(), event);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void ResultsGrid::updateGeometries() {
  QTableView::updateGeometries();
  // The heading is synced after the base layout, so viewport() already has its new geometry.
  syncHeading();
}

void ResultsGrid::syncHeading() {
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  // With no rows or no columns there is no row 0 to size, so the heading is hidden instead.
  if (rows == 0 || cols == 0) {
    heading_->hide();
    return;
  }
  for (int col = 0; col < cols; ++col) heading_->setColumnWidth(col, columnWidth(col));
  heading_->setRowHeight(0, rowHeight(0));
  heading_->setShowGrid(showGrid());
  const QRect area = viewport()->geometry();
  // The heading sits at the viewport's position in this widget's coordinates and is never taller
  // than the viewport.
  heading_->setGeometry(area.left(), area.top(), area.width(),
                        std::min(rowHeight(0), area.height()));
  // The range is copied before the value, so the value is not clamped by a stale range.
  heading_->horizontalScrollBar()->setRange(horizontalScrollBar()->minimum(),
                                            horizontalScrollBar()->maximum());
  heading_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  heading_->verticalScrollBar()->setValue(0);
  heading_->show();
}

void ResultsGrid::setColumnWidthDesign(int col, int designPixels) {
  setColumnWidth(col, scaled(designPixels, this));
  syncHeading();
}

void ResultsGrid::setRowHeightsDesign(int headingDesignPixels, int rowDesignPixels) {
  // The default section size covers rows added later; the loop sets the rows that exist now.
  verticalHeader()->setDefaultSectionSize(scaled(rowDesignPixels, this));
  for (int row = 0; row < model_->rowCount(); ++row)
    setRowHeight(row, scaled(row == 0 ? headingDesignPixels : rowDesignPixels, this));
  syncHeading();
}

ResultsGrid::Rect ResultsGrid::selectionRect() const {
  const QItemSelection sel = selectionModel()->selection();
  if (sel.isEmpty()) {
    const QModelIndex cur = currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    const int col = cur.isValid() ? cur.column() : 0;
    // A Rect is {left, top, right, bottom}: column, row, column, row. With no current cell the
    // result is cell (0, 0).
    return {col, row, col, row};
  }
  Rect r{sel.first().left(), sel.first().top(), sel.first().right(), sel.first().bottom()};
  // The result is the bounding box of every range. Columns 1–3 of rows 2–4 plus columns 5–6 of
  // rows 1–2 give left 1, top 1, right 6, bottom 4.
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
  // A corner outside the table leaves the old selection untouched.
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  selectionModel()->select(QItemSelection(topLeft, bottomRight),
                           QItemSelectionModel::ClearAndSelect);
}

void ResultsGrid::selectAllCells() {
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  // The rectangle runs from column 0, row 0 to the last column and the last row.
  if (rows > 0 && cols > 0) selectRect({0, 0, cols - 1, rows - 1});
}

int ResultsGrid::contentWidth() const {
  int width = 0;
  // The size limits of the results windows are built from these sums, which are in screen pixels
  // after scaling.
  for (int col = 0; col < model_->columnCount(); ++col) width += columnWidth(col);
  return width;
}

int ResultsGrid::contentHeight() const {
  int height = 0;
  for (int row = 0; row < model_->rowCount(); ++row) height += rowHeight(row);
  return height;
}

}  // namespace pvo::gui
