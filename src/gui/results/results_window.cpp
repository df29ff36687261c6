#include "gui/results/results_window.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <new>

#include "core/model/format.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

ResultsWindow::ResultsWindow(int windowNumber, const model::ProgramState& state, QWidget* parent)
    : TGForm(windowNumber, CloseAction::Minimise, parent), state_(state) {}

void ResultsWindow::buildContent(const QStringList& tabNames, GridSource source) {
  auto* content = new QWidget;
  content->setFont(uiFont());
  tabs_ = new QTabBar(content);
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  tabs_->setUsesScrollButtons(true);
  for (const QString& name : tabNames) tabs_->addTab(name);
  grid_ = new ResultsGrid(std::move(source), content);

  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(grid_, 1);
  setWidget(content);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    applyTab(tab);
    tabSelected(tab);
    // Each tab is a table of its own, shown from its first row and column.
    grid_->scrollToOrigin();
    grid_->viewport()->update();
  });
}

int ResultsWindow::currentTab() const {
  return tabs_->currentIndex();
}

void ResultsWindow::setCurrentTab(int tab) {
  if (tab == tabs_->currentIndex())
    applyTab(tab);
  else
    tabs_->setCurrentIndex(tab);
}

void ResultsWindow::CopytoClip() {
  const ResultsGrid::Rect r = grid_->selectionRect();
  copyCells({r.left, r.top, r.right, r.bottom});
}

void ResultsWindow::CopyWindow() {
  // The whole tab is copied as if selected, but the user's selection is left as it is.
  const ResultsGridModel* model = grid_->gridModel();
  copyCells({0, 0, model->columnCount() - 1, model->rowCount() - 1});
}

void ResultsWindow::copyCells(const results::GridSelection& cells) {
  std::string text;
  try {
    text = copyText(cells);
  } catch (const std::bad_alloc&) {
    MsgBox(QString::fromStdString(model::ErrorText(results::kCopyFailedMessage)), 0, false);
    return;
  }
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void ResultsWindow::resultsChanged() {
  applyTab(currentTab());
}

void ResultsWindow::updateSizeLimit(bool limitWidth) {
  // The window never grows past its grid: title bar, frame, tab row and every row (and, for
  // the performance window, every column) of the current tab.
  const QMargins frame = contentsMargins();
  const int gridFrame = 2 * grid_->frameWidth();
  const int height = frame.top() + frame.bottom() + tabs_->sizeHint().height() +
                     grid_->contentHeight() + gridFrame;
  const int width = frame.left() + frame.right() + grid_->contentWidth() + gridFrame +
                    grid_->verticalScrollBar()->sizeHint().width();
  limit_ = QSize(limitWidth ? width : QWIDGETSIZE_MAX, height);
  if (!isMaximized() && !isMinimized()) setMaximumSize(limit_);
}

bool ResultsWindow::event(QEvent* event) {
  if (event->type() != QEvent::ParentChange) return TGForm::event(event);
  // Placed in the frame's area: the title bar and borders change the limit.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const bool handled = TGForm::event(event);
  applyTab(currentTab());
  return handled;
}

void ResultsWindow::changeEvent(QEvent* event) {
  TGForm::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // Maximised and minimised windows are not limited.
    if (isMaximized() || isMinimized())
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else if (limit_.isValid())
      setMaximumSize(limit_);
  }
}

}  // namespace pvo::gui
