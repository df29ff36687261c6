#include "core/plot/plot_interaction.h"

#include <cmath>
#include <cstdint>

#include "core/plot/axis.h"

namespace pvo::plot {

namespace {

constexpr std::int32_t kSmallestAxisFont = 8;  // [screen px]

void offsetRect(Rect& r, std::int32_t dx, std::int32_t dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

}  // namespace

bool PtInRect(const Rect& r, Point pt) {
  return pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom;
}

int InTextRect(const TPlotWInfo& plot, Point pt) {
  for (std::size_t i = 0; i < plot.PlotText.size(); ++i) {
    if (PtInRect(plot.PlotText[i].theRect, pt)) return static_cast<int>(i);
  }
  return -1;
}

void OffsetTexts(TPlotWInfo& plot, std::int32_t dx, std::int32_t dy) {
  for (PlotTextRec& t : plot.PlotText) offsetRect(t.theRect, dx, dy);
}

void RescaleTexts(TPlotWInfo& plot, const Rect& oldRect) {
  const std::int64_t L = plot.PlotClipRect.Left;
  const std::int64_t T = plot.PlotClipRect.Top;
  const std::int64_t R = plot.PlotClipRect.Right;
  const std::int64_t B = plot.PlotClipRect.Bottom;
  const std::int64_t R0 = oldRect.Right;
  const std::int64_t B0 = oldRect.Bottom;
  for (PlotTextRec& t : plot.PlotText) {
    const std::int64_t left = t.theRect.Left;
    const std::int64_t top = t.theRect.Top;
    // The anchor keeps its fraction of the plot's width (integer division, truncating toward
    // zero) and of its height (rounded to the nearest pixel, halves to even). A plot that had
    // collapsed to no width or no height gives no fraction: the texts then stay where they are.
    std::int64_t dx = 0;
    if (R0 != L) dx = L + ((R - L) * (left - L)) / (R0 - L) - left;
    std::int64_t dy = 0;
    if (B0 != T) {
      const long double v = static_cast<long double>(B - T) * static_cast<long double>(top - T) /
                                static_cast<long double>(B0 - T) +
                            static_cast<long double>(T) - static_cast<long double>(top);
      dy = static_cast<std::int64_t>(roundHalfEven(v));
    }
    offsetRect(t.theRect, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    // The font is made again at the next drawing.
    t.HF = false;
  }
  // Axis numbers stay readable on a shrunken plot.
  for (std::size_t a = 1; a <= 3; ++a) {
    if (plot.AxisSizeNo[a] < kSmallestAxisFont) plot.AxisSizeNo[a] = kSmallestAxisFont;
  }
}

// ---- the plot shown
// ------------------------------------------------------------------------------

TPlotWInfo* PlotWindowModel::MPtr() {
  if (CurrentPlot < 1 || static_cast<std::size_t>(CurrentPlot) > plots_->size()) return nullptr;
  return &(*plots_)[static_cast<std::size_t>(CurrentPlot - 1)];
}

const TPlotWInfo* PlotWindowModel::MPtr() const {
  if (CurrentPlot < 1 || static_cast<std::size_t>(CurrentPlot) > plots_->size()) return nullptr;
  return &(*plots_)[static_cast<std::size_t>(CurrentPlot - 1)];
}

void PlotWindowModel::SelectTab(int tabIndex) {
  if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= plots_->size()) return;
  CurrentPlot = tabIndex + 1;
}

void PlotWindowModel::SelectLast() {
  CurrentPlot = static_cast<int>(plots_->size());
}

void PlotWindowModel::Reset() {
  CurrentPlot = plots_->empty() ? 0 : 1;
  IsDblClick = Moveit = Resizeit = MoveText = false;
}

void PlotWindowModel::RenamePlot(int tabIndex, const std::string& title) {
  if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= plots_->size()) return;
  (*plots_)[static_cast<std::size_t>(tabIndex)].Title = title.substr(0, kPlotTitleCapacity);
}

bool PlotWindowModel::DisposePlot(int tabIndex) {
  if (tabIndex >= 0 && static_cast<std::size_t>(tabIndex) < plots_->size())
    plots_->erase(plots_->begin() + tabIndex);
  // A drag of the removed plot must not be applied to the next one.
  Moveit = Resizeit = MoveText = false;
  CurrentPlot = plots_->empty() ? 0 : 1;
  return !plots_->empty();
}

void PlotWindowModel::DisposeAllPlots() {
  while (!plots_->empty()) DisposePlot(static_cast<int>(plots_->size()) - 1);
}

// ---- mouse
// ----------------------------------------------------------------------------------------

std::optional<DialogRequest> PlotWindowModel::MouseDown(MouseButton button, Point pt,
                                                        PlotCursor& cursor) {
  cursor = PlotCursor::Unchanged;
  TPlotWInfo* p = MPtr();
  if (p == nullptr) return std::nullopt;
  p->LastClickPt = pt;
  if (button == MouseButton::Right) {
    // A right click opens the dialog as a double click does, and starts nothing.
    std::optional<DialogRequest> dialog = DblClick();
    IsDblClick = false;
    return dialog;
  }
  if (button == MouseButton::Left && !IsDblClick) {
    press_ = pt;
    p->oldRight = p->PlotClipRect.Right;
    p->oldBottom = p->PlotClipRect.Bottom;
    p->SelectedTextNo = InTextRect(*p, pt);
    if (PtInRect(p->ReSizeRect, pt)) {
      p->oldPlotClipRect = p->PlotClipRect;
      Resizeit = true;
      Moveit = MoveText = false;
      DownX = pt.X;
      DownY = pt.Y;
      cursor = PlotCursor::SizeNWSE;
    } else if (p->SelectedTextNo >= 0) {
      MoveText = true;
      Moveit = Resizeit = false;
      p->PlotTextRect = p->PlotText[static_cast<std::size_t>(p->SelectedTextNo)].theRect;
      DownX = pt.X;
      DownY = pt.Y;
      cursor = PlotCursor::Drag;
    } else if (PtInRect(p->PlotClipRect, pt)) {
      Moveit = true;
      MoveText = Resizeit = false;
      HoldDownX = DownX = pt.X;
      HoldDownY = DownY = pt.Y;
      cursor = PlotCursor::SizeAll;
    }
    p->PlotRect = p->PlotClipRect;
  }
  IsDblClick = false;
  return std::nullopt;
}

void PlotWindowModel::updateRubberBand(Point pt) {
  TPlotWInfo* p = MPtr();
  if (p == nullptr) return;
  if (MoveText) {
    offsetRect(p->PlotTextRect, pt.X - DownX, pt.Y - DownY);
  } else if (Moveit) {
    offsetRect(p->PlotRect, pt.X - DownX, pt.Y - DownY);
  } else if (Resizeit) {
    p->PlotRect.Right = pt.X;
    p->PlotRect.Bottom = pt.Y;
  } else {
    return;
  }
  DownX = pt.X;
  DownY = pt.Y;
}

PlotCursor PlotWindowModel::MouseMove(Point pt) {
  const TPlotWInfo* p = MPtr();
  if (p == nullptr) return PlotCursor::Arrow;
  PlotCursor cursor = PlotCursor::Arrow;
  if (Moveit)
    cursor = PlotCursor::Drag;
  else if (Resizeit)
    cursor = PlotCursor::SizeNWSE;
  else if (InTextRect(*p, pt) >= 0)
    cursor = PlotCursor::Arrow;
  else if (PtInRect(p->ReSizeRect, pt))
    cursor = PlotCursor::SizeAll;
  else if (PtInRect(p->PlotClipRect, pt))
    cursor = PlotCursor::Cross;
  updateRubberBand(pt);
  return cursor;
}

bool PlotWindowModel::MouseUp(Point pt) {
  lastReleaseChanged_ = false;
  TPlotWInfo* p = MPtr();
  if (p == nullptr) return false;
  // A press and release without a move in between is a plain click: it starts a drag but
  // must not resize the plot to wherever in the grip square it fell.
  if (Resizeit && pt == press_) Resizeit = false;
  const TPlotWInfo before = *p;
  // The rubber band first follows the mouse to where the button came up, so that the plot, its
  // texts and the dragged text all land where the mouse let go even when no move event reported
  // the last stretch of the drag.
  updateRubberBand(pt);
  if (Moveit) {
    p->PlotClipRect = p->PlotRect;
    OffsetTexts(*p, pt.X - HoldDownX, pt.Y - HoldDownY);
    p->H0 = p->PlotClipRect.Left;
    p->VMax = p->PlotClipRect.Top;
    p->HMax = p->PlotClipRect.Right;
    p->V0 = p->PlotClipRect.Bottom;
  } else if (Resizeit) {
    // The top-left corner stays; the bottom-right corner goes where the mouse let go.
    p->H0 = p->PlotClipRect.Left;
    p->VMax = p->PlotClipRect.Top;
    p->HMax = DownX;
    p->V0 = DownY;
    p->PlotClipRect.Right = DownX;
    p->PlotClipRect.Bottom = DownY;
    RescaleTexts(*p, p->oldPlotClipRect);
  } else if (MoveText) {
    if (p->SelectedTextNo >= 0 && static_cast<std::size_t>(p->SelectedTextNo) < p->PlotText.size())
      p->PlotText[static_cast<std::size_t>(p->SelectedTextNo)].theRect = p->PlotTextRect;
  }
  Moveit = Resizeit = MoveText = false;
  lastReleaseChanged_ = p->H0 != before.H0 || p->HMax != before.HMax || p->V0 != before.V0 ||
                        p->VMax != before.VMax || p->PlotText != before.PlotText ||
                        p->AxisSizeNo != before.AxisSizeNo;
  return true;
}

std::optional<DialogRequest> PlotWindowModel::DblClick() {
  IsDblClick = true;
  const TPlotWInfo* p = MPtr();
  if (p == nullptr) return std::nullopt;
  const int k = InTextRect(*p, p->LastClickPt);
  if (k >= 0) return DialogRequest{DialogRequest::Kind::Text, k + 1};
  return DialogRequest{DialogRequest::Kind::Plot, 0};
}

std::optional<Rect> PlotWindowModel::RubberBand() const {
  const TPlotWInfo* p = MPtr();
  if (p == nullptr) return std::nullopt;
  if (MoveText) return p->PlotTextRect;
  if (Moveit || Resizeit) return p->PlotRect;
  return std::nullopt;
}

}  // namespace pvo::plot
