#include "core/plot/draw_plot.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/plot/axis.h"
#include "core/plot/axis_labels.h"
#include "core/plot/draw_session.h"
#include "core/plot/line_style.h"
#include "core/plot/number_label.h"
#include "core/plot/plot_symbols.h"
#include "core/plot/plot_texts.h"
#include "core/plot/spline.h"

namespace pvo::plot {

namespace {

constexpr Rgb kWhite{255, 255, 255};

// Axis font indices of the plot record.
constexpr std::size_t kXAxisFont = 1;
constexpr std::size_t kLeftAxisFont = 2;
constexpr std::size_t kRightAxisFont = 3;

// Start values of LastLabelPoint: far enough off that the first label is always drawn.
constexpr std::int32_t kNoXLabelYet = -1000;
constexpr std::int32_t kNoYLabelYet = -100;
// A Y label closer than this to the previous one is left out [px] (left axis, right axis).
constexpr std::int32_t kLeftLabelDistance = 10;
constexpr std::int32_t kRightLabelDistance = 20;
// Gap between the plot rectangle and the Y labels [screen px].
constexpr double kYLabelGap = 3;

// Pen types: 1 solid, 3 thick, 6 the one-pixel grid pen.
constexpr int kSolidPen = 1;
constexpr int kThickPen = 3;
constexpr int kGridPen = 6;

std::size_t pointCount(const PlotInfoRec& c) {
  return std::min(c.XYData[kX].size(), c.XYData[kY].size());
}

bool intersects(const Rect& a, const Rect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Tick and grid lines come in order along their axis, so a line on the pixel of the line
// before it is the only repeat there can be. Skipping repeats bounds the lines an axis draws by
// its length in pixels, whatever tick counts a file stores.
class OncePerPixel {
 public:
  /// True the first time in a row that `position` comes.
  bool Take(std::int32_t position) {
    if (last_ && *last_ == position) return false;
    last_ = position;
    return true;
  }

 private:
  std::optional<std::int32_t> last_;
};

FontSpec axisFont(const DrawSession& s, std::size_t index, std::int32_t size) {
  const TPlotWInfo& p = s.plot;
  return PlotFont(p.AxisFontNo[index], size, OrientationType::Horiz, p.AxisColorNo[index],
                  p.AxisStyleNo[index], s.context.PlotScale, s.printing());
}

// Lays out and draws one number label in the axis font `index`; the axis font stays selected.
void drawLabel(DrawSession& s, LabelKind kind, std::int32_t x, std::int32_t y,
               const std::string& text, std::size_t index, LabelState& state) {
  const std::int32_t size = s.plot.AxisSizeNo[index];
  const TextMeasure measure = [&](std::string_view piece, std::int32_t pieceSize) {
    s.SelectFont(axisFont(s, index, pieceSize));
    return s.canvas.MeasureText(piece);
  };
  const LabelLayout layout =
      DrawNumberLabel(kind, x, y, text, size, s.context.PlotScale, measure, state);
  for (const LabelPiece& piece : layout.Pieces) {
    s.SelectFont(axisFont(s, index, piece.Size));
    s.DrawTextAt(piece.At.X, piece.At.Y, piece.Text, piece.H, piece.V);
  }
  s.SelectFont(axisFont(s, index, size));
}

void drawXAxis(DrawSession& s, const PlotInfoRec& curve, std::int32_t tickLength) {
  TPlotWInfo& p = s.plot;
  s.SelectFont(axisFont(s, kXAxisFont, p.AxisSizeNo[kXAxisFont]));
  LabelState state;
  state.LastLabelPoint.X = kNoXLabelYet;
  state.MaxYAxisWidth = p.MaxYAxisWidth;
  const std::int32_t offset = roundPx(1.5 * s.canvas.MeasureText("TEST").Height);
  const std::int32_t minorLength = roundPx(p.MinorTickSize * s.context.PlotScale);
  std::int32_t previous = p.H0;
  OncePerPixel major;
  OncePerPixel minor;
  OncePerPixel label;
  for (const Tick& tick : ReadableTicks(axisOf(curve, p, kX))) {
    const std::int32_t x = tick.Position;
    // A label on the pixel column of the one before is skipped by the overlap rule, unless its
    // font measures nothing (a size of 0 in a damaged file): then it would be printed over it.
    // A label left of where the previous one ends is never drawn (the rule the label layout
    // applies first): it is passed over here without laying it out.
    const bool covered = state.LastLabelPoint.X > 0 && x < state.LastLabelPoint.X;
    if (tick.ShowLabel && !covered && label.Take(x)) {
      drawLabel(s, LabelKind::X, x, p.V0 + offset, tick.Label, kXAxisFont, state);
    }
    if (!major.Take(x)) {
      // Already drawn: a further line on the same pixel would add nothing to the picture.
    } else if (!curve.GridLines[kX]) {
      s.canvas.Line({x, p.V0}, {x, p.V0 - tickLength});
      s.canvas.Line({x, p.VMax}, {x, p.VMax + tickLength});
    } else if (p.H0 < x && x < p.HMax) {
      s.SetLinePen(kGridPen, p.GridLineColorNo);
      s.canvas.Line({x, p.VMax}, {x, p.V0 - 1});
      s.SetLinePen(kSolidPen, p.BorderColorNo);
    }
    for (std::int32_t m :
         MinorTickPositions(previous, x, curve.MinorTicks[kX], curve.LogLinear[kX])) {
      if (!minor.Take(m)) continue;
      s.canvas.Line({m, p.V0}, {m, p.V0 - minorLength});
      s.canvas.Line({m, p.VMax}, {m, p.VMax + minorLength});
    }
    previous = x;
  }
}

void drawYAxis(DrawSession& s, const PlotInfoRec& curve, std::int32_t tickLength) {
  TPlotWInfo& p = s.plot;
  const double scale = s.context.PlotScale;
  LabelState state;
  state.LastLabelPoint.Y = kNoYLabelYet;
  state.MaxYAxisWidth = p.MaxYAxisWidth;
  const bool first = curve.PlotNo <= 1;
  // With a right-hand axis the right edge carries that axis's own tick marks, not the left's.
  const bool rightAxis = p.Curves.size() > 1 && p.Curves[1].DoYScale;
  const bool drawsRight = p.YScale == 2 && curve.DoYScale;
  const bool marksRight = drawsRight || (first && !rightAxis);
  const std::int32_t minorLength = roundPx(p.MinorTickSize * scale);
  std::int32_t previous = p.V0;
  OncePerPixel major;
  OncePerPixel minor;
  OncePerPixel label;
  for (const Tick& tick : ReadableTicks(axisOf(curve, p, kY))) {
    const std::int32_t y = tick.Position;
    // The clipboard keeps every Y label, but a label on the pixel row of the one before it
    // would only be printed over it.
    if (tick.ShowLabel && label.Take(y)) {
      // The first curve labels the left axis; a second curve with its own scale the right one.
      if (p.YScale == 1 && curve.PlotNo == 1) {
        s.SelectFont(axisFont(s, kLeftAxisFont, p.AxisSizeNo[kLeftAxisFont]));
        const std::int32_t x0 = p.H0 - roundPx(kYLabelGap * scale);
        if (YLabelWanted(y, state, kLeftLabelDistance, s.toClipboard())) {
          state.LastLabelPoint = {x0, y};
          drawLabel(s, LabelKind::LeftY, x0, roundPx(y - scale), tick.Label, kLeftAxisFont, state);
        }
      } else if (p.YScale == 2 && curve.DoYScale) {
        s.SelectFont(axisFont(s, kRightAxisFont, p.AxisSizeNo[kRightAxisFont]));
        const std::int32_t x0 = p.HMax + roundPx(kYLabelGap * scale);
        if (YLabelWanted(y, state, kRightLabelDistance, s.toClipboard())) {
          state.LastLabelPoint = {x0, y};
          drawLabel(s, LabelKind::RightY, x0, roundPx(y - scale), tick.Label, kRightAxisFont,
                    state);
        }
      }
    }
    if (!major.Take(y)) {
      // Already drawn on this pixel row.
    } else if (!curve.GridLines[kY]) {
      if (curve.PlotNo == 1) s.canvas.Line({p.H0, y}, {p.H0 + tickLength, y});
      if (marksRight) s.canvas.Line({p.HMax, y}, {p.HMax - tickLength, y});
    } else if (drawsRight) {
      // The grid lines are the left axis's: the right one marks its own values on its edge.
      s.canvas.Line({p.HMax, y}, {p.HMax - tickLength, y});
    } else if (curve.PlotNo == 1 && p.VMax < y && y < p.V0) {
      s.SetLinePen(kGridPen, p.GridLineColorNo);
      s.canvas.Line({p.HMax - 1, y}, {p.H0 + 1, y});
      s.SetLinePen(kSolidPen, p.BorderColorNo);
    }
    for (std::int32_t m :
         MinorTickPositions(previous, y, curve.MinorTicks[kY], curve.LogLinear[kY])) {
      if (!minor.Take(m)) continue;
      if (p.YScale == 1) {
        s.canvas.Line({p.H0, m}, {p.H0 + minorLength, m});
        if (marksRight) s.canvas.Line({p.HMax, m}, {p.HMax - minorLength, m});
      } else if (drawsRight) {
        s.canvas.Line({p.HMax, m}, {p.HMax - minorLength, m});
      }
    }
    previous = y;
  }
  p.MaxYAxisWidth = state.MaxYAxisWidth;
}

void drawCurveLine(DrawSession& s, const PlotInfoRec& curve, bool smooth) {
  TPlotWInfo& p = s.plot;
  if (!s.toClipboard()) s.canvas.SetClip(p.PlotClipRect);
  if (const auto pen = CurvePenType(curve.LineNo)) s.SetLinePen(*pen, curve.ColorNo);
  s.currentColor = curve.ColorNo;
  const std::size_t n = pointCount(curve);
  if (curve.LineNo != 0 && n >= 2) {
    std::vector<Point> points;
    if (smooth) {
      points = SplineCurvePoints(curve, p);
    } else {
      const AxisScale xAxis = axisOf(curve, p, kX);
      const AxisScale yAxis = axisOf(curve, p, kY);
      for (std::size_t i = 0; i < n; ++i) {
        points.push_back(
            {MapToScreen(xAxis, curve.XYData[kX][i]), MapToScreen(yAxis, curve.XYData[kY][i])});
      }
    }
    s.canvas.Polyline(points);
  }
  s.canvas.SetClip(s.TargetClip());
}

void drawCurveSymbols(DrawSession& s, const PlotInfoRec& curve) {
  TPlotWInfo& p = s.plot;
  if (!s.toClipboard()) s.canvas.SetClip(p.PlotClipRect);
  const AxisScale xAxis = axisOf(curve, p, kX);
  const AxisScale yAxis = axisOf(curve, p, kY);
  // The plot rectangle grown by one pixel, right and bottom edges exclusive.
  const Rect& r = p.PlotClipRect;
  for (std::size_t i = 0; i < pointCount(curve); ++i) {
    const Point at{MapToScreen(xAxis, curve.XYData[kX][i]),
                   MapToScreen(yAxis, curve.XYData[kY][i])};
    if (at.X < r.Left - 1 || at.X >= r.Right + 1 || at.Y < r.Top - 1 || at.Y >= r.Bottom + 1) {
      continue;
    }
    DrawSymbol(s.canvas, at, curve.SymbolNo, curve.ColorNo, s.context.PlotScale);
    s.currentColor = curve.ColorNo;
  }
  s.canvas.SetClip(s.TargetClip());
}

void drawPlotFrame(DrawSession& s) {
  const TPlotWInfo& p = s.plot;
  s.SetLinePen(p.BorderPenThick ? kThickPen : kSolidPen, p.BorderColorNo);
  const std::vector<Point> lowerRight{{p.H0, p.V0}, {p.HMax, p.V0}, {p.HMax, p.VMax}};
  const std::vector<Point> upperLeft{{p.H0, p.V0}, {p.H0, p.VMax}, {p.HMax, p.VMax}};
  s.canvas.Polyline(lowerRight);
  s.canvas.Polyline(upperLeft);
}

// Axes of the curve (the X axis with the first curve only), then, when the plot rectangle is
// to be painted, its line, its symbols and the frame.
void drawCurve(DrawSession& s, const PlotInfoRec& curve) {
  TPlotWInfo& p = s.plot;
  p.LineNo = curve.LineNo;
  p.SymbolNo = curve.SymbolNo;
  p.ColorNo = curve.ColorNo;
  const std::int32_t tickLength = roundPx(p.MajorTickSize * s.context.PlotScale);
  // Sixty spline points would miss points of a longer curve: it is drawn straight.
  const bool smooth = p.doSpline && pointCount(curve) <= kMaxSmoothedPoints;
  s.currentColor = 0;

  s.SetLinePen(kSolidPen, p.BorderColorNo);
  if (curve.PlotNo == 1) drawXAxis(s, curve, tickLength);
  drawYAxis(s, curve, tickLength);

  const bool visible = s.printing() || s.toClipboard() || !s.context.Repaint ||
                       intersects(p.PlotClipRect, *s.context.Repaint);
  if (visible) {
    drawCurveLine(s, curve, smooth);
    s.SetLinePen(kSolidPen, s.currentColor);
    if (curve.SymbolNo > 0) drawCurveSymbols(s, curve);
    drawPlotFrame(s);
    s.SetLinePen(kSolidPen, s.currentColor);
  }
  s.currentColor = 0;
}

// Maps the plot rectangle onto the printed page, centred between the margins; a plot wider
// than the page is scaled down to the page width.
void placeOnPage(DrawSession& s) {
  TPlotWInfo& p = s.plot;
  const PagePlacement& page = s.context.Page;
  p.PlotClipRect = {p.H0, p.VMax, p.HMax, p.V0};
  p.HoldH0 = p.H0;
  p.HoldHMax = p.HMax;
  p.HoldV0 = p.V0;
  p.HoldVMax = p.VMax;
  p.TopMargin = page.TopMargin;
  const std::int32_t width = p.PlotMinMax.Right - p.PlotMinMax.Left;
  const std::int32_t printable = page.PageWidth - 2 * page.LeftMargin;
  const auto place = [&] {
    // The centring offset is found after the mapping, so the mapping itself uses none.
    p.CenterX = 0;
    const Point topLeft = s.ScreenToPage({p.H0, p.VMax});
    const Point bottomRight = s.ScreenToPage({p.HMax, p.V0});
    p.H0 = topLeft.X;
    p.VMax = topLeft.Y;
    p.HMax = bottomRight.X;
    p.V0 = bottomRight.Y;
    p.CenterX = (printable - roundPx(width * s.context.PlotScale)) / 2;
    p.H0 += p.CenterX;
    p.HMax += p.CenterX;
  };
  place();
  if (p.CenterX < 0 && width > 0) {
    s.context.PlotScale = static_cast<double>(printable) / width;
    p.H0 = p.HoldH0;
    p.HMax = p.HoldHMax;
    p.V0 = p.HoldV0;
    p.VMax = p.HoldVMax;
    place();
  }
}

std::int32_t toPicture(std::int32_t value) {
  return std::clamp(value, -kDeviceLimit, kDeviceLimit);
}

Rect toPicture(const Rect& r) {
  return {toPicture(r.Left), toPicture(r.Top), toPicture(r.Right), toPicture(r.Bottom)};
}

// The geometry and the sizes a drawing computes with come from the file as stored. A picture
// never reaches beyond +-kDeviceLimit pixels (the axis mapping clamps there too), so values
// beyond it (a damaged file) are brought back to it before any arithmetic: then sums such as
// the grip square around the corner, the plot's width or a text's anchor plus its extent
// cannot overflow. Every value the program itself stores lies well inside.
void clampToPicture(TPlotWInfo& plot) {
  plot.H0 = toPicture(plot.H0);
  plot.HMax = toPicture(plot.HMax);
  plot.V0 = toPicture(plot.V0);
  plot.VMax = toPicture(plot.VMax);
  plot.PlotMinMax = toPicture(plot.PlotMinMax);
  plot.MajorTickSize = toPicture(plot.MajorTickSize);
  plot.MinorTickSize = toPicture(plot.MinorTickSize);
  for (std::int32_t& size : plot.AxisSizeNo) size = toPicture(size);
  for (PlotTextRec& text : plot.PlotText) text.theRect = toPicture(text.theRect);
}

}  // namespace

Point WholePictureSize(const TPlotWInfo& drawn) {
  const auto side = [](std::int32_t reached, int least) {
    const std::int64_t wanted =
        std::max<std::int64_t>(std::int64_t{reached} + kPictureMargin, least);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(wanted, kMinPictureSide, kMaxPictureSide));
  };
  return {side(drawn.PlotMinMax.Right, kPlotWindowWidth),
          side(drawn.PlotMinMax.Bottom, kPlotWindowHeight)};
}

void DisplayPlot(TPlotWInfo& plot, Canvas& canvas, DrawContext& context) {
  clampToPicture(plot);
  DrawSession s{plot, canvas, context, 0, std::nullopt};
  plot.MaxYAxisWidth = 0;
  if (s.printing()) placeOnPage(s);

  plot.PlotClipRect = {plot.H0, plot.VMax, plot.HMax, plot.V0};
  if (!s.printing()) plot.PlotMinMax = plot.PlotClipRect;
  plot.ReSizeRect = {plot.HMax - 10, plot.V0 - 10, plot.HMax + 10, plot.V0 + 10};
  canvas.FillRect(plot.PlotClipRect, kWhite);

  plot.YScale = 0;
  plot.processedY2Scale = false;
  for (std::size_t i = 0; i < plot.Curves.size(); ++i) {
    PlotInfoRec& curve = plot.Curves[i];
    plot.doSpline = curve.DoSpline;
    plot.YScale += 1;
    plot.ZeroLine = {0, 0};
    curve.PlotNo = static_cast<std::int16_t>(i + 1);
    drawCurve(s, curve);
    if (i + 1 < plot.Curves.size()) plot.processedY2Scale = true;
  }

  DrawPlotTexts(s);

  if (s.printing()) {
    // Back to the window's coordinates: the page placement lasts one drawing.
    plot.H0 = plot.HoldH0;
    plot.HMax = plot.HoldHMax;
    plot.V0 = plot.HoldV0;
    plot.VMax = plot.HoldVMax;
    plot.PlotClipRect = {plot.H0, plot.VMax, plot.HMax, plot.V0};
    plot.ReSizeRect = {plot.HMax - 10, plot.V0 - 10, plot.HMax + 10, plot.V0 + 10};
  }
}

}  // namespace pvo::plot
