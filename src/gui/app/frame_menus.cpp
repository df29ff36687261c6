// The frame's menu bar, built from one table (caption, shortcut, help topic, command), and the
// rules that enable and check menu items each time a menu opens.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMimeData>
#include <QTimer>
#include <span>

#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/plot/plot_form.h"
#include "gui/widgets/gform.h"
#include "gui/widgets/help_topic.h"

namespace pvo::gui {

namespace {

/// One row of the menu table: a separator when `item` is null.
struct MenuItemRow {
  // Pointer to the TORVANOApp member that createMenus fills with the new action; a null pointer
  // here is what turns the row into a separator.
  QAction* TORVANOApp::*item = nullptr;
  const char* caption = nullptr;
  // A default-constructed combination equals kNoKey, so rows that leave this out get no shortcut
  // at all.
  QKeyCombination shortcut{};
  int helpTopic = 0;                       // 0: the item has no topic of its own
  void (*command)(TORVANOApp&) = nullptr;  // null: provided later (connectCommand)
  bool checkable = false;
  QKeyCombination secondShortcut{};  // a second key for the same command
};

// One top-level menu: createMenus stores the new QMenu through `menu`, and `items` is added in
// order, so the table's order is the menu's order.
struct MenuTable {
  QMenu* TORVANOApp::*menu;
  const char* caption;
  std::span<const MenuItemRow> items;
};

// The empty key combination; createMenus compares each row's shortcut fields against it to decide
// whether to set a shortcut.
constexpr QKeyCombination kNoKey{};
using App = TORVANOApp;

// Print, Print Preview and Printer Setup carry no command, so createMenus leaves them disabled
// until connectCommand supplies one. Print and Print Preview share help topic 104.
const MenuItemRow kFileItems[] = {
    {&App::Open1, QT_TRANSLATE_NOOP("TORVANOApp", "&Open"), kNoKey, 101,
     [](App& a) { a.Open1Click(); }},
    {&App::Save1, QT_TRANSLATE_NOOP("TORVANOApp", "&Save"), Qt::CTRL | Qt::Key_S, 102,
     [](App& a) { a.Save1Click(); }},
    {&App::SaveAs1, QT_TRANSLATE_NOOP("TORVANOApp", "&Save as"), kNoKey, 0,
     [](App& a) { a.SaveAs1Click(); }},
    {&App::ExportResults1, QT_TRANSLATE_NOOP("TORVANOApp", "&Export Results..."), kNoKey, 103,
     [](App& a) { a.ExportResults1Click(); }},
    {&App::ExportPlot1, QT_TRANSLATE_NOOP("TORVANOApp", "Export P&lot..."), kNoKey, 107,
     [](App& a) { a.ExportPlot1Click(); }},
    {},
    {&App::Print1, QT_TRANSLATE_NOOP("TORVANOApp", "&Print"), Qt::CTRL | Qt::Key_P, 104},
    {&App::PrintPreview1, QT_TRANSLATE_NOOP("TORVANOApp", "Print Pre&view..."), kNoKey, 104},
    {&App::PrinterSetup1, QT_TRANSLATE_NOOP("TORVANOApp", "Printer Set&up"), kNoKey, 105},
    {},
    {&App::Exit1, QT_TRANSLATE_NOOP("TORVANOApp", "E&xit"), Qt::CTRL | Qt::Key_Q, 106,
     [](App& a) { a.Exit1Click(); }},
};

// The Copy row is the only one with a second shortcut; createMenus registers both keys for the
// same action, the first as the primary one. Monthly has no command here and starts disabled.
const MenuItemRow kEditItems[] = {
    {&App::Cut1, QT_TRANSLATE_NOOP("TORVANOApp", "Cu&t"), kNoKey, 201,
     [](App& a) { a.Cut1Click(); }},
    {&App::Copy1, QT_TRANSLATE_NOOP("TORVANOApp", "&Copy"), Qt::CTRL | Qt::Key_X, 202,
     [](App& a) { a.Copy1Click(); }, false, Qt::CTRL | Qt::Key_C},
    {&App::Paste1, QT_TRANSLATE_NOOP("TORVANOApp", "&Paste"), Qt::CTRL | Qt::Key_V, 203,
     [](App& a) { a.Paste1Click(); }},
    {},
    {&App::Monthly1, QT_TRANSLATE_NOOP("TORVANOApp", "&Monthly"), Qt::CTRL | Qt::Key_M, 204},
    {},
    {&App::CopyWindow1, QT_TRANSLATE_NOOP("TORVANOApp", "Copy &Window"), kNoKey, 205,
     [](App& a) { a.CopyWindow1Click(); }},
};

// Every row here is checkable, so a click toggles the mark. PreferencesMenuShow resets all four
// marks from the state each time the menu opens.
const MenuItemRow kPreferencesItems[] = {
    {&App::SIUnits1, QT_TRANSLATE_NOOP("TORVANOApp", "&SI Units"), kNoKey, 301,
     [](App& a) { a.SIUnits1Click(); }, true},
    {&App::EnglishUnits1, QT_TRANSLATE_NOOP("TORVANOApp", "&English Units"), kNoKey, 302,
     [](App& a) { a.EnglishUnits1Click(); }, true},
    {},
    {&App::EconomicsOn1, QT_TRANSLATE_NOOP("TORVANOApp", "Economics &On"), kNoKey, 303,
     [](App& a) { a.EconomicsOn1Click(); }, true},
    {&App::EconomicsOff1, QT_TRANSLATE_NOOP("TORVANOApp", "Economics O&ff"), kNoKey, 304,
     [](App& a) { a.EconomicsOff1Click(); }, true},
};

// The numbers passed to SystemKindClick (1 to 3) and ArrayKindClick (1 to 4) are the values
// updateChecks compares with WType[1] and ArrayType to set the check marks.
const MenuItemRow kSystemItems[] = {
    {&App::UtilityInterface1, QT_TRANSLATE_NOOP("TORVANOApp", "Utility Interface"), kNoKey, 409,
     [](App& a) { a.SystemKindClick(1); }, true},
    {&App::BatteryStorage1, QT_TRANSLATE_NOOP("TORVANOApp", "Battery Storage"), kNoKey, 401,
     [](App& a) { a.SystemKindClick(2); }, true},
    {&App::StandAlone1, QT_TRANSLATE_NOOP("TORVANOApp", "Stand-Alone"), kNoKey, 402,
     [](App& a) { a.SystemKindClick(3); }, true},
    {},
    {&App::FlatPlateArray1, QT_TRANSLATE_NOOP("TORVANOApp", "Flat-Plate Array"), kNoKey, 405,
     [](App& a) { a.ArrayKindClick(1); }, true},
    {&App::CPCArray1, QT_TRANSLATE_NOOP("TORVANOApp", "CPC Array"), kNoKey, 406,
     [](App& a) { a.ArrayKindClick(2); }, true},
    {&App::OneAxisTrackingArray1, QT_TRANSLATE_NOOP("TORVANOApp", "1-Axis Tracking Array"), kNoKey,
     407, [](App& a) { a.ArrayKindClick(3); }, true},
    {&App::TwoAxisTrackingArray1, QT_TRANSLATE_NOOP("TORVANOApp", "2-Axis Tracking Array"), kNoKey,
     408, [](App& a) { a.ArrayKindClick(4); }, true},
};

// No row here has a command, so all of them start disabled. The Load menu as a whole is enabled or
// disabled by updateChecks.
const MenuItemRow kLoadItems[] = {
    {&App::ChangeViewLoad1, QT_TRANSLATE_NOOP("TORVANOApp", "Change/View Load"), kNoKey, 501},
    {},
    {&App::OpenLoadFile1, QT_TRANSLATE_NOOP("TORVANOApp", "Open Load File"), kNoKey, 503},
    {&App::SaveLoadFile1, QT_TRANSLATE_NOOP("TORVANOApp", "Save Load File"), kNoKey, 504},
};

// None of these rows has a command. WeatherMenuShow asks for CreateNewDataFile1 and AddNewData1 to
// be enabled, but enableItem keeps them off until a command is connected.
const MenuItemRow kWeatherItems[] = {
    {&App::SelectDataLocation1, QT_TRANSLATE_NOOP("TORVANOApp", "&Select Data Location"), kNoKey,
     601},
    {&App::ChangeViewData1, QT_TRANSLATE_NOOP("TORVANOApp", "&Change/View Data"), kNoKey, 602},
    {},
    {&App::AddNewData1, QT_TRANSLATE_NOOP("TORVANOApp", "&Add New Data"), kNoKey, 603},
    {&App::CreateNewDataFile1, QT_TRANSLATE_NOOP("TORVANOApp", "Create New Data File"), kNoKey,
     206},
};

// Only Calculate gets its command from this table. Hourly Check is connected later by
// HourlyCommands through connectCommand, which also enables it.
const MenuItemRow kRunPlotItems[] = {
    {&App::Calculate1, QT_TRANSLATE_NOOP("TORVANOApp", "&Calculate"), QKeyCombination(Qt::Key_F2),
     701, [](App& a) { a.Calculate1Click(); }},
    {},
    {&App::ParametricPlot1, QT_TRANSLATE_NOOP("TORVANOApp", "&Parametric Plot"), kNoKey, 702},
    {&App::MonthlyPlot1, QT_TRANSLATE_NOOP("TORVANOApp", "&Monthly Plot"), kNoKey, 703},
    {&App::HourlyCheck1, QT_TRANSLATE_NOOP("TORVANOApp", "&Hourly Check..."), kNoKey, 704},
    {&App::Optimize1, QT_TRANSLATE_NOOP("TORVANOApp", "&Optimize..."), kNoKey, 705},
};

// The trailing separator is the point after which WindowsMenuShow appends the list of open child
// windows each time the menu opens.
const MenuItemRow kWindowsItems[] = {
    {&App::SystemParameters1, QT_TRANSLATE_NOOP("TORVANOApp", "System Parameters"), kNoKey, 0,
     [](App& a) { a.SystemParameters1Click(); }},
    {&App::EconomicsParameters1, QT_TRANSLATE_NOOP("TORVANOApp", "Economics Parameters"), kNoKey, 0,
     [](App& a) { a.EconomicsParameters1Click(); }},
    {&App::SystemPerformance1, QT_TRANSLATE_NOOP("TORVANOApp", "System Performance"), kNoKey, 0,
     [](App& a) { a.SystemPerformance1Click(); }},
    {&App::EconomicsPerformance1, QT_TRANSLATE_NOOP("TORVANOApp", "Economics Performance"), kNoKey,
     0, [](App& a) { a.EconomicsPerformance1Click(); }},
    {&App::Plots1, QT_TRANSLATE_NOOP("TORVANOApp", "Plots"), kNoKey, 0,
     [](App& a) { a.Plots1Click(); }},
    {},
    {&App::Tile1, QT_TRANSLATE_NOOP("TORVANOApp", "Tile"), kNoKey, 0,
     [](App& a) { a.Tile1Click(); }},
    {&App::Cascade1, QT_TRANSLATE_NOOP("TORVANOApp", "Cascade"), kNoKey, 0,
     [](App& a) { a.Cascade1Click(); }},
    {},
};

const MenuItemRow kHelpItems[] = {
    {&App::HelpIndex1, QT_TRANSLATE_NOOP("TORVANOApp", "Help &Index"), kNoKey, 0,
     [](App& a) { a.HelpIndex1Click(); }},
    {&App::Manual1, QT_TRANSLATE_NOOP("TORVANOApp", "PV Orvano Manual"), kNoKey, 0,
     [](App& a) { a.Manual1Click(); }},
    {},
    {&App::AboutPVOrvano1, QT_TRANSLATE_NOOP("TORVANOApp", "&About PV Orvano"), kNoKey, 0,
     [](App& a) { a.About1Click(); }},
    {&App::OrvanoWebSite1, QT_TRANSLATE_NOOP("TORVANOApp", "Orvano Web Site"), kNoKey, 0,
     [](App& a) { a.OrvanoWebSite1Click(); }},
};

// The order of this array is the order of the menu bar. QT_TRANSLATE_NOOP only marks the captions
// for translation; createMenus translates them with tr at run time.
const MenuTable kMenus[] = {
    {&App::File1, QT_TRANSLATE_NOOP("TORVANOApp", "&File"), kFileItems},
    {&App::Edit1, QT_TRANSLATE_NOOP("TORVANOApp", "&Edit"), kEditItems},
    {&App::Preferences1, QT_TRANSLATE_NOOP("TORVANOApp", "&Preferences"), kPreferencesItems},
    {&App::System1, QT_TRANSLATE_NOOP("TORVANOApp", "&System"), kSystemItems},
    {&App::Load1, QT_TRANSLATE_NOOP("TORVANOApp", "&Load"), kLoadItems},
    {&App::Weather1, QT_TRANSLATE_NOOP("TORVANOApp", "&Weather"), kWeatherItems},
    {&App::RunPlot1, QT_TRANSLATE_NOOP("TORVANOApp", "&Run/Plot"), kRunPlotItems},
    {&App::Windows1, QT_TRANSLATE_NOOP("TORVANOApp", "Windows"), kWindowsItems},
    {&App::Help1, QT_TRANSLATE_NOOP("TORVANOApp", "&Help"), kHelpItems},
};

/// Sets a variable for the lifetime of the guard and puts the previous value back after it.
class ScopedValue {
 public:
  // The previous value is read before it is overwritten, so nested guards on the same variable
  // restore the values in reverse order.
  ScopedValue(int& variable, int value) : variable_(variable), previous_(variable) {
    variable_ = value;
  }
  // Runs on any exit from the scope, including an exception thrown by the command, so
  // commandTopic_ never keeps a stale topic.
  ~ScopedValue() { variable_ = previous_; }
  // Copying is deleted so that two guards can never both restore the same variable.
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  int& variable_;
  int previous_;
};

}  // namespace

int TORVANOApp::helpTopic(const QAction* item) {
  return helpTopicOf(item);
}

// Builds the whole menu bar from kMenus, then hooks up the handlers that apply the enable and
// check rules as each menu opens.
void TORVANOApp::createMenus() {
  QMenuBar* bar = menuBar();
  for (const MenuTable& menuTable : kMenus) {
    QMenu* menu = bar->addMenu(tr(menuTable.caption));
    // Storing the menu through the pointer-to-member lets the rest of the class use named members
    // such as File1 and Edit1.
    this->*menuTable.menu = menu;
    for (const MenuItemRow& row : menuTable.items) {
      if (row.item == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* item = menu->addAction(tr(row.caption));
      // When a second key is present, both are set with setShortcuts; otherwise the single
      // shortcut is set only if the row has one.
      if (row.secondShortcut != kNoKey)
        item->setShortcuts({QKeySequence(row.shortcut), QKeySequence(row.secondShortcut)});
      else if (row.shortcut != kNoKey)
        item->setShortcut(QKeySequence(row.shortcut));
      // The topic is stored even when it is 0, which means the item has no topic of its own.
      setHelpTopic(item, row.helpTopic);
      item->setCheckable(row.checkable);
      this->*row.item = item;
      // Without a command, markWithoutCommand disables the item and records it, so enableItem
      // cannot switch it on until connectCommand is called.
      if (row.command == nullptr) {
        markWithoutCommand(item);
      } else {
        // The captured function pointer is called directly here, while commands added through
        // connectCommand go through runCommand. ScopedValue keeps commandTopic_ at this item's
        // topic only while the command runs.
        connect(item, &QAction::triggered, this, [this, command = row.command, item] {
          const ScopedValue topic(commandTopic_, helpTopic(item));
          command(*this);
        });
      }
    }
  }

  // The number of actions in the File menu as built from the table, separators included.
  fileItemCount_ = static_cast<int>(File1->actions().size());
  connect(File1, &QMenu::aboutToShow, this, [this] {
    // Results can be exported once they belong to the design.
    enableItem(ExportResults1, state_.ResultsValid);
    // A plot can be exported while the plot window, showing one, is the active window.
    TPlotForm* plots = plotForm();
    // Example: if the plot window exists but another window is active, activeChild() differs from
    // plots and the item stays off.
    enableItem(ExportPlot1, plots != nullptr && activeChild() == plots && plots->MPtr() != nullptr);
    // The recent-file items open files once something handles them.
    const bool canOpen = isSignalConnected(QMetaMethod::fromSignal(&TORVANOApp::recentFileChosen));
    // isSignalConnected is true only when some receiver is connected to recentFileChosen; without
    // one, every recent-file item is disabled.
    for (QAction* item : std::as_const(recentItems_)) item->setEnabled(canOpen);
  });
  // Edit is the only menu with a hide handler. Load and Help have no show handler: Load's enabled
  // state comes from updateChecks.
  connect(Edit1, &QMenu::aboutToShow, this, &TORVANOApp::EditMenuShow);
  connect(Edit1, &QMenu::aboutToHide, this, &TORVANOApp::EditMenuHide);
  connect(Preferences1, &QMenu::aboutToShow, this, &TORVANOApp::PreferencesMenuShow);
  connect(System1, &QMenu::aboutToShow, this, &TORVANOApp::SystemMenuShow);
  connect(Weather1, &QMenu::aboutToShow, this, &TORVANOApp::WeatherMenuShow);
  connect(RunPlot1, &QMenu::aboutToShow, this, &TORVANOApp::RunPlotMenuShow);
  connect(Windows1, &QMenu::aboutToShow, this, &TORVANOApp::WindowsMenuShow);
}

// connectCommand removes the item from withoutCommand_ again and enables it.
void TORVANOApp::markWithoutCommand(QAction* item) {
  withoutCommand_.insert(item);
  item->setEnabled(false);
}

// Both conditions must hold. A rule can disable an item, but it cannot enable an item that still
// has no command.
void TORVANOApp::enableItem(QAction* item, bool enabled) {
  item->setEnabled(enabled && hasCommand(item));
}

// Earlier connections to triggered are kept, so calling this for an item that already has a table
// command makes both commands run on each click.
void TORVANOApp::connectCommand(QAction* item, std::function<void()> command) {
  withoutCommand_.remove(item);
  item->setEnabled(true);
  connect(item, &QAction::triggered, this, [this, command = std::move(command), item] {
    const ScopedValue topic(commandTopic_, helpTopic(item));
    runCommand(command);
  });
}

// ---- menu-opening rules ----------------------------------------------------------------------

void TORVANOApp::updateChecks() {
  SIUnits1->setChecked(state_.Units == model::UnitSystemType::SI);
  EnglishUnits1->setChecked(state_.Units == model::UnitSystemType::Eng);
  // Economics counts as on exactly when input window 2 exists, so exactly one of the two marks is
  // set.
  EconomicsOn1->setChecked(inputForm(2) != nullptr);
  EconomicsOff1->setChecked(inputForm(2) == nullptr);
  // Index 1 of WType holds the system kind; values outside 1 to 3 leave all three items unchecked.
  UtilityInterface1->setChecked(state_.WType[1] == 1);
  BatteryStorage1->setChecked(state_.WType[1] == 2);
  StandAlone1->setChecked(state_.WType[1] == 3);
  FlatPlateArray1->setChecked(state_.ArrayType == 1);
  CPCArray1->setChecked(state_.ArrayType == 2);
  OneAxisTrackingArray1->setChecked(state_.ArrayType == 3);
  TwoAxisTrackingArray1->setChecked(state_.ArrayType == 4);
  // Every system kind calculates with the load, so the Load menu is there whenever there is a
  // system window, whatever command came last.
  Load1->menuAction()->setEnabled(inputForm(1) != nullptr);
}

// Works out which Edit items apply, first from the focused input field and then from the active
// child window.
TORVANOApp::EditRules TORVANOApp::editRules() const {
  EditRules rules;
  // Until a child window has been activated for the first time (subWindowActivated sets
  // everActive_), every rule is false.
  if (!everActive_) return rules;
  rules.copyWindow = true;
  if (const TMyEdit* edit = FocusedEdit.data()) {
    const bool selection = edit->hasSelectedText();
    rules.cut = selection;
    rules.copy = selection;
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // Paste needs text on the clipboard; data in other formats alone leaves the item off.
    rules.paste = clip != nullptr && clip->hasText();
    rules.monthly = edit->row().CanBeMonthly;
  }
  // Whatever the focused field says, an active child whose tag is 3, 4 or 7, or one that can copy
  // its selection, turns Copy on.
  const TGForm* active = activeChild();
  if (active != nullptr && (active->tag() == 3 || active->tag() == 4 || active->tag() == 7 ||
                            active->CanCopySelection()))
    rules.copy = true;
  return rules;
}

void TORVANOApp::EditMenuShow() {
  const EditRules rules = editRules();
  enableItem(Cut1, rules.cut);
  enableItem(Copy1, rules.copy);
  enableItem(Paste1, rules.paste);
  enableItem(Monthly1, rules.monthly);
  enableItem(CopyWindow1, rules.copyWindow);
}

void TORVANOApp::EditMenuHide() {
  // While the menu is closed its items stay enabled, so that their shortcuts always reach the
  // commands, which work the rules out again when they run.
  for (QAction* item : {Cut1, Copy1, Paste1, Monthly1, CopyWindow1}) enableItem(item, true);
}

// updateChecks also enables or disables the Load menu, so opening Preferences or System refreshes
// that as well.
void TORVANOApp::PreferencesMenuShow() {
  updateChecks();
}

void TORVANOApp::SystemMenuShow() {
  updateChecks();
}

// Returns true when no field has the focus, and otherwise the result of committing the focused
// field. A field in error schedules the report and returns false, and the caller then skips its
// rules.
bool TORVANOApp::commitBeforeMenu(QMenu* menu) {
  TMyEdit* edit = FocusedEdit.data();
  if (edit == nullptr) return true;
  if (!edit->form()->fieldInError(edit->ItemNo)) return edit->form()->commitField(edit->ItemNo);
  // The field's text is refused: the menu closes, the message is shown and the field's window
  // comes to the front with the text selected.
  QTimer::singleShot(0, this, [this, menu, field = QPointer<TMyEdit>(edit)] {
    menu->hide();
    if (field != nullptr && FocusedEdit == field) CommitCurrentField();
  });
  return false;
}

void TORVANOApp::WeatherMenuShow() {
  if (!commitBeforeMenu(Weather1)) return;
  enableItem(CreateNewDataFile1, true);
  enableItem(AddNewData1, true);
}

void TORVANOApp::RunPlotMenuShow() {
  if (!commitBeforeMenu(RunPlot1)) return;
  enableItem(ParametricPlot1, true);
  // Parametric Plot is always asked for; Monthly Plot only while the results are valid.
  enableItem(MonthlyPlot1, state_.ResultsValid);
}

void TORVANOApp::WindowsMenuShow() {
  // These two use setEnabled directly rather than enableItem, so the command check is not applied
  // to them.
  SystemPerformance1->setEnabled(state_.ResultsValid);
  EconomicsPerformance1->setEnabled(state_.ResultsValid);
  enableItem(Plots1, plotForm() != nullptr && plotForm()->hasPlots());

  // The list of child windows below the last separator.
  for (QAction* item : std::as_const(windowListItems_)) {
    // The window list is rebuilt on every opening: the actions from the last opening are removed
    // and deleted first.
    Windows1->removeAction(item);
    delete item;
  }
  windowListItems_.clear();
  int n = 0;
  // Hidden windows are skipped and get no number. Only the first nine visible windows get an &
  // accelerator, e.g. the 3rd becomes "&3 Title" and the 12th "12 Title".
  for (QMdiSubWindow* window : mdi_->subWindowList()) {
    if (window->isHidden()) continue;
    ++n;
    QAction* item = Windows1->addAction(
        (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
        menuText(window->windowTitle()));
    item->setCheckable(true);
    // The check mark shows which window is the current subwindow of the MDI area.
    item->setChecked(window == mdi_->currentSubWindow());
    // The QPointer makes a click do nothing if its window has been destroyed since the menu was
    // built. A window that is not a TGForm is ignored as well.
    connect(item, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(window)] {
      if (auto* form = qobject_cast<TGForm*>(window.data())) form->BringToFront();
    });
    windowListItems_.append(item);
  }
}

}  // namespace pvo::gui
