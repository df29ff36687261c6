#pragma once
// The owner-drawn lists of the plot and text dialogs: line styles, plot symbols and colour
// swatches. Each item is drawn with the plot's own drawing (the core's pens, colour table and
// symbol routine on a QPainterCanvas), so a list shows exactly what the plot draws. The same
// painting serves the open list (a delegate) and the closed combo box.

#include <QComboBox>
#include <QStyledItemDelegate>

class QPainter;

namespace pvo::gui {

/// What the items of an owner-drawn list show.
enum class PlotListKind { Line, Symbol, Color };

/// Paints item `index` of a `kind` list into `box`. `selectedFocused` is the state of the
/// current item of a focused list: highlighted background, a white line, a framed symbol.
void PaintPlotListItem(QPainter& painter, const QRect& box, PlotListKind kind, int index,
                       bool selectedFocused, const QPalette& palette, const QFont& font);

/// The items of a list in its open (popup) form.
class PlotListDelegate : public QStyledItemDelegate {
 public:
  PlotListDelegate(PlotListKind kind, QObject* parent) : QStyledItemDelegate(parent), kind_(kind) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  PlotListKind kind_;
};

/// A drop-down list of line styles, symbols or colours: items 0..count-1 drawn as the plot
/// draws them, in the open list and in the closed box.
class PlotListCombo : public QComboBox {
  Q_OBJECT

 public:
  PlotListCombo(PlotListKind kind, int count, QWidget* parent = nullptr);
  PlotListKind kind() const { return kind_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotListKind kind_;
};

}  // namespace pvo::gui
