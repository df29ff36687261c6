#include "gui/help/help_system.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include "core/help/help_topics.h"
#include "gui/help/about_box.h"
#include "gui/help/help_window.h"
#include "gui/hourly/hourly_check_form.h"
#include "gui/input/input_form.h"
#include "gui/input/load_form.h"
#include "gui/input/monthly_dialog.h"
#include "gui/plot/mod_plot_dialog.h"
#include "gui/plot/plot_form.h"
#include "gui/plot/tab_info_dialog.h"
#include "gui/plot/text_dialog.h"
#include "gui/print/print_dialog.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/study/monthly_plot_dialog.h"
#include "gui/study/optimize_dialog.h"
#include "gui/study/parametric_dialog.h"
#include "gui/weather/create_new_file.h"
#include "gui/weather/select_wea_dialog.h"
#include "gui/widgets/frame_services.h"
#include "gui/widgets/help_topic.h"
#include "gui/widgets/msg_box.h"

namespace pvo::gui {

namespace {

// Dialogs and windows reached from a menu item share that item's topic; the About box has its
// own; the plot window, its dialogs and the results windows have topics in the 800s. A dialog
// that is not listed (the weather-data dialog, which Change/View Data and Add New Data both
// open, file dialogs, message boxes, the page set-up) shows the topic of the menu command that
// opened it.
const DialogTopic kDialogTopics[] = {
    {&TAboutBox::staticMetaObject, 903},
    {&TMonthlyDlg::staticMetaObject, 204},
    {&TLoadForm::staticMetaObject, 501},
    {&TSelectWEADialog::staticMetaObject, 601},
    {&TSelectWEAFileDlg::staticMetaObject, 603},
    {&TCreateNewFile::staticMetaObject, 206},
    {&TPrintDlg::staticMetaObject, 104},
    {&TParametricDlg::staticMetaObject, 702},
    {&TPlotMonthlyDlg::staticMetaObject, 703},
    {&TOptimizeDlg::staticMetaObject, 705},
    {&TOptimizeResultsDlg::staticMetaObject, 705},
    {&TPlotForm::staticMetaObject, 801},
    {&TModPlot::staticMetaObject, 802},
    {&TTextDlg::staticMetaObject, 803},
    {&TTabInfoDlg::staticMetaObject, 804},
    {&TResults::staticMetaObject, 805},
    {&TEconOutU::staticMetaObject, 806},
    {&THourlyCheckForm::staticMetaObject, 704},
};

/// Makes `help` a window of `parent` (none: a window of its own), where it was and as visible
/// as it was, without taking the activation from the dialog the user is working in.
void moveHelpWindow(THelpWindow* help, QWidget* parent) {
  if (help->parentWidget() == parent) return;
  const bool visible = help->isVisible();
  const QRect geometry = help->geometry();
  help->setParent(parent, Qt::Window);
  help->setGeometry(geometry);
  if (visible) {
    help->setAttribute(Qt::WA_ShowWithoutActivating, true);
    help->show();
    help->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
}

DocumentOpener& opener() {
  static DocumentOpener instance;
  return instance;
}

}  // namespace

DocumentOpener setDocumentOpener(DocumentOpener newOpener) {
  DocumentOpener previous = std::move(opener());
  opener() = std::move(newOpener);
  return previous;
}

bool openDocument(const QUrl& url) {
  if (opener()) return opener()(url);
  return QDesktopServices::openUrl(url);
}

THelpSystem::THelpSystem(const QString& programDir, QWidget* owner, const FrameServices* frame)
    : QObject(owner),
      programDir_(programDir),
      webAddress_(QString::fromLatin1(kMakerWebAddress)),
      frame_(frame),
      owner_(owner) {
  qApp->installEventFilter(this);
}

THelpSystem::~THelpSystem() {
  qApp->removeEventFilter(this);
  delete window_.data();
}

std::span<const DialogTopic> THelpSystem::dialogTopics() {
  return kDialogTopics;
}

int THelpSystem::topicOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (const auto* edit = qobject_cast<const TMyEdit*>(w)) return edit->row().HelpNo;
    if (const auto* toggle = qobject_cast<const TToggle*>(w)) return toggle->row().HelpNo;
    for (const DialogTopic& d : kDialogTopics)
      if (w->metaObject()->inherits(d.meta)) return d.topic;
  }
  return 0;
}

QString THelpSystem::helpDir() const {
  return programDir_ + QString::fromLatin1(help::kHelpFolderName);
}

QString THelpSystem::manualPath() const {
  return programDir_ + QString::fromLatin1(help::kManualFileName);
}

