#pragma once
// Base class of every child window of the frame (input, results and plot windows).
//
// A child window lives for the whole run once created: closing it hides it (or, for the
// results windows, minimises it), so that it keeps its state and can be shown again. Hiding
// and showing always go through Hide() and Show(), which keep IsVisible up to date.

#include <QMdiSubWindow>

class QMdiArea;

namespace pvo::gui {

/// What closing a child window by its close box does.
enum class CloseAction { Hide, Minimise };

class TGForm : public QMdiSubWindow {
  Q_OBJECT

 public:
  /// `windowNumber` is the window's tag: 1, 2 input windows, 3, 4 results windows, 6 plots.
  TGForm(int windowNumber, CloseAction closeAction, QWidget* parent = nullptr);

  int tag() const { return tag_; }

  /// Shows the window in its normal state and repaints it.
  void Show();
  /// Hides the window without destroying it.
  void Hide();
  /// Shows the window and makes it the active child of its area.
  void BringToFront();

  /// Edit > Copy while this window is active: copies what the window has selected and returns
  /// true, or returns false when the copy is the current field's (input windows).
  virtual bool CopySelection() { return false; }
  /// Whether Edit > Copy has something of this window's own to copy now (beyond the results and
  /// hourly windows, whose tables can always be copied).
  virtual bool CanCopySelection() const { return false; }
  /// Edit > Copy Window while this window is active: the whole window on the clipboard.
  virtual void CopyWindow() {}

  /// The window is shown (kept by Show and Hide).
  bool IsVisible = false;

  /// Sets the client (content) size; the frame around it is added (again when the window is
  /// placed in the frame's area, whose title bar and borders it then gets).
  void setClientSize(QSize client);
  /// Sets the whole window's size, frame included (kept when the window is placed in the
  /// frame's area).
  void setWindowSize(QSize outer);
  QSize clientSize() const;

 signals:
  /// The user closed the window by its close box (after it was hidden or minimised).
  void closedByUser(pvo::gui::TGForm* form);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  QMdiArea* area() const;

 private:
  int tag_;
  CloseAction closeAction_;
  QSize designClient_;
  QSize designOuter_;
};

}  // namespace pvo::gui
