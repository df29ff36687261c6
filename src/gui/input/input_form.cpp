#include "gui/input/input_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <new>

#include "core/model/bytes.h"
#include "core/model/state.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Design sizes of a row at 96 dots per inch.
constexpr int kLabelLeft = 10;
constexpr int kLabelWidth = 300;
constexpr int kFieldLeft = kLabelLeft + kLabelWidth + 5;  // 315
constexpr int kFieldWidth = 100;
constexpr int kLocationShift = 60;  // the City field starts further left and is wider
constexpr int kLocationWidth = 160;
constexpr int kUnitWidth = 100;
constexpr int kWindowWidth = 525;

const QColor kLabelColour = Qt::white;
const QColor kFocusedLabelColour = Qt::yellow;
// A field marked after an array-kind switch (a value entered for a row of another meaning, or
// one its rule refuses), until the user edits it.
const QColor kMarkedFieldColour(255, 214, 153);

void setLabelColour(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  if (pal.color(QPalette::Window) == colour) return;
  pal.setColor(QPalette::Window, colour);
  label->setPalette(pal);
}

// Tints a field (its text area, and the button face of a choice box), or gives it back the
// colours it inherits.
void setFieldMarked(QWidget* field, bool marked) {
  if (marked) {
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, kMarkedFieldColour);
    pal.setColor(QPalette::Button, kMarkedFieldColour);
    field->setPalette(pal);
  } else if (field->testAttribute(Qt::WA_SetPalette)) {
    field->setPalette(QPalette());
  }
}

// A menu shortcut that must reach the frame even while a field has the focus: Ctrl+X is the
// program's Copy command and Ctrl+V its Paste.
bool isFrameShortcut(const QKeyEvent* key) {
  return key->modifiers() == Qt::ControlModifier &&
         (key->key() == Qt::Key_X || key->key() == Qt::Key_V);
}

}  // namespace

// ---- TMyEdit ----------------------------------------------------------------------------------

TMyEdit::TMyEdit(TInputForm* form, int itemNo, QWidget* parent)
    : QLineEdit(parent), ItemNo(itemNo), W(form->W), form_(form) {
  // The row keeps what the field shows, typed text included (the window's text copy uses it).
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    input::InputRow& row = form_->window_.row(ItemNo);
    if (row.Kind == input::RowKind::Numeric) row.Text = text.toStdString();
  });
  // A marked field stays marked until the user edits it.
  connect(this, &QLineEdit::textEdited, this, [this] { form_->unmarkRow(ItemNo); });
}

const input::InputRow& TMyEdit::row() const {
  return form_->rows().row(ItemNo);
}

bool TMyEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      isFrameShortcut(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

void TMyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  form_->editFocused(this);
}

void TMyEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  form_->editLostFocus(this, event->reason());
}

void TMyEdit::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
      form_->moveFocus(this, event->key() == Qt::Key_Down);
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TMyEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) form_->editClicked(this);
}

// ---- TToggle ----------------------------------------------------------------------------------

TToggle::TToggle(TInputForm* form, int itemNo, QWidget* parent)
    : QComboBox(parent), ItemNo(itemNo), W(form->W), form_(form) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int index) {
    form_->unmarkRow(ItemNo);
    form_->toggleSelected(this, index);
  });
}

const input::InputRow& TToggle::row() const {
  return form_->rows().row(ItemNo);
}

void TToggle::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  form_->toggleFocused(this);
}

void TToggle::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  form_->toggleLostFocus(this, event->reason());
}

void TToggle::keyPressEvent(QKeyEvent* event) {
  // Up and Down move between the rows, as in the numeric fields; Alt+Down opens the list.
  if ((event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) &&
      (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
    form_->moveFocus(this, event->key() == Qt::Key_Down);
    return;
  }
  QComboBox::keyPressEvent(event);
}

// ---- TRowLabel --------------------------------------------------------------------------------

TRowLabel::TRowLabel(int tagValue, QWidget* parent) : QLabel(parent), tag(tagValue) {}

void TRowLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked(tag);
}

// ---- TInputForm -------------------------------------------------------------------------------

