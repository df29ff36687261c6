#include "gui/plot/plot_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/model/atomic_file.h"
#include "core/model/bytes.h"
#include "core/model/format.h"
#include "core/plot/draw_plot.h"
#include "core/plot/new_plot.h"
#include "core/plot/plot_table.h"
#include "gui/plot/mod_plot_dialog.h"
#include "gui/plot/plot_tab_bar.h"
#include "gui/plot/tab_info_dialog.h"
#include "gui/plot/text_dialog.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/msg_box.h"
#include "render/plot_picture.h"
#include "render/qpainter_canvas.h"

namespace pvo::gui {

namespace {

constexpr int kPlotWindowNumber = 6;
constexpr int kScrollMargin = plot::kPictureMargin;  // [px] beyond the last drawing's extent
constexpr int kPointsWidth = 260;  // [px] the points table's width when the window opens
constexpr int kHeadingLine = 16;   // characters of a points table heading's line on screen
constexpr int kExactTextRole = Qt::UserRole;  // a points table cell's text as copied

/// `text` broken at spaces into lines of about kHeadingLine characters.
QString wrappedHeading(const QString& text) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + word.size() > kHeadingLine) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
}

plot::Point pointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

plot::MouseButton buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return plot::MouseButton::Left;
    case Qt::RightButton:
      return plot::MouseButton::Right;
    default:
      return plot::MouseButton::Other;
  }
}

QString fromStored(const std::string& text) {
  return QString::fromStdString(model::windows1252ToUtf8(text));
}

plot::Rect rectOf(const QRect& r) {
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

/// Draws `plot` on `painter` for `target`; the painter's device is white where nothing is drawn.
void drawPlot(plot::TPlotWInfo& plot, QPainter& painter, plot::DrawTarget target, QRect clip,
              std::optional<QRect> repaint) {
  render::QPainterCanvas canvas(painter);
  plot::DrawContext context;
  context.Target = target;
  context.PlotScale = 1;
  context.ClipRgn = rectOf(clip);
  if (repaint) context.Repaint = rectOf(*repaint);
  plot::DisplayPlot(plot, canvas, context);
}

}  // namespace

// ---- the view
// ------------------------------------------------------------------------------------

