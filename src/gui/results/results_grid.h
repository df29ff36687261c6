#pragma once
// The grid of a results window: a table without fixed rows or columns whose cells are drawn
// from texts the core builds. The heading is an ordinary row 0 whose cells hold two lines.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace pvo::gui {

/// How one cell is drawn. Offsets are design pixels (96 dots per inch).
struct CellLook {
  QString line1;                           // text, or the first line of a heading cell
  QString line2;                           // second line of a heading cell ("" for none)
  Qt::Alignment align = Qt::AlignHCenter;  // AlignLeft, AlignRight or AlignHCenter
  int top1 = 4;                            // first line's top below the cell's top
  int top2 = 25;                           // second line's top below the cell's top
  int inset = 0;                           // distance from the aligned edge (left or right)
  bool bold = false;
  bool underline = false;
  bool buttonFace = false;  // filled with the button-face colour (never shown selected)
};

/// The content of a grid, supplied by its window.
struct GridSource {
  std::function<int()> rowCount;
  std::function<int()> columnCount;
  std::function<CellLook(int row, int col)> look;
};

class ResultsGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultsGridModel(GridSource source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  CellLook look(int row, int col) const { return source_.look(row, col); }
  /// The results or the tab changed: every cell is read again.
  void reload();

 private:
  GridSource source_;
};

class ResultsGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

/// The grid view: rectangular selections, no headers, fixed row and column sizes. Row 0, the
/// headings, stays in sight at the top while the other rows scroll: a second view of the same
/// model and selection shows it over the top of the viewport, and the rows scroll by pixels
/// underneath.
class ResultsGrid : public QTableView {
  Q_OBJECT

 public:
  ResultsGrid(GridSource source, QWidget* parent = nullptr);

  /// Scrolls back to the first row and column (a tab shows its table from the top).
  void scrollToOrigin();

  /// Grid lines on or off, in the rows and in the heading.
  void setGridLines(bool on);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  ResultsGridModel* gridModel() const { return model_; }

  /// Sets the width of column `col` and the heights of row 0 and the other rows, in design
  /// pixels (scaled to the screen here).
  void setColumnWidthDesign(int col, int designPixels);
  void setRowHeightsDesign(int headingDesignPixels, int rowDesignPixels);

  /// The selected rectangle (the current cell when nothing is selected).
  struct Rect {
    int left, top, right, bottom;
  };
  Rect selectionRect() const;
  void selectRect(const Rect& r);
  void selectAllCells();

  /// Sum of the column widths and of the row heights (the grid's content size) in pixels.
  int contentWidth() const;
  int contentHeight() const;

 protected:
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Gives the heading view the grid's column widths, heading height, grid lines, position and
  /// horizontal scroll position.
  void syncHeading();

  ResultsGridModel* model_;
  QTableView* heading_;
};

}  // namespace pvo::gui