TInputForm::TInputForm(model::ProgramState& state, int w, QWidget* parent)
    : TGForm(w, CloseAction::Hide, parent),
      W(w),
      Hite(screenDpi(this) * 25 / 96),
      state_(state),
      window_(input::BuildInputWindow(state, w)) {
  setWindowTitle(qs(window_.Caption));
  // The frame adds the file name to the caption after Save as; the text copy starts with the
  // caption as shown.
  connect(this, &QWidget::windowTitleChanged, this,
          [this](const QString& title) { window_.Caption = title.toStdString(); });
  setFont(uiFont());

  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  scroll_->setBackgroundRole(QPalette::Base);
  QPalette white = scroll_->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Window, Qt::white);
  scroll_->setPalette(white);
  scroll_->setAutoFillBackground(true);
  scroll_->verticalScrollBar()->setSingleStep(Hite);

  rowsArea_ = new QWidget;
  rowsArea_->setPalette(white);
  rowsArea_->setAutoFillBackground(true);
  buildRows();
  scroll_->setWidget(rowsArea_);
  setWidget(scroll_);

  // Height: every row, shortened a row at a time until the window fits on the screen.
  const int rows = rowCount();
  int h = rows * (Hite + 1);
  const int top = state_.WindowPlacement[static_cast<std::size_t>(W)].top;
  const QScreen* scr = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const int screenHeight = scr != nullptr ? scr->availableGeometry().height() : 768;
  while (h > Hite && top + 4 * Hite + h > screenHeight) h -= Hite;
  // A window shortened to fit the screen scrolls vertically: it is made wider by the scroll
  // bar, so that the rows never need a horizontal one as well.
  const int fullHeight = rows * (Hite + 1);
  const int bar = h < fullHeight ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
  // The client height h + 10 snapped to whole rows, as a resize would snap it.
  setClientSize(QSize(screenDpi(this) * kWindowWidth / 96 + bar, snappedClientHeight(h + 10, 0)));

  // The window is activated as it appears: the choice rows apply their enabling rules (with
  // SettingUp on, nothing is stored).
  applyChoiceResult(input::ActivateInputWindow(state_, window_));
  refreshFromRows();
}

TInputForm::~TInputForm() {
  closing_ = true;
}

void TInputForm::buildRows() {
  const int rows = window_.rowCount();
  Info.assign(static_cast<std::size_t>(rows), RowWidgets{});
  const int fieldHeight = Hite - scaled(4, this);
  for (int r = 1; r <= rows; ++r) {
    const input::InputRow& row = window_.row(r);
    RowWidgets& widgets = Info[static_cast<std::size_t>(r - 1)];
    const int top = (r - 1) * Hite;

    const bool choice = row.Kind == input::RowKind::Choice;
    auto* label = new TRowLabel(choice ? -r : r, rowsArea_);
    label->setText(qs(row.Label));
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Window);  // not the scroll area's Base, which it inherits
    setLabelColour(label, kLabelColour);
    label->setGeometry(scaled(kLabelLeft, this), top + scaled(3, this), scaled(kLabelWidth, this),
                       fieldHeight - scaled(2, this));
    connect(label, &TRowLabel::clicked, this, &TInputForm::HandleClick);
    widgets.LabelCtl = label;

    int fieldLeft = scaled(kFieldLeft, this);
    int fieldWidth = scaled(kFieldWidth, this);
    if (row.Kind == input::RowKind::Location) {
      fieldLeft -= scaled(kLocationShift, this);
      fieldWidth = scaled(kLocationWidth, this);
    }
    auto* edit = new TMyEdit(this, r, rowsArea_);
    edit->setGeometry(fieldLeft, top, fieldWidth, fieldHeight);
    if (row.Kind == input::RowKind::Location) edit->setReadOnly(true);
    widgets.EditCtl = edit;

    if (choice) {
      edit->hide();
      auto* toggle = new TToggle(this, r, rowsArea_);
      for (const std::string& entry : row.Choices) toggle->addItem(qs(entry));
      toggle->setGeometry(fieldLeft, top, fieldWidth + scaled(2, this), fieldHeight);
      widgets.ToggleCtl = toggle;
    }

    // Unit names in blue, in the row labels' face and size. The rows lie on a Base background,
    // whose contrasting text role would be Text: the label draws with WindowText explicitly.
    auto* unit = new TUnitL(rowsArea_);
    unit->UnitNo = row.UnitNo;
    unit->setForegroundRole(QPalette::WindowText);
    QPalette blue = unit->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    unit->setPalette(blue);
    const int unitLeft =
        fieldLeft + (choice ? fieldWidth + scaled(2, this) : fieldWidth) + scaled(5, this);
    unit->setGeometry(unitLeft, top + scaled(1, this), scaled(kUnitWidth, this), fieldHeight);
    unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    widgets.UnitCtl = unit;
  }
  // Wide enough for the longest row (the unit names end there), tall enough for all rows.
  rowsArea_->resize(rowsArea_->childrenRect().right() + 1, rows * Hite + scaled(2, this));
}