PlotView::PlotView(TPlotForm* form) : QWidget(nullptr), form_(form) {
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void PlotView::paintEvent(QPaintEvent* event) {
  plot::TPlotWInfo* p = form_->MPtr();
  if (p == nullptr) return;
  QPainter painter(this);
  const std::optional<plot::Rect> band = form_->model_.RubberBand();
  if (band) {
    // While the mouse drags, the plot stays as it was drawn when the drag began and only the
    // outline that follows the mouse is drawn again.
    if (!dragBackgroundValid_ || dragBackground_.size() != size()) {
      dragBackground_ = QPixmap(size());
      dragBackground_.fill(Qt::white);
      QPainter bg(&dragBackground_);
      drawPlot(*p, bg, plot::DrawTarget::Screen, rect(), std::nullopt);
      dragBackgroundValid_ = true;
    }
    painter.drawPixmap(event->rect(), dragBackground_, event->rect());
    const QRect outline =
        QRect(QPoint(band->Left, band->Top), QPoint(band->Right - 1, band->Bottom - 1))
            .normalized();
    QPen pen(Qt::black, 0, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    return;
  }
  dragBackgroundValid_ = false;
  drawPlot(*p, painter, plot::DrawTarget::Screen, rect(), event->rect());
  form_->updateScrollRange();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  plot::PlotCursor cursor = plot::PlotCursor::Unchanged;
  const std::optional<plot::DialogRequest> dialog =
      form_->model_.MouseDown(buttonOf(event->button()), pointOf(event), cursor);
  form_->applyCursor(cursor);
  if (form_->model_.RubberBand()) update();
  form_->showDialog(dialog);
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  const bool dragging = form_->model_.RubberBand().has_value();
  form_->applyCursor(form_->model_.MouseMove(pointOf(event)));
  if (dragging) update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  const bool dragging = form_->model_.RubberBand().has_value();
  if (form_->model_.MouseUp(pointOf(event))) {
    // A moved or resized plot, or a moved text, is part of the saved file; a click that moved
    // nothing is not a change.
    if (form_->model_.LastReleaseChanged()) form_->state_.Modified = true;
    if (dragging) form_->applyCursor(form_->model_.MouseMove(pointOf(event)));
    update();
  }
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The toolkit reports the second press of a double click as a press followed by the double
  // click. That press belongs to the double click and must start nothing: whatever it started
  // is forgotten, the double click is handled, and the press is passed on again, which the
  // double click has told the model to ignore.
  if (event->button() == Qt::LeftButton) {
    form_->model_.CancelDrag();
    const std::optional<plot::DialogRequest> dialog = form_->model_.DblClick();
    plot::PlotCursor cursor = plot::PlotCursor::Unchanged;
    form_->model_.MouseDown(plot::MouseButton::Left, pointOf(event), cursor);
    form_->showDialog(dialog);
    return;
  }
  mousePressEvent(event);
}

// ---- the window
// -----------------------------------------------------------------------------------

TPlotForm::TPlotForm(model::ProgramState& state, QWidget* parent)
    : TGForm(kPlotWindowNumber, CloseAction::Hide, parent), state_(state), model_(state.PlotList) {
  setWindowTitle(tr("Plot Window"));
  auto* content = new QWidget(this);
  PlotTabControl = new PlotTabBar(content);
  PlotTabControl->setExpanding(false);
  PlotTabControl->setDrawBase(true);
  PlotTabControl->setUsesScrollButtons(true);
  QFont bold = PlotTabControl->font();
  bold.setBold(true);
  PlotTabControl->setFont(bold);
  PlotTabControl->installEventFilter(this);
  pointsButton_ = new QToolButton(content);
  pointsButton_->setText(tr("Points"));
  pointsButton_->setToolTip(tr("Show or hide the table of the curves' points"));
  pointsButton_->setCheckable(true);
  pointsButton_->setChecked(true);
  pointsButton_->setAutoRaise(true);
  splitter_ = new QSplitter(Qt::Horizontal, content);
  splitter_->setChildrenCollapsible(false);
  scroll_ = new QScrollArea(splitter_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  view_ = new PlotView(this);
  scroll_->setWidget(view_);
  pointsTable_ = new QTableWidget(splitter_);
  pointsTable_->setObjectName(QStringLiteral("pointsTable"));
  pointsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pointsTable_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  pointsTable_->setContextMenuPolicy(Qt::CustomContextMenu);
  pointsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  pointsTable_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  splitter_->addWidget(scroll_);
  splitter_->addWidget(pointsTable_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  connect(pointsTable_, &QWidget::customContextMenuRequested, this, &TPlotForm::showPointsMenu);
  connect(pointsButton_, &QToolButton::toggled, this, [this](bool shown) {
    pointsTable_->setVisible(shown);
    if (shown) RefreshPoints();
  });
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(PlotTabControl, 1);
  top->addWidget(pointsButton_);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top);
  layout->addWidget(splitter_, 1);
  setWidget(content);
  connect(PlotTabControl, &QTabBar::currentChanged, this, &TPlotForm::PlotTabControlChange);
  setWindowSize(QSize(700 + kPointsWidth, 500));
  splitter_->setSizes({700, kPointsWidth});
}

void TPlotForm::PlotTabControlChange(int tabIndex) {
  model_.SelectTab(tabIndex);
  RefreshPoints();
  view_->update();
}

void TPlotForm::RefreshPoints() {
  if (!pointsTable_->isVisibleTo(this) && !pointsButton_->isChecked()) return;
  pointsTable_->clear();
  const plot::TPlotWInfo* p = MPtr();
  const plot::PlotPointsGrid grid = p != nullptr ? plot::PlotPoints(*p) : plot::PlotPointsGrid{};
  pointsTable_->setColumnCount(static_cast<int>(grid.headings.size()));
  pointsTable_->setRowCount(static_cast<int>(grid.rows.size()));
  for (std::size_t k = 0; k < grid.headings.size(); ++k) {
    // The axis title whole for copying; on screen broken into short lines, so that a long
    // title does not make its column wider than the plot.
    const QString heading = fromStored(grid.headings[k]);
    auto* item = new QTableWidgetItem(wrappedHeading(heading));
    item->setData(kExactTextRole, heading);
    item->setToolTip(heading);
    pointsTable_->setHorizontalHeaderItem(static_cast<int>(k), item);
  }
  for (std::size_t i = 0; i < grid.rows.size(); ++i) {
    for (std::size_t k = 0; k < grid.rows[i].size(); ++k) {
      // Shown to six significant digits; copied and saved as stored.
      const QString exact = QString::fromStdString(grid.rows[i][k]);
      auto* item =
          new QTableWidgetItem(exact.isEmpty() ? exact : QString::number(exact.toDouble(), 'g', 6));
      item->setData(kExactTextRole, exact);
      item->setToolTip(exact);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      pointsTable_->setItem(static_cast<int>(i), static_cast<int>(k), item);
    }
  }
}

bool TPlotForm::CanCopySelection() const {
  // Ctrl+C is Edit > Copy's key: a shortcut of the table's own would make the key ambiguous and
  // neither would run.
  return pointsTable_ != nullptr && pointsTable_->isVisible() &&
         QApplication::focusWidget() == pointsTable_;
}

bool TPlotForm::CopySelection() {
  if (!CanCopySelection()) return false;
  QGuiApplication::clipboard()->setText(PointsText());
  return true;
}

QString TPlotForm::PointsText() const {
  const int rows = pointsTable_->rowCount();
  const int columns = pointsTable_->columnCount();
  // The rectangle spanned by the selection; the whole table without one.
  int top = 0, bottom = rows - 1, left = 0, right = columns - 1;
  const QList<QTableWidgetSelectionRange> ranges = pointsTable_->selectedRanges();
  if (!ranges.isEmpty()) {
    top = rows, bottom = -1, left = columns, right = -1;
    for (const QTableWidgetSelectionRange& r : ranges) {
      top = std::min(top, r.topRow());
      bottom = std::max(bottom, r.bottomRow());
      left = std::min(left, r.leftColumn());
      right = std::max(right, r.rightColumn());
    }
  }
  QStringList lines;
  QStringList headings;
  for (int k = left; k <= right; ++k) {
    const QTableWidgetItem* heading = pointsTable_->horizontalHeaderItem(k);
    headings << (heading != nullptr ? heading->data(kExactTextRole).toString() : QString());
  }
  lines << headings.join(QLatin1Char('\t'));
  for (int i = top; i <= bottom; ++i) {
    QStringList cells;
    for (int k = left; k <= right; ++k) {
      // Within a selection's rectangle, a cell left out of the selection stays empty.
      const QTableWidgetItem* item = pointsTable_->item(i, k);
      const bool wanted = item != nullptr && (ranges.isEmpty() || item->isSelected());
      cells << (wanted ? item->data(kExactTextRole).toString() : QString());
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TPlotForm::showPointsMenu(const QPoint& at) {
  QMenu menu(pointsTable_);
  QAction* copy = menu.addAction(tr("&Copy"));
  QAction* save = menu.addAction(tr("&Save as CSV..."));
  const bool any = pointsTable_->rowCount() > 0;
  copy->setEnabled(any);
  save->setEnabled(any);
  const QAction* chosen = menu.exec(pointsTable_->viewport()->mapToGlobal(at));
  if (chosen == copy) QGuiApplication::clipboard()->setText(PointsText());
  if (chosen == save) SavePointsAsCsv();
}

void TPlotForm::SavePointsAsCsv() {
  const plot::TPlotWInfo* p = MPtr();
  if (p == nullptr) return;
  FileDialogRequest request;
  request.save = true;
  request.title = tr("Save Points as CSV");
  request.filter = tr("CSV table of the curves' points (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  request.initialFile = QString::fromStdString(plot::PlotPointsFileName(*p));
  QString chosen = runFileDialog(this, request);
  if (chosen.isEmpty()) return;
  if (QFileInfo(chosen).suffix().toLower() != QLatin1String("csv"))
    chosen += QStringLiteral(".csv");
  try {
    ExportPlot(nativePath(chosen));
  } catch (const std::exception& e) {
    ShowErrorReport(QString::fromStdString(e.what()));
  }
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PlotTabControl && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      // A right press selects the tab under the mouse and asks for its dialog.
      const int tab = PlotTabControl->tabAt(mouse->position().toPoint());
      if (tab >= 0) {
        PlotTabControl->setCurrentIndex(tab);
        emit tabInfoRequested(tab);
        PlotTabControlMouseDown(tab);
      }
      return true;
    }
  }
  return TGForm::eventFilter(watched, event);
}

void TPlotForm::PlotTabControlMouseDown(int tabIndex) {
  const TabInfoResult result = ShowTabInfoDlg(this, tabIndex + 1, state_.PlotList);
  if (result.kind == TabInfoResult::Renamed)
    RenamePlot(tabIndex, fromStored(result.title));
  else if (result.kind == TabInfoResult::Delete)
    DisposePlot(tabIndex);
}

void TPlotForm::rebuildTabs() {
  const QSignalBlocker blocker(PlotTabControl);
  while (PlotTabControl->count() > 0) PlotTabControl->removeTab(PlotTabControl->count() - 1);
  for (const plot::TPlotWInfo& p : state_.PlotList) PlotTabControl->addTab(fromStored(p.Title));
  PlotTabControl->setCurrentIndex(model_.CurrentPlot - 1);
  RefreshPoints();
  tabsChanged();
}

void TPlotForm::tabsChanged() {
  // A tab bar changed while its window is hidden does not tell the layout its new height; the
  // first tab would then stay squeezed to nothing.
  PlotTabControl->updateGeometry();
  view_->update();
}

void TPlotForm::MakeNewPlot(int plotType, std::vector<plot::PlotInfoRec> curves) {
  plot::MakeNewPlot(state_.PlotList, plotType, std::move(curves), &TPlotForm::LegendTextWidth);
  model_.SelectLast();
  model_.IsDblClick = model_.Moveit = model_.Resizeit = model_.MoveText = false;
  {
    const QSignalBlocker blocker(PlotTabControl);
    PlotTabControl->addTab(fromStored(state_.PlotList.back().Title));
    PlotTabControl->setCurrentIndex(PlotTabControl->count() - 1);
  }
  setWindowSize(QSize(700 + (pointsButton_->isChecked() ? kPointsWidth : 0), 500));
  if (pointsButton_->isChecked()) splitter_->setSizes({700, kPointsWidth});
  RefreshPoints();
  tabsChanged();
}

void TPlotForm::PlotsReplaced() {
  model_.Reset();
  rebuildTabs();
  if (state_.PlotList.empty())
    Hide();
  else
    Show();
}

void TPlotForm::RenamePlot(int tabIndex, const QString& title) {
  if (tabIndex < 0 || tabIndex >= PlotTabControl->count()) return;
  model_.RenamePlot(tabIndex, model::utf8ToWindows1252(title.toStdString()));
  state_.Modified = true;
  PlotTabControl->setTabText(tabIndex,
                             fromStored(state_.PlotList[static_cast<std::size_t>(tabIndex)].Title));
}

void TPlotForm::DisposePlot(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= PlotTabControl->count()) return;
  const bool left = model_.DisposePlot(tabIndex);
  state_.Modified = true;
  rebuildTabs();
  if (!left) Hide();
}

void TPlotForm::DisposeAllPlots() {
  model_.DisposeAllPlots();
  rebuildTabs();
  Hide();
}

void TPlotForm::showDialog(const std::optional<plot::DialogRequest>& dialog) {
  plot::TPlotWInfo* shownPlot = MPtr();
  if (!dialog || shownPlot == nullptr) return;
  if (dialog->kind == plot::DialogRequest::Kind::Text) {
    emit textDialogRequested(dialog->TextNo);
    const TextDlgResult result = ShowTextDlg(this, *shownPlot, dialog->TextNo);
    if (result == TextDlgResult::Changed || result == TextDlgResult::Deleted)
      state_.Modified = true;
  } else {
    emit plotDialogRequested();
    const ModPlotResult result = ShowModPlot(this, *shownPlot);
    // Cancel undoes everything and OK may change nothing: only a real change modifies the file.
    if (result == ModPlotResult::Changed || result == ModPlotResult::PlotDisposed)
      state_.Modified = true;
    if (result == ModPlotResult::PlotDisposed) {
      DisposePlot(model_.CurrentPlot - 1);
      return;
    }
  }
  RefreshPoints();
  view_->update();
}

void TPlotForm::applyCursor(plot::PlotCursor cursor) {
  switch (cursor) {
    case plot::PlotCursor::Unchanged:
      return;
    case plot::PlotCursor::Arrow:
      view_->setCursor(Qt::ArrowCursor);
      return;
    case plot::PlotCursor::Cross:
      view_->setCursor(Qt::CrossCursor);
      return;
    case plot::PlotCursor::SizeAll:
      view_->setCursor(Qt::SizeAllCursor);
      return;
    case plot::PlotCursor::SizeNWSE:
      view_->setCursor(Qt::SizeFDiagCursor);
      return;
    case plot::PlotCursor::Drag:
      view_->setCursor(Qt::DragMoveCursor);
      return;
  }
}

void TPlotForm::updateScrollRange() {
  const plot::TPlotWInfo* p = MPtr();
  if (p == nullptr) return;
  const QSize range(p->PlotMinMax.Right + kScrollMargin, p->PlotMinMax.Bottom + kScrollMargin);
  if (view_->minimumSize() == range) return;
  // Not from inside the paint that found the new extent: the view is resized afterwards.
  QTimer::singleShot(0, view_, [view = view_, range] { view->setMinimumSize(range); });
}

QImage TPlotForm::clientImage() {
  // The whole plot at its own size, drawn from the plot's origin: neither the scroll position
  // nor the part of the view the window shows changes the picture.
  const plot::TPlotWInfo* shownPlot = MPtr();
  QImage image(shownPlot != nullptr ? render::WholePlotSize(*shownPlot) : QSize(1, 1),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  if (plot::TPlotWInfo* p = MPtr()) {
    QPainter painter(&image);
    drawPlot(*p, painter, plot::DrawTarget::Clipboard, image.rect(), std::nullopt);
  }
  return image;
}

void TPlotForm::CopyWindow() {
  const plot::TPlotWInfo* p = MPtr();
  if (p == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The picture for programs that paste bitmaps, the drawing for those that take vectors, and
  // the curves' numbers for spreadsheets.
  auto* data = new QMimeData;
  const QImage image = clientImage();
  data->setImageData(image);
  data->setData(QStringLiteral("image/svg+xml"),
                render::PlotPictureBytes(*p, render::PictureFormat::Svg, image.size()));
  data->setText(QString::fromStdString(model::windows1252ToUtf8(plot::PlotPointsTsv(*p))));
  QGuiApplication::clipboard()->setMimeData(data);
  QApplication::restoreOverrideCursor();
  view_->update();
}

void TPlotForm::ExportPlot(const std::string& path, QSize size) {
  const plot::TPlotWInfo* p = MPtr();
  if (p == nullptr) return;
  const std::string extension = std::filesystem::path(path).extension().string();
  if (model::UpperStr(extension) == ".CSV") {
    model::writeFileAtomically(path, plot::PlotPointsCsv(*p));
    return;
  }
  render::WritePlotPicture(*p, path, size.isEmpty() ? render::WholePlotSize(*p) : size);
}

int TPlotForm::LegendTextWidth(const std::string& text) {
  return render::LegendTextWidth(text);
}

}  // namespace pvo::gui