THelpWindow* THelpSystem::window() {
  if (window_ == nullptr) window_ = new THelpWindow(helpDir());
  return window_;
}

THelpWindow* THelpSystem::existingWindow() const {
  return window_.data();
}

THelpWindow* THelpSystem::placedWindow() {
  // A modal dialog blocks every window but its own: while one runs, the help window becomes a
  // window of that dialog so that it can be read, scrolled and searched.
  THelpWindow* help = window();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == help) modal = nullptr;
  moveHelpWindow(help, modal);
  if (!help->isVisible()) placeBesideOwner(help);
  return help;
}

namespace {

params::ScreenRect screenRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

void THelpSystem::placeBesideOwner(THelpWindow* help) {
  if (owner_ == nullptr || owner_->screen() == nullptr) return;
  // The frame's free area: the part that holds its windows, below the menu bar.
  const auto* main = qobject_cast<const QMainWindow*>(owner_);
  const QWidget* area =
      main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : owner_;
  const QRect free(area->mapToGlobal(QPoint(0, 0)), area->size());
  const params::ScreenRect place = params::placeHelpWindow(
      place_, screenRect(owner_->frameGeometry()), screenRect(free),
      screenRect(owner_->screen()->availableGeometry()), help->width(), help->height());
  help->resize(place.width, place.height);
  help->move(place.x, place.y);
}

void THelpSystem::rememberPlace() {
  THelpWindow* help = window_.data();
  if (help == nullptr || !help->isVisible()) return;
  place_ = params::ScreenRect{help->x(), help->y(), help->width(), help->height()};
}

void THelpSystem::followModal(QWidget* widget, bool shown) {
  THelpWindow* help = window_.data();
  if (help == nullptr || widget == help || !widget->isWindow() ||
      widget->windowModality() == Qt::NonModal)
    return;
  if (shown) {
    // A help window already open stays usable while the dialog is up.
    if (help->isVisible()) moveHelpWindow(help, widget);
  } else if (help->parentWidget() == widget) {
    // The dialog is closing (and may be deleted with its windows): the help window goes back
    // to the modal dialog still up, or becomes a window of its own again. The closing dialog
    // has left the modal stack by now.
    QWidget* below = QApplication::activeModalWidget();
    moveHelpWindow(help, below == widget ? nullptr : below);
  }
}

void THelpSystem::showTopic(int topic) {
  placedWindow()->showTopic(topic);
}

void THelpSystem::showIndex() {
  placedWindow()->showIndex();
}

void THelpSystem::openManual() {
  const QString name = manualPath();
  if (!QFileInfo::exists(name)) {
    MsgBox(QStringLiteral("The ") + QDir::toNativeSeparators(name) +
               QStringLiteral(" file was not found."),
           0, true);
    return;
  }
  if (openDocument(QUrl::fromLocalFile(name))) return;
  // No program opens PDF documents here: the same manual, as HTML, in the help window.
  if (placedWindow()->showManual()) {
    MsgBox(tr("No program to open the PDF manual was found. The manual is shown in the help "
              "window instead."),
           1, false);
    return;
  }
  MsgBox(QStringLiteral("Error while loading PV Orvano help file"), 0, true);
}

void THelpSystem::openWebSite() {
  // No message when nothing can open the address.
  openDocument(QUrl(webAddress_));
}

bool THelpSystem::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget == window_.data()) {
    // Where the user moves the help window is where it opens next time, in this run and the
    // next.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) rememberPlace();
    if (event->type() == QEvent::Hide && place_ && keeper_) keeper_(*place_);
  }
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    followModal(widget, event->type() == QEvent::Show);
    return false;
  }
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
    return false;
  // Only the window of this frame and its dialogs, not the help window itself.
  if (window_ != nullptr && widget->window() == window_.data()) return false;
  // Every key pressed in the progress window stops the print run, F1 too.
  if (qobject_cast<TPrintProgressDlg*>(widget->window()) != nullptr) return false;
  int topic = 0;
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    topic = helpTopicOf(menu->activeAction());
    if (topic == 0) return true;  // a separator, a submenu or an item without a topic
    // The menus close, as after choosing an item.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  } else {
    QWidget* focus = QApplication::focusWidget();
    topic = topicOf(focus != nullptr ? focus : widget);
    if (topic == 0) topic = topicOf(widget);
    // A dialog without a topic of its own, opened by a menu command: the command's topic.
    if (topic == 0 && QApplication::activeModalWidget() != nullptr)
      if (frame_ != nullptr) topic = frame_->commandTopic();
    if (topic == 0) return false;
  }
  showTopic(topic);
  return true;
}

}  // namespace pvo::gui