void TInputForm::showRow(int r) {
  const input::InputRow& row = window_.row(r);
  const RowWidgets& widgets = Info[static_cast<std::size_t>(r - 1)];
  widgets.UnitCtl->setText(qs(row.Unit));
  if (widgets.ToggleCtl != nullptr) {
    const QSignalBlocker block(widgets.ToggleCtl);
    widgets.ToggleCtl->setCurrentIndex(row.ItemIndex);
    setFieldMarked(widgets.ToggleCtl, row.Marked);
    return;
  }
  setFieldMarked(widgets.EditCtl, row.Marked);
  // The location name is held as stored in the files (Windows-1252).
  const QString text =
      row.Kind == input::RowKind::Location ? qs(model::windows1252ToUtf8(row.Text)) : qs(row.Text);
  if (widgets.EditCtl->text() != text) widgets.EditCtl->setText(text);
  widgets.EditCtl->setEnabled(row.Enabled);
}

void TInputForm::refreshFromRows() {
  for (int r = 1; r <= rowCount(); ++r) showRow(r);
}

void TInputForm::reloadRows() {
  input::RefreshRowTexts(state_, window_);
  refreshFromRows();
}

void TInputForm::reloadRow(int r) {
  input::RefreshRowText(state_, window_, r);
  showRow(r);
}

void TInputForm::setLocationText(const std::string& locationName) {
  for (int r = 1; r <= rowCount(); ++r) {
    input::InputRow& row = window_.row(r);
    if (row.Kind != input::RowKind::Location) continue;
    row.Text = locationName;
    showRow(r);
  }
}

void TInputForm::highlightRow(int r) {
  for (int i = 1; i <= rowCount(); ++i)
    setLabelColour(Info[static_cast<std::size_t>(i - 1)].LabelCtl,
                   i == r ? kFocusedLabelColour : kLabelColour);
}

TMyEdit* TInputForm::focusedEdit() const {
  QWidget* focus = rowsArea_->focusWidget();
  auto* edit = qobject_cast<TMyEdit*>(focus);
  return edit != nullptr && edit->form() == this ? edit : nullptr;
}

void TInputForm::editFocused(TMyEdit* edit) {
  if (closing_) return;
  highlightRow(edit->ItemNo);
  emit currentFieldChanged(edit);
}

void TInputForm::editLostFocus(TMyEdit* edit, Qt::FocusReason reason) {
  if (closing_ || committing_) return;
  // A menu or the field's own context menu opening, or another window (a dialog, another
  // program) taking over, is not leaving the field.
  if (reason == Qt::PopupFocusReason) return;
  if (reason == Qt::ActiveWindowFocusReason && QApplication::activeWindow() != window()) return;
  commitField(edit->ItemNo);
}

bool TInputForm::fieldInError(int r) const {
  const input::InputRow& row = window_.row(r);
  if (row.Kind != input::RowKind::Numeric) return false;
  const TMyEdit* edit = Info[static_cast<std::size_t>(r - 1)].EditCtl;
  const double stored = state_.Params.get(W, window_.T, r);
  return !input::CheckNumericField(row, edit->text().toStdString(), stored, true).message.empty();
}

