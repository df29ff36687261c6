#include "gui/widgets/gform.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "gui/widgets/program_icon.h"

namespace pvo::gui {

TGForm::TGForm(int windowNumber, CloseAction closeAction, QWidget* parent)
    : QMdiSubWindow(parent), tag_(windowNumber), closeAction_(closeAction) {
  // The window object outlives every close: the frame keeps it in its window table.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(programIcon());
}

QMdiArea* TGForm::area() const {
  return mdiArea();
}

void TGForm::Show() {
  IsVisible = true;
  if (isMinimized() || isMaximized())
    showNormal();
  else
    show();
  update();
}

void TGForm::Hide() {
  IsVisible = false;
  hide();
}

void TGForm::BringToFront() {
  Show();
  raise();
  if (QMdiArea* a = area()) a->setActiveSubWindow(this);
}

void TGForm::setWindowSize(QSize outer) {
  designOuter_ = outer;
  designClient_ = QSize();
  resize(outer);
}

void TGForm::setClientSize(QSize client) {
  designClient_ = client;
  designOuter_ = QSize();
  const QMargins m = contentsMargins();
  resize(client.width() + m.left() + m.right(), client.height() + m.top() + m.bottom());
}

QSize TGForm::clientSize() const {
  return contentsRect().size();
}

bool TGForm::event(QEvent* event) {
  const bool handled = QMdiSubWindow::event(event);
  if (event->type() == QEvent::ParentChange) {
    if (designClient_.isValid()) setClientSize(QSize(designClient_));
    if (designOuter_.isValid()) resize(designOuter_);
  }
  return handled;
}

void TGForm::closeEvent(QCloseEvent* event) {
  // Never destroyed by a close: the window keeps its state for the rest of the run.
  event->ignore();
  if (closeAction_ == CloseAction::Hide)
    Hide();
  else
    showMinimized();
  emit closedByUser(this);
}

void TGForm::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  if (!IsVisible) IsVisible = true;
}

void TGForm::hideEvent(QHideEvent* event) {
  QMdiSubWindow::hideEvent(event);
  // Hiding the whole frame (or minimising it) hides children spontaneously; only a hide of
  // this window itself counts.
  if (!event->spontaneous() && IsVisible && !isVisibleTo(parentWidget())) IsVisible = false;
}

}  // namespace pvo::gui
