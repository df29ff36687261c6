#pragma once
// An input window: one row per parameter - label, field, unit - built from the rows the core
// makes out of the definition tables. Window 1 holds the system rows followed by the array
// rows; window 2 the economics rows.
//
// A numeric field commits its text when it loses the focus: the core checks it, stores it and
// reports what to show. Choice boxes store their selection and apply their enabling rules.
// The window only shows what the core's rows say.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "core/input/input_rows.h"
#include "core/input/row_rules.h"
#include "gui/widgets/gform.h"

class QScrollArea;

namespace pvo::model {
struct ProgramState;
}

namespace pvo::gui {

class TInputForm;

/// A numeric field (also created, hidden, on a choice row).
class TMyEdit : public QLineEdit {
  Q_OBJECT

 public:
  TMyEdit(TInputForm* form, int itemNo, QWidget* parent);

  TInputForm* form() const { return form_; }
  /// Row number; also the item of the value in the window's slot.
  int ItemNo;
  /// Window number.
  int W;
  /// The row this field shows.
  const input::InputRow& row() const;

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TInputForm* form_;
};

/// A choice box: a drop-down list that allows only the entries of its row.
class TToggle : public QComboBox {
  Q_OBJECT

 public:
  TToggle(TInputForm* form, int itemNo, QWidget* parent);

  int ItemNo;
  int W;
  const input::InputRow& row() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TInputForm* form_;
};

/// The unit name of a row.
class TUnitL : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  int UnitNo = 0;
};

/// A row label; a click gives the focus to the row's field.
class TRowLabel : public QLabel {
  Q_OBJECT

 public:
  TRowLabel(int tag, QWidget* parent);
  /// r for a numeric row, -r for a choice row.
  int tag;

 signals:
  void clicked(int tag);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class TInputForm : public TGForm {
  Q_OBJECT

 public:
  /// Builds input window `w` (1 system, 2 economics) for the current configuration of `state`.
  /// Throws pvo::InputError when the configuration has no such window.
  TInputForm(model::ProgramState& state, int w, QWidget* parent = nullptr);
  ~TInputForm() override;

  /// Window number.
  int W;
  /// Row height in pixels: 25 at 96 dots per inch.
  int Hite;

  /// The rows as the core keeps them.
  input::InputWindow& rows() { return window_; }
  const input::InputWindow& rows() const { return window_; }

  struct RowWidgets {
    TRowLabel* LabelCtl = nullptr;
    TMyEdit* EditCtl = nullptr;
    TToggle* ToggleCtl = nullptr;  // choice rows only
    TUnitL* UnitCtl = nullptr;
  };
  /// Widgets of row r (1-based).
  const RowWidgets& widgets(int r) const { return Info.at(static_cast<std::size_t>(r - 1)); }
  int rowCount() const { return static_cast<int>(Info.size()); }

  /// Every field shows its row again (texts, selections, enabled states, unit names), after
  /// the core changed the rows (unit switch, monthly values, location).
  void refreshFromRows();
  /// Reads every row's text from the store again, then refreshFromRows.
  void reloadRows();
  /// Reads row r's text from the store again and shows it; the other fields keep their texts.
  void reloadRow(int r);
  /// Puts the location name (as the state holds it, Windows-1252) into the City row.
  void setLocationText(const std::string& locationName);

  /// Commits numeric field r as if it lost the focus. Returns false when its text is in error
  /// (the message has been shown).
  bool commitField(int r);
  /// Whether numeric field r's text would be refused, without showing or storing anything.
  bool fieldInError(int r) const;

  /// Label click: tag r focuses row r's field, -r its choice box (when enabled).
  void HandleClick(int tag);

  /// Window activation and deactivation by the frame.
  void FormActivate();
  void FormDeactivate();

  /// The window's contents as text on the clipboard (lines end with CR).
  void CopyWindow() override;

  /// No field commits any more (the window is about to be destroyed).
  void prepareDestroy() { closing_ = true; }
  bool closing() const { return closing_; }

  /// The field that has the focus inside this window, if it is a numeric field.
  TMyEdit* focusedEdit() const;

  /// After the frame switched the array kind from `oldArrayType` and built this system window
  /// for the new kind: marks the array rows that now show a value entered for a row of another
  /// meaning, and those whose values the new kind's rules refuse, tells the user about them in
  /// one message, and gives the focus to the first refused row. Returns the report (empty when
  /// nothing was said).
  input::ArrayKindSwitchReport ArrayKindChanged(int oldArrayType);
  /// Row r is no longer marked (the user edited it).
  void unmarkRow(int r);

 signals:
  /// A stored value changed (or a choice change cleared ResultsValid): hide the results.
  void resultsInvalidated();
  /// A numeric field received the focus (nullptr: a choice box did).
  void currentFieldChanged(pvo::gui::TMyEdit* edit);
  /// The City row's field was clicked.
  void locationFieldClicked(pvo::gui::TInputForm* form);
  /// A field showing "Monthly" or "Schedule" was clicked.
  void monthlyFieldClicked(pvo::gui::TInputForm* form, int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TMyEdit;
  friend class TToggle;

  void buildRows();
  void showRow(int r);
  void highlightRow(int r);  // 0: no row
  void editFocused(TMyEdit* edit);
  void editLostFocus(TMyEdit* edit, Qt::FocusReason reason);
  void editClicked(TMyEdit* edit);
  void toggleFocused(TToggle* toggle);
  void toggleLostFocus(TToggle* toggle, Qt::FocusReason reason);
  void toggleSelected(TToggle* toggle, int index);
  void moveFocus(QWidget* from, bool forward);
  void applyChoiceResult(const input::ChoiceResult& result);
  /// A client height snapped to whole rows, plus the horizontal scroll bar's height.
  int snappedClientHeight(int clientHeight, int horizontalBar) const;

  model::ProgramState& state_;
  input::InputWindow window_;
  std::vector<RowWidgets> Info;
  QScrollArea* scroll_ = nullptr;
  QWidget* rowsArea_ = nullptr;
  bool closing_ = false;
  bool committing_ = false;
  bool snapping_ = false;
  bool updatingChoices_ = false;
};

}  // namespace pvo::gui