bool TInputForm::commitField(int r) {
  const input::InputRow& row = window_.row(r);
  if (row.Kind != input::RowKind::Numeric) return true;
  TMyEdit* edit = Info[static_cast<std::size_t>(r - 1)].EditCtl;
  committing_ = true;
  const input::CommitResult result =
      input::CommitNumericField(state_, window_, r, edit->text().toStdString());
  if (!result.message.empty()) {
    // Nothing was stored: the field keeps its text, selected, and the focus comes back to it.
    edit->selectAll();
    MsgBox(qs(result.message), 0, true);
    committing_ = false;
    if (!closing_) {
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
    }
    return false;
  }
  committing_ = false;
  if (result.stored) emit resultsInvalidated();
  return true;
}

void TInputForm::editClicked(TMyEdit* edit) {
  const input::InputRow& row = edit->row();
  if (row.Kind == input::RowKind::Location) {
    emit locationFieldClicked(this);
    if (!closing_) edit->selectAll();
  } else if (row.Kind == input::RowKind::Numeric && row.IsMonthly) {
    emit monthlyFieldClicked(this, edit->ItemNo);
  }
}

void TInputForm::toggleFocused(TToggle* toggle) {
  if (closing_) return;
  highlightRow(toggle->ItemNo);
  emit currentFieldChanged(nullptr);
}

void TInputForm::toggleLostFocus(TToggle* toggle, Qt::FocusReason reason) {
  if (closing_ || reason == Qt::PopupFocusReason) return;
  if (reason == Qt::ActiveWindowFocusReason && QApplication::activeWindow() != window()) return;
  input::ChoiceLostFocus(state_, window_, toggle->ItemNo);
}

void TInputForm::toggleSelected(TToggle* toggle, int index) {
  if (closing_ || index < 0) return;
  applyChoiceResult(input::SelectChoice(state_, window_, toggle->ItemNo, index));
  showRow(toggle->ItemNo);
}

void TInputForm::applyChoiceResult(const input::ChoiceResult& result) {
  for (int r : result.enablingChanged) {
    if (r >= 1 && r <= rowCount()) showRow(r);
  }
  if (result.resultsInvalidated) emit resultsInvalidated();
}

void TInputForm::moveFocus(QWidget* from, bool forward) {
  // The focusable fields of this window in row order; the walk wraps around.
  std::vector<QWidget*> fields;
  for (const RowWidgets& widgets : Info) {
    QWidget* field = widgets.ToggleCtl != nullptr ? static_cast<QWidget*>(widgets.ToggleCtl)
                                                  : static_cast<QWidget*>(widgets.EditCtl);
    if (field->isEnabled() && !field->isHidden()) fields.push_back(field);
  }
  const auto it = std::find(fields.begin(), fields.end(), from);
  if (it == fields.end() || fields.size() < 2) return;
  const auto n = static_cast<std::ptrdiff_t>(fields.size());
  std::ptrdiff_t i = it - fields.begin();
  i = forward ? (i + 1) % n : (i + n - 1) % n;
  QWidget* target = fields[static_cast<std::size_t>(i)];
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  scroll_->ensureWidgetVisible(target, 0, 0);
}

void TInputForm::HandleClick(int tag) {
  const int r = tag > 0 ? tag : -tag;
  if (r < 1 || r > rowCount()) return;
  const RowWidgets& widgets = Info[static_cast<std::size_t>(r - 1)];
  if (tag > 0) {
    TMyEdit* edit = widgets.EditCtl;
    if (!edit->isEnabled() || edit->isHidden()) return;
    edit->setFocus(Qt::MouseFocusReason);
    edit->deselect();
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
  } else if (widgets.ToggleCtl != nullptr && widgets.ToggleCtl->isEnabled()) {
    widgets.ToggleCtl->setFocus(Qt::MouseFocusReason);
  }
}

