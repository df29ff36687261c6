#pragma once
// What the mouse and the tabs do to the plots of the plot window, without the window: the hit
// test of the plot texts, the press / move / release cycle that moves the plot, resizes it from
// its bottom-right corner or drags one text (with the rubber band that follows the mouse), the
// double-click rule that picks the dialog to open, and selecting, renaming and disposing of
// plots. The window forwards its events here, draws the plot and the rubber band, and sets the
// cursor this returns.
//
// The plots are the program state's plot list (ProgramState::PlotList); tab i (0-based) shows
// plot i.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// Index (0-based) of the first text of `plot` whose box contains `pt` (left and top edges
/// inclusive, right and bottom exclusive), or -1 when none does.
int InTextRect(const TPlotWInfo& plot, Point pt);

/// Whether `pt` lies in `r` (left and top edges inclusive, right and bottom exclusive).
bool PtInRect(const Rect& r, Point pt);

enum class MouseButton : std::uint8_t { Left, Right, Other };

/// Cursor shapes of the plot window.
enum class PlotCursor : std::uint8_t {
  Arrow,
  Cross,      // inside the plot rectangle
  SizeAll,    // four-way arrows: over the grip square, and when a press starts moving the plot
  SizeNWSE,   // diagonal arrows: resizing
  Drag,       // dragging a text or moving the plot
  Unchanged,  // the press changed nothing
};

/// The dialog a double click (or a right click) asks for.
struct DialogRequest {
  enum class Kind : std::uint8_t { Plot, Text };
  Kind kind = Kind::Plot;
  int TextNo = 0;  // 1-based number of the text (Kind::Text)
  friend bool operator==(const DialogRequest&, const DialogRequest&) = default;
};

/// Moves every text box of `plot` by (dx, dy) (all four sides).
void OffsetTexts(TPlotWInfo& plot, std::int32_t dx, std::int32_t dy);

/// After a resize that kept the top-left corner of the plot rectangle (L, T) and moved its
/// bottom-right corner from (oldRect.Right, oldRect.Bottom) to (PlotClipRect.Right,
/// PlotClipRect.Bottom): moves each text so that its anchor keeps its relative place (integer
/// arithmetic horizontally, rounded floating point vertically), releases the text fonts so
/// they are made again, and raises axis font sizes below 8 to 8.
void RescaleTexts(TPlotWInfo& plot, const Rect& oldRect);

/// The mouse state of the plot window and the plot it shows.
class PlotWindowModel {
 public:
  explicit PlotWindowModel(std::vector<TPlotWInfo>& plots) : plots_(&plots) {}

  // ---- the plot shown --------------------------------------------------------------------------
  /// 1-based number of the plot shown; 0 when there is none.
  int CurrentPlot = 0;
  /// The plot shown, or nullptr.
  TPlotWInfo* MPtr();
  const TPlotWInfo* MPtr() const;
  std::vector<TPlotWInfo>& PlotList() { return *plots_; }
  const std::vector<TPlotWInfo>& PlotList() const { return *plots_; }

  /// Shows the plot of tab `tabIndex` (0-based); ignored when there is no such tab.
  void SelectTab(int tabIndex);
  /// Shows the last plot of the list (the one just added).
  void SelectLast();
  /// The list was replaced (a file was opened): the first plot is shown, if there is one, and
  /// any drag in progress is forgotten.
  void Reset();

  /// Sets the title (tab caption) of plot `tabIndex`, cut to 255 characters.
  void RenamePlot(int tabIndex, const std::string& title);
  /// Removes plot `tabIndex` with everything it owns; the first plot becomes the one shown.
  /// Returns false when no plot is left (the window then hides itself).
  bool DisposePlot(int tabIndex);
  /// Removes every plot, last first.
  void DisposeAllPlots();

  // ---- mouse ------------------------------------------------------------------------------------
  bool IsDblClick = false;            // the next left press is the second press of a double click
  bool Moveit = false;                // moving the plot
  bool Resizeit = false;              // resizing the plot from its bottom-right corner
  bool MoveText = false;              // dragging the text SelectedTextNo
  std::int32_t DownX = 0, DownY = 0;  // mouse position at the last rubber-band update
  std::int32_t HoldDownX = 0, HoldDownY = 0;  // mouse position when moving the plot started

  /// A button pressed at `pt`. A right press asks for a dialog (as a double click); a left
  /// press may start moving, resizing or dragging a text. Returns the dialog asked for, if any;
  /// `cursor` receives the cursor the press sets.
  std::optional<DialogRequest> MouseDown(MouseButton button, Point pt, PlotCursor& cursor);
  /// The mouse moved to `pt` (any button state): updates the rubber band; returns the cursor.
  PlotCursor MouseMove(Point pt);
  /// The button was released at `pt`: applies the move, resize or text drag. Returns true
  /// when the window must repaint (always, once a plot is shown). A resize released where it
  /// was pressed is a plain click on the grip and changes nothing.
  bool MouseUp(Point pt);
  /// Whether the last release moved or resized the plot or moved a text: only then is the
  /// file modified.
  bool LastReleaseChanged() const { return lastReleaseChanged_; }
  /// Forgets a move, resize or text drag without applying it.
  void CancelDrag() { Moveit = Resizeit = MoveText = false; }
  /// A double click (the press that follows it starts nothing): the text dialog for the text
  /// under the last press, else the plot dialog. nullopt when no plot is shown.
  std::optional<DialogRequest> DblClick();

  /// The rubber band to draw now: the plot's while moving or resizing, the text's while
  /// dragging one; nullopt when idle.
  std::optional<Rect> RubberBand() const;

 private:
  bool dragging() const { return Moveit || Resizeit || MoveText; }
  void updateRubberBand(Point pt);

  std::vector<TPlotWInfo>* plots_;
  Point press_;                      // where the last left press started a drag
  bool lastReleaseChanged_ = false;  // the last release changed the plot
};

}  // namespace pvo::plot
