/*
 * Runs the modal editor of the hourly load table and the Load menu's file commands. The tab strip
 * sets `im`, the profile index (0 "Chg. All", 1..12 the months), and the 24 TLoadEdit fields show
 * that profile through input::loadFieldText. Each field tells the form when it gains or loses the
 * focus: gaining stores HoldText, losing calls CommitField, which gives the new and held text to
 * input::commitLoadField. `active_` limits commits to the time between FormActivate (a show by the
 * program) and OK or reject. OK hands `im` to acceptLoadEditor, reject restores the backup, and an
 * import passes through TLoadImportDlg into storeMeasuredLoad.
 */
#include "gui/input/load_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/input/load_editor.h"
#include "core/input/load_file.h"
#include "core/input/load_into_design.h"
#include "core/model/errors.h"
#include "gui/input/load_import_dialog.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

// The tab index is the profile index: 0 is the "Chg. All" profile and 1..12 are January to
// December, so it is passed unchanged as `im`.
constexpr std::array<const char*, 13> kTabCaptions = {
    "Chg. All", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Entries are joined by ";;", the separator of a Qt file dialog filter; the open and save requests
// share this filter.
QString loadFilter() {
  return QObject::tr("PV Orvano Load Files (*.ELD)") + QStringLiteral(";;") +
         QObject::tr("Text Files (*.TXT)") + QStringLiteral(";;") + QObject::tr("All Files (*)");
}

}  // namespace

// ---- hour fields ------------------------------------------------------------------------------

TLoadEdit::TLoadEdit(TLoadForm* form, int hour, QWidget* parent)
    : QLineEdit(parent), form_(form), hour_(hour) {}

void TLoadEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Runs after the base handler; fieldFocused stores HoldText, which the next commit of this field
  // compares against.
  form_->fieldFocused(hour_);
}

void TLoadEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup (a context menu) or another application takes the focus only for a while; the
  // field still is the one being edited.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
    return;
  // When the text is refused, CommitField puts the focus back on this field, so the user cannot
  // leave it.
  form_->CommitField(hour_);
}

// ---- the editor -------------------------------------------------------------------------------

TLoadForm::TLoadForm(model::ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setWindowTitle(QStringLiteral("LoadForm"));
  setModal(true);
  setFont(uiFont());
  // Drops the title bar's "?" button.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  tabs_ = new QTabBar(this);
  for (const char* caption : kTabCaptions) tabs_->addTab(tr(caption));
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(false);
  tabs_->setDrawBase(false);
  // The tab bar takes the focus only from the Tab key, so a click on a tab leaves the focus in the
  // hour field, and TabChange finds that field.
  tabs_->setFocusPolicy(Qt::TabFocus);
  // Set before currentChanged is connected, so TabChange does not run here.
  tabs_->setCurrentIndex(1);  // "Jan"

  auto* page = new QFrame(this);
  page->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(page);
  grid->setHorizontalSpacing(scaled(10));
  grid->setVerticalSpacing(scaled(3));
  QFont headingFont = font();
  headingFont.setBold(true);
  // Each half has "Time" and "Load" headings, at grid columns 0/1 and 3/4; column 2 is an empty
  // gap of at least 24 scaled pixels.
  for (int column = 0; column < 2; ++column) {
    auto* time = new QLabel(tr("Time"), page);
    auto* load = new QLabel(tr("Load [W]"), page);
    time->setFont(headingFont);
    load->setFont(headingFont);
    time->setAlignment(Qt::AlignCenter);
    grid->addWidget(time, 0, column * 3);
    grid->addWidget(load, 0, column * 3 + 1);
  }
  grid->setColumnMinimumWidth(2, scaled(24));
  for (int hour = 1; hour <= 24; ++hour) {
    const int column = hour <= 12 ? 0 : 1;
    // Example: hour 13 gives column 1 and row (12 % 12) + 1 = 1, so "12 - 13" sits at grid column
    // 3 and its field at 4; hour 12 gives column 0, row 12.
    const int row = (hour - 1) % 12 + 1;
    auto* label = new QLabel(QStringLiteral("%1 - %2").arg(hour - 1).arg(hour), page);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(scaled(50));
    auto* edit = new TLoadEdit(this, hour, page);
    edit->setFixedWidth(scaled(100));
    label->setBuddy(edit);
    grid->addWidget(label, row, column * 3);
    grid->addWidget(edit, row, column * 3 + 1);
    // EditBox(hour) reads index hour - 1, so hours must be 1..24.
    edits_[static_cast<std::size_t>(hour - 1)] = edit;
  }
  // Tab order: down the left column, then down the right one.
  for (int hour = 1; hour < 24; ++hour) setTabOrder(EditBox(hour), EditBox(hour + 1));

  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  import_ = new QPushButton(tr("Import Measured Load..."), this);
  // Enter in a field presses OK; auto-default is off on Import, so focusing it cannot make it take
  // Enter.
  ok_->setDefault(true);
  import_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &TLoadForm::OKBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TLoadForm::CancelBtnClick);
  connect(import_, &QPushButton::clicked, this, &TLoadForm::ImportBtnClick);
  connect(tabs_, &QTabBar::currentChanged, this, &TLoadForm::TabChange);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(page);
  layout->addSpacing(scaled(6));
  layout->addWidget(import_, 0, Qt::AlignLeft);
  layout->addSpacing(scaled(10));
  layout->addLayout(buttons);
  // The dialog is held at its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TLoadForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as restoring a minimized window; only a
  // show by the program takes a new backup and refills the fields.
  if (!event->spontaneous()) FormActivate();
}

