/*
 * Paints one item of the owner-drawn line, symbol and colour lists, and feeds that painting to
 * both the popup delegate and the closed combo box. PaintPlotListItem clips to the item's box,
 * fills the background, then draws through a QPainterCanvas on the same painter: a "None" text for
 * index 0 of line and symbol lists, a line sample, a symbol on white, or a colour swatch. The
 * delegate passes each row with its selected state. The combo passes its current index and whether
 * it has focus, after the style has drawn its frame with no text or icon.
 */
#include "gui/plot/plot_list_items.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "core/plot/line_style.h"
#include "core/plot/plot_symbols.h"
#include "gui/widgets/ui_metrics.h"
#include "render/qpainter_canvas.h"

namespace pvo::gui {
namespace {

// Item layout [screen px]: "None" starts 12 px right of the item's left edge; a line sample
// runs from 5 px inside the left edge to 5 px inside the right edge.
constexpr int kNoneIndent = 12;
constexpr int kLineInset = 5;
// The dotted sample: dashes of 5 px with gaps of 5 px.
constexpr int kDashLength = 5;
// Height of one list item at 96 dots per inch.
constexpr int kItemHeight = 16;

constexpr plot::Rgb kBlack{0, 0, 0};
constexpr plot::Rgb kWhite{255, 255, 255};

// The +1 turns QRect's inclusive right and bottom edges into one past them: a QRect at x 0 of
// width 20 has right() 19 and becomes right 20.
plot::Rect rectOf(const QRect& r) {
  return plot::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

/// The outline of an item's box in `color`.
void frameBox(plot::Canvas& canvas, const QRect& box, plot::Rgb color) {
  canvas.SetPen(color, plot::PenSpec{plot::PenStyle::Solid, 1});
  // With no brush the polygon is only an outline, so the fill painted before stays visible inside
  // the frame.
  canvas.SetBrush(std::nullopt);
  // The corners use QRect's inclusive edges, so the frame lies on the box's outermost pixels.
  const plot::Point corners[] = {{box.left(), box.top()},
                                 {box.right(), box.top()},
                                 {box.right(), box.bottom()},
                                 {box.left(), box.bottom()}};
  canvas.Polygon(corners);
}

void drawNone(QPainter& painter, const QRect& box, bool selectedFocused, const QPalette& palette,
              const QFont& font) {
  painter.setFont(font);
  // The highlighted-text colour is used only in the selected-focused state, matching the Highlight
  // fill painted under it.
  painter.setPen(palette.color(selectedFocused ? QPalette::HighlightedText : QPalette::Text));
  painter.drawText(box.adjusted(kNoneIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QObject::tr("None"));
}

void drawLineSample(plot::Canvas& canvas, const QRect& box, int index, bool selectedFocused) {
  const plot::Rgb color = selectedFocused ? kWhite : kBlack;
  // For a 16 px box at top 0 the sample runs at y 8.
  const int y = box.top() + box.height() / 2;
  const int left = box.left() + kLineInset;
  // For a box from x 0 to 99, left is 5 and right is 95.
  const int right = box.right() + 1 - kLineInset;
  // Dotted: each step is 10 px, with a 5 px dash and then a 5 px gap. With left 5 and right 95 the
  // dashes start at 5, 15, ..., 85. std::min cuts a last dash that would pass right.
  if (index == 3) {
    canvas.SetPen(color, plot::PenSpec{plot::PenStyle::Solid, 1});
    for (int x = left; x < right; x += 2 * kDashLength)
      canvas.Line({x, y}, {std::min(x + kDashLength, right), y});
    return;
  }
  // Index 2 gets a 2 px pen; every other index reaching here gets 1 px.
  canvas.SetPen(color, plot::PenSpec{plot::PenStyle::Solid, index == 2 ? 2 : 1});
  canvas.Line({left, y}, {right, y});
}

}  // namespace

void PaintPlotListItem(QPainter& painter, const QRect& box, PlotListKind kind, int index,
                       bool selectedFocused, const QPalette& palette, const QFont& font) {
  // A combo with no items reports current index -1, and then nothing is painted.
  if (index < 0) return;
  // The clip, pen, brush and font set below are undone by restore(), so the combo's own painter is
  // left as it was.
  painter.save();
  painter.setClipRect(box);
  painter.fillRect(box, palette.color(selectedFocused ? QPalette::Highlight : QPalette::Base));
  render::QPainterCanvas canvas(painter);
  switch (kind) {
    case PlotListKind::Line:
      if (index == 0)
        drawNone(painter, box, selectedFocused, palette, font);
      else
        drawLineSample(canvas, box, index, selectedFocused);
      break;
    case PlotListKind::Symbol:
      if (index == 0) {
        drawNone(painter, box, selectedFocused, palette, font);
      } else {
        // A symbol always sits on white; the selected-focused state shows only as a black frame.
        canvas.FillRect(rectOf(box), kWhite);
        if (selectedFocused) frameBox(canvas, box, kBlack);
        // For a box at x 0 of width 21 the centre x is 10.
        const plot::Point centre{box.left() + box.width() / 2, box.top() + box.height() / 2};
        plot::DrawSymbol(canvas, centre, index, 0, 1.0);
      }
      break;
    case PlotListKind::Color: {
      // Every colour index, 0 included, is a swatch framed in white.
      canvas.FillRect(rectOf(box), plot::PlotColor(index));
      frameBox(canvas, box, kWhite);
      break;
    }
  }
  painter.restore();
}

void PlotListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  // The delegate passes the selection state alone as selectedFocused.
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  PaintPlotListItem(*painter, option.rect, kind_, index.row(), selected, option.palette,
                    option.font);
}

QSize PlotListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The style's height is kept when it is taller; otherwise the 16 px item height, scaled, is
  // used.
  size.setHeight(std::max(size.height(), scaled(kItemHeight)));
  return size;
}

PlotListCombo::PlotListCombo(PlotListKind kind, int count, QWidget* parent)
    : QComboBox(parent), kind_(kind) {
  // The delegate is parented to the combo, so it is deleted with it.
  setItemDelegate(new PlotListDelegate(kind, this));
  // The item texts name the items for accessibility and keyboard search; they are not drawn.
  const QStringList lineNames{tr("None"), tr("Solid"), tr("Thick"), tr("Dotted")};
  // Line items past the four names, and symbol items past 0, are named by their number.
  for (int i = 0; i < count; ++i) {
    if (kind == PlotListKind::Line && i < lineNames.size())
      addItem(lineNames[i]);
    else if (kind == PlotListKind::Symbol && i == 0)
      addItem(tr("None"));
    else
      addItem(QString::number(i));
  }
}

void PlotListCombo::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Clearing the text and icon leaves the style to draw only the frame and arrow; the item is
  // painted over the edit field next.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The 1 px inset keeps the style's field border visible, and the closed box is highlighted only
  // while it has focus.
  PaintPlotListItem(painter, field.adjusted(1, 1, -1, -1), kind_, currentIndex(), hasFocus(),
                    palette(), font());
}

}  // namespace pvo::gui
