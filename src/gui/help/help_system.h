#pragma once
// Help in the program: the help window, F1 anywhere (an input field opens its parameter's topic,
// a highlighted menu item its item's topic, a dialog or window its own), the manual and the web
// site opened with the desktop's programs. Documents are opened through QDesktopServices (or the
// opener installed by tests), never through a shell.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "core/params/program_settings.h"

class QWidget;

namespace pvo::gui {

class THelpWindow;

/// A dialog or window class and its help topic.
struct DialogTopic {
  const QMetaObject* meta;
  int topic;
};

/// Opens a document or address with the desktop's program for it; true on success.
using DocumentOpener = std::function<bool(const QUrl&)>;
/// Installs an opener (an empty function restores QDesktopServices::openUrl); returns the
/// previous one.
DocumentOpener setDocumentOpener(DocumentOpener opener);
/// Opens `url` with the installed opener.
bool openDocument(const QUrl& url);

class FrameServices;

class THelpSystem : public QObject {
  Q_OBJECT

 public:
  /// `programDir`: the program's folder, ending in a separator. `owner`: the frame window;
  /// `frame`: what it offers (the topic of the command running), or null.
  THelpSystem(const QString& programDir, QWidget* owner, const FrameServices* frame = nullptr);
  ~THelpSystem() override;

  /// Every dialog and window with a topic of its own.
  static std::span<const DialogTopic> dialogTopics();
  /// The topic of the nearest widget, from `widget` up through its parents, that has one: an
  /// input field's id + 1000, else its dialog's or window's topic; 0 when none has.
  static int topicOf(const QWidget* widget);

  QString helpDir() const;
  QString manualPath() const;
  QString webAddress() const { return webAddress_; }
  void setWebAddress(const QString& address) { webAddress_ = address; }

  /// The help window (created on first use).
  THelpWindow* window();
  /// The help window if it has been created.
  THelpWindow* existingWindow() const;
  void showTopic(int topic);
  void showIndex();
  /// Help > PV Orvano Manual: opens the manual with the desktop's PDF viewer; beeps and reports
  /// "The <full path> file was not found." when it is missing. When no program opens it, shows
  /// the manual's HTML in the help window and says so.
  void openManual();
  /// Help > Orvano Web Site and the About box's address.
  void openWebSite();

  /// Where the user put the help window last (from the program's settings, then as the window
  /// is moved or resized): the window opens there again (params::placeHelpWindow).
  void setRememberedPlace(const std::optional<params::ScreenRect>& place) { place_ = place; }
  const std::optional<params::ScreenRect>& rememberedPlace() const { return place_; }
  /// Told the window's place whenever the help window is closed (the frame keeps it in its
  /// settings file).
  void setPlaceKeeper(std::function<void(const params::ScreenRect&)> keeper) {
    keeper_ = std::move(keeper);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THelpWindow* placedWindow();
  /// Places a hidden help window beside the owner frame or in its free area, or where the user
  /// put it last.
  void placeBesideOwner(THelpWindow* help);
  void rememberPlace();
  /// Keeps the help window usable while a modal dialog is up: `widget` was shown or hidden.
  void followModal(QWidget* widget, bool shown);

  QString programDir_;
  QString webAddress_;
  const FrameServices* frame_;
  QPointer<THelpWindow> window_;
  QWidget* owner_ = nullptr;
  std::optional<params::ScreenRect> place_;
  std::function<void(const params::ScreenRect&)> keeper_;
};

}  // namespace pvo::gui