void TLoadForm::FormActivate() {
  // The backup is taken before any field can commit; reject restores it through cancelLoadEditor.
  backup_ = input::backupLoadEditor(state_);
  BackupLoad = backup_.load;
  im = tabs_->currentIndex();
  refusedHour_ = 0;
  FillFields();
  // Set last: no field commits until the backup and fields are in place.
  active_ = true;
}

void TLoadForm::FillFields() {
  for (int hour = 1; hour <= 24; ++hour) {
    EditBox(hour)->setText(QString::fromStdString(input::loadFieldText(state_.Load, im, hour)));
  }
  // The focused field's held text must be the newly shown value, or its next commit would compare
  // against the previous profile's text.
  if (const int hour = focusedHour()) HoldText = EditBox(hour)->text();
}

void TLoadForm::fieldFocused(int hour) {
  // The focus coming back to a refused field keeps the text it had before the change, so the
  // refused text cannot be left in place by leaving the field once more.
  if (hour == refusedHour_) return;
  HoldText = EditBox(hour)->text();
}

// Linear scan; returns 0 when the focus is on a button, on the tab bar or outside the dialog.
int TLoadForm::focusedHour() const {
  for (int hour = 1; hour <= 24; ++hour) {
    if (EditBox(hour)->hasFocus()) return hour;
  }
  return 0;
}