input::ArrayKindSwitchReport TInputForm::ArrayKindChanged(int oldArrayType) {
  input::ArrayKindSwitchReport report =
      input::ArrayKindSwitch(state_, window_.T, oldArrayType, state_.ArrayType);
  if (W != 1 || closing_ || report.empty()) return {};
  input::MarkRows(window_, report);
  refreshFromRows();
  const bool refused = !report.refused.empty();
  // Kind 4 ("Parameter Input Error") when values must be corrected, else a notice.
  MsgBox(qs(report.message()), refused ? 4 : 1, refused);
  if (refused && !closing_) {
    const int r = report.refused.front().row;
    const RowWidgets& widgets = Info[static_cast<std::size_t>(r - 1)];
    QWidget* field = widgets.ToggleCtl != nullptr ? static_cast<QWidget*>(widgets.ToggleCtl)
                                                  : static_cast<QWidget*>(widgets.EditCtl);
    field->setFocus(Qt::OtherFocusReason);
    if (widgets.ToggleCtl == nullptr) widgets.EditCtl->selectAll();
    scroll_->ensureWidgetVisible(field, 0, 0);
  }
  return report;
}

void TInputForm::unmarkRow(int r) {
  if (r < 1 || r > rowCount() || !window_.row(r).Marked) return;
  window_.row(r).Marked = false;
  // Only the colour: the field is in the middle of an edit, its text is the user's.
  const RowWidgets& widgets = Info[static_cast<std::size_t>(r - 1)];
  setFieldMarked(widgets.ToggleCtl != nullptr ? static_cast<QWidget*>(widgets.ToggleCtl)
                                              : static_cast<QWidget*>(widgets.EditCtl),
                 false);
}

void TInputForm::FormActivate() {
  if (closing_) return;
  unsetCursor();
  applyChoiceResult(input::ActivateInputWindow(state_, window_));
  int focusedRow = 0;
  if (QWidget* focus = rowsArea_->focusWidget()) {
    if (auto* edit = qobject_cast<TMyEdit*>(focus)) focusedRow = edit->ItemNo;
    if (auto* toggle = qobject_cast<TToggle*>(focus)) focusedRow = toggle->ItemNo;
  }
  highlightRow(focusedRow);
  IsVisible = true;
}

void TInputForm::FormDeactivate() {
  if (closing_) return;
  highlightRow(0);
}

void TInputForm::CopyWindow() {
  try {
    // The location name is held in Windows-1252; everything else in the rows is UTF-8.
    input::InputWindow copy = window_;
    for (input::InputRow& row : copy.Info) {
      if (row.Kind == input::RowKind::Location) row.Text = model::windows1252ToUtf8(row.Text);
    }
    const std::string text = input::CopyWindowText(state_, copy);
    QApplication::clipboard()->setText(qs(text));
  } catch (const std::bad_alloc&) {
    QApplication::beep();
  }
}

int TInputForm::snappedClientHeight(int clientHeight, int horizontalBar) const {
  const int n = std::max(0, (clientHeight - horizontalBar) / Hite);
  return n * Hite + 2 + horizontalBar;
}

void TInputForm::resizeEvent(QResizeEvent* event) {
  TGForm::resizeEvent(event);
  if (snapping_ || closing_ || isMaximized() || isMinimized() || scroll_ == nullptr) return;
  // The height snaps to whole rows (plus the horizontal scroll bar when the rows are wider
  // than the window).
  const QSize client = clientSize();
  const bool verticalBar = rowsArea_->height() > client.height();
  const int visibleWidth =
      client.width() - (verticalBar ? scroll_->verticalScrollBar()->sizeHint().width() : 0);
  const bool horizontalBar = rowsArea_->width() > visibleWidth;
  const int bar = horizontalBar ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  const int snapped = snappedClientHeight(client.height(), bar);
  if (snapped == client.height()) return;
  snapping_ = true;
  setClientSize(QSize(client.width(), snapped));
  snapping_ = false;
  // The snap resizes the window from inside its own resize: the window's layout has already
  // placed the rows' scroll area for the size before the snap. Left so, the scroll area hangs
  // below the window (over its border, with a scroll range the window cannot show).
  if (widget() == scroll_) scroll_->setGeometry(contentsRect());
}

}  // namespace pvo::gui
