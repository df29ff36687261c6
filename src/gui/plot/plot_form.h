#pragma once
// The plot window (window 6): one tab per plot of the program state's plot list above a
// scrolling view that draws the plot shown. The mouse moves the plot, resizes it from its
// bottom-right corner and drags its texts (the rules are the core's PlotWindowModel; the view
// draws the rubber band the model keeps); a double click or a right click asks for the plot or
// text dialog, a right click on a tab for the tab dialog. Copy Window puts the whole plot, drawn
// from its origin at its own size, on the clipboard as a picture.
//
// Beside the plot, a table lists the points of its curves (the X values and each curve's Y
// values under their axis titles); its context menu copies them as tab-separated text or saves
// them as CSV. The "Points" button above the table shows and hides it.
//
// The window exists for the whole run and is hidden when closed or when its last plot goes.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

#include "core/model/state.h"
#include "core/plot/plot_interaction.h"
#include "gui/widgets/gform.h"

class QScrollArea;
class QSplitter;
class QTabBar;
class QTableWidget;
class QToolButton;

namespace pvo::gui {

class TPlotForm;

/// The drawing surface of the plot window: widget coordinates are plot coordinates.
class PlotView : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(TPlotForm* form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TPlotForm* form_;
  QPixmap dragBackground_;  // the plot as drawn when a drag began, under the rubber band
  bool dragBackgroundValid_ = false;
};

class TPlotForm : public TGForm {
  Q_OBJECT

 public:
  explicit TPlotForm(model::ProgramState& state, QWidget* parent = nullptr);

  plot::PlotWindowModel& plotModel() { return model_; }
  /// The plot shown, or nullptr.
  plot::TPlotWInfo* MPtr() { return model_.MPtr(); }
  bool hasPlots() const { return !state_.PlotList.empty(); }

  /// Appends a plot of kind `plotType` made from `curves` (legend entries measured in the
  /// window font), adds its tab and shows it. The caller brings the window to the front.
  void MakeNewPlot(int plotType, std::vector<plot::PlotInfoRec> curves);
  /// The plot list was replaced (a parameter file was read): the tabs are made again from it
  /// and the first plot is shown; with no plots the window is hidden.
  void PlotsReplaced();
  /// Sets the title and tab caption of plot `tabIndex` (UTF-8; stored cut to 255 characters).
  void RenamePlot(int tabIndex, const QString& title);
  /// Removes plot `tabIndex`; the first plot is shown afterwards, or the window is hidden.
  void DisposePlot(int tabIndex);
  /// Removes every plot and hides the window.
  void DisposeAllPlots();

  /// Edit > Copy Window: the whole plot, drawn from its origin at its own size (render::
  /// WholePlotSize) whatever the window shows of it, on the clipboard as a picture.
  void CopyWindow() override;
  /// Edit > Copy (Ctrl+C) while the points table has the focus: the points as PointsText.
  bool CopySelection() override;
  bool CanCopySelection() const override;
  /// The picture Copy Window puts on the clipboard.
  QImage clientImage();
  /// Writes the plot shown to `path` (in the platform's encoding): a PNG image, an SVG drawing or
  /// a PDF page of `size` pixels (empty: the whole plot's size, render::WholePlotSize), drawn as
  /// `pvorvano-cli plot` draws it, or with ".csv" the points of its curves as a table. Written
  /// whole or not at all; throws pvo::FileError naming the file (also for any other extension).
  /// Nothing to do without a plot.
  void ExportPlot(const std::string& path, QSize size = {});

  /// Width [px] of a legend text (Windows-1252) in the font legend entries are measured in
  /// (Arial 12 points, regular: 16 px at 96 pixels per inch).
  static int LegendTextWidth(const std::string& text);

  QTabBar* PlotTabControl = nullptr;
  QScrollArea* scrollArea() const { return scroll_; }
  PlotView* view() const { return view_; }
  /// The table of the shown plot's points, and the button that shows or hides it.
  QTableWidget* pointsTable() const { return pointsTable_; }
  QToolButton* pointsButton() const { return pointsButton_; }
  /// Fills the points table again from the plot shown (after a dialog changed its curves).
  void RefreshPoints();
  /// The points table's selected cells (the whole table when none is selected) as
  /// tab-separated text, headings first, lines ended by LF.
  QString PointsText() const;
  /// The points table's "Save as CSV...": asks for a file and writes the curves' points.
  void SavePointsAsCsv();

 signals:
  /// A double click or right click on the plot area asks for the plot dialog.
  void plotDialogRequested();
  /// A double click or right click on text `textNo` (1-based) asks for the text dialog.
  void textDialogRequested(int textNo);
  /// A right press on tab `tabIndex` (0-based, now the tab shown), before its tab dialog opens.
  void tabInfoRequested(int tabIndex);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PlotView;
  void PlotTabControlChange(int tabIndex);
  /// The tab dialog for tab `tabIndex` (the tab shown): OK renames the plot, "Delete" removes it.
  void PlotTabControlMouseDown(int tabIndex);
  void rebuildTabs();
  void tabsChanged();
  void showDialog(const std::optional<plot::DialogRequest>& dialog);
  void applyCursor(plot::PlotCursor cursor);
  /// Makes the view at least as large as the last drawing plus a 50 px margin.
  void updateScrollRange();

  void showPointsMenu(const QPoint& at);

  model::ProgramState& state_;
  plot::PlotWindowModel model_;
  QScrollArea* scroll_ = nullptr;
  PlotView* view_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTableWidget* pointsTable_ = nullptr;
  QToolButton* pointsButton_ = nullptr;
};

}  // namespace pvo::gui