bool TLoadForm::CommitField(int hour) {
  // Before the first show and after OK or Cancel, losing the focus commits nothing and counts as
  // accepted.
  if (!active_) return true;
  TLoadEdit* edit = EditBox(hour);
  const auto outcome =
      input::commitLoadField(state_, im, hour, edit->text().toStdString(), HoldText.toStdString());
  // Every outcome except Unchanged emits the signal, Invalid included.
  if (outcome != input::LoadFieldCommit::Unchanged) emit resultsInvalidated();
  if (outcome == input::LoadFieldCommit::Invalid) {
    refusedHour_ = hour;
    MsgBox(edit->text().trimmed().isEmpty() ? tr("This field is empty")
                                            : tr("Illegal characters have been entered."),
           0, true);
    // The focusIn this causes sees refusedHour_ == hour and keeps the old HoldText, so the refused
    // text is compared again with the pre-change value.
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  // Clears only this field's refusal; a refusal of another field stays.
  if (refusedHour_ == hour) refusedHour_ = 0;
  // The next change of this field is measured against what it holds now.
  HoldText = edit->text();
  return true;
}

void TLoadForm::TabChange(int index) {
  // Before activation only the index is recorded, and FormActivate reads it later.
  if (!active_) {
    im = index;
    return;
  }
  const int hour = focusedHour();
  // Commits against the old profile before `im` changes; its result is ignored because the refill
  // below overwrites a refused text.
  if (hour != 0) CommitField(hour);
  refusedHour_ = 0;  // a refused text is replaced by the new tab's value
  im = index;
  FillFields();
  if (hour != 0) {
    EditBox(hour)->setFocus(Qt::OtherFocusReason);
    EditBox(hour)->deselect();
    // fieldFocused may not run when the field already had the focus, so the held text is set here
    // to the new profile's value.
    HoldText = EditBox(hour)->text();
  }
}

void TLoadForm::OKBtnClick() {
  if (!active_) return;
  // Enter on a field presses OK without taking the focus from it: commit it first.
  if (const int hour = focusedHour(); hour != 0 && !CommitField(hour)) return;
  // A field refused earlier and still uncorrected blocks OK.
  if (refusedHour_ != 0) {
    MsgBox(tr("The load of hour %1 is not a number: correct it or press Cancel.").arg(refusedHour_),
           0, true);
    EditBox(refusedHour_)->setFocus();
    EditBox(refusedHour_)->selectAll();
    return;
  }
  // Receives the tab index, so what is stored depends on whether `im` is the "Chg. All" profile.
  input::acceptLoadEditor(state_, im);
  // Cleared before accept(), so the fields losing the focus as the dialog hides commit nothing.
  active_ = false;
  accept();
}

void TLoadForm::CancelBtnClick() {
  reject();
}

void TLoadForm::reject() {
  if (active_) {
    // Compared before the restore, so spreadChanged fires only if the parameters changed during
    // this session.
    const bool spreadImported = state_.Params != backup_.params;
    input::cancelLoadEditor(state_, backup_);
    if (spreadImported) emit spreadChanged();
  }
  // After OK, active_ is already false, and the dialog closes without a restore.
  active_ = false;
  QDialog::reject();
}

void TLoadForm::ImportBtnClick() {
  if (!active_) return;
  // A refused focused field blocks the import, just as it blocks OK.
  if (const int hour = focusedHour(); hour != 0 && !CommitField(hour)) return;

  FileDialogRequest request;
  request.title = tr("Import Measured Load");
  request.filter = tr("CSV files (*.csv)") + QStringLiteral(";;") + tr("All files (*)");
  // Empty on the first import; afterwards the folder of the last chosen file, remembered for this
  // form.
  request.directory = importFolder_;
  const QString chosen = runFileDialog(this, request);
  if (chosen.isEmpty()) return;
  importFolder_ = QFileInfo(chosen).absolutePath();

  TLoadImportDlg preview(state_, chosen, this);
  // Nothing changes unless the preview was accepted with a series.
  if (preview.exec() != QDialog::Accepted || !preview.measured()) return;
  try {
    input::storeMeasuredLoad(state_, *preview.measured());
  } catch (const InputError& e) {
    // The preview refuses what the design cannot take; this is its last word.
    MsgBox(QString::fromStdString(e.what()), 0, true);
    return;
  }
  // The imported values replace whatever a field held, refused text included.
  refusedHour_ = 0;
  // OK on the "Chg. All" tab would copy that profile over the imported months.
  if (im == input::kChangeAllTab) {
    // Blocks currentChanged so TabChange does not run; `im` is set by hand and the fields are
    // refilled below.
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(1);
    im = 1;
  }
  FillFields();
  // Emitted only when the store left ResultsValid false.
  if (!state_.ResultsValid) emit resultsInvalidated();
  emit spreadChanged();
}

// ---- load files -------------------------------------------------------------------------------

FileDialogRequest openLoadFileRequest(const QString& directory) {
  // An open request with the .ELD default suffix; an empty directory leaves the choice to the file
  // dialog.
  FileDialogRequest request;
  request.save = false;
  request.title = QObject::tr("Open Load File");
  request.filter = loadFilter();
  request.defaultSuffix = QStringLiteral("ELD");
  request.directory = directory;
  return request;
}

FileDialogRequest saveLoadFileRequest(const QString& directory) {
  // Reuses the open request's filter, suffix and directory, and prefills "*.ELD" as the file name.
  FileDialogRequest request = openLoadFileRequest(directory);
  request.save = true;
  request.title = QObject::tr("Save Load Information");
  request.initialFile = QStringLiteral("*.ELD");
  return request;
}

bool OpenLoadFile(model::ProgramState& state, const ChooseFile& chooseFile) {
  const QString chosen = chooseFile(openLoadFileRequest());
  if (chosen.isEmpty()) return false;
  const input::LoadReadResult result =
      input::openLoadFile(state, QFile::encodeName(chosen).toStdString());
  // One beep for each bad number, e.g. three bad lines give three beeps, then one message.
  for (int i = 0; i < result.badNumbers; ++i) QApplication::beep();
  if (result.badNumbers > 0) {
    MsgBox(QObject::tr("%1: %2 line(s) held a value that is not a number; from that value on, "
                       "each such line keeps the load it had.")
               .arg(QFileInfo(chosen).fileName())
               .arg(result.badNumbers),
           1, false);
  }
  return true;
}

bool SaveLoadFile(const model::ProgramState& state, const ChooseFile& chooseFile) {
  const QString chosen = chooseFile(saveLoadFileRequest());
  if (chosen.isEmpty()) return false;
  // Returns true only after writeLoadFile returns; the header says failures throw.
  input::writeLoadFile(QFile::encodeName(chosen).toStdString(), state.Load);
  return true;
}

}  // namespace pvo::gui
