#pragma once
// "Change or View Weather Data": the current location's name, latitude and a grid of twelve
// months by four quantities, in the current unit system; the grid copies to and pastes from the
// clipboard as tab-separated text, and Archive writes the location into its weather file. In
// add-new mode the shown data becomes a new location at the end of the chosen weather file.
// The rules live in core/weather/weather_edit.h.

#include <QDialog>
#include <optional>
#include <string>

#include "core/weather/weather_edit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pvo::gui {

class TChgViewDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TChgViewDlg(model::ProgramState& state, QWidget* parent = nullptr);

  /// View/change mode: activates over the current location and runs the dialog modally.
  int runChangeView();
  /// Add-new mode, once the weather-file dialog made WDFile the chosen file: `previousWDFile`
  /// and `previousCityNo` are the location current before, which Cancel restores. When the file
  /// cannot be opened the error is shown and the dialog is not (returns Rejected).
  int runAddNew(const std::string& previousWDFile, std::int16_t previousCityNo);

  bool AddNew = false;

  /// The add-new line above the fields (hidden in view/change mode).
  QLabel* noticeLabel() const { return notice_; }
  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* latitudeEdit() const { return latitude_; }
  QTableWidget* grid() const { return grid_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* pasteButton() const { return paste_; }
  QPushButton* archiveButton() const { return archive_; }
  QPushButton* cancelButton() const { return cancel_; }

 public slots:
  void OKBtnClick();
  void CopyBtnClick();
  void PasteBtnClick();
  void ArchiveBtnClick();
  void CancelBtnClick();
  /// Cancel, Escape and the close box.
  void reject() override;

 signals:
  /// OK or Archive applied the name: the City row shows the new LocationName.
  void locationChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Return in the grid ends a cell's editing; it does not press OK.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class WeatherCellDelegate;
  int run();
  void FormActivate();
  /// Shows the current data in every cell and the unit lines of the headings.
  void refreshGrid();
  /// The cell editor's text changed (grid row and column, 0-based).
  void cellTextEdited(int row, int column, const QString& text);
  /// The cell editor closed with `text`: a value outside its range is refused with a message.
  void cellEditEnded(int row, int column, const QString& text);
  /// The cell editor was abandoned (Escape): the cell's value from before the edit comes back.
  void cellEditAbandoned(int row, int column);
  /// Shows the refusal of the last cell edit, if one is pending; returns whether it did.
  bool showCellRefusal();
  /// OK and Archive: shows why a cell edit was refused, or why the record is no possible
  /// weather, and returns true; false when there is nothing to refuse.
  bool refuseImpossibleWeather();
  /// The selected cells as a range of data cells (1-based).
  weather::CellRange selectedRange() const;
  void updateButtons();
  void setShiftDown(bool down);

  model::ProgramState& state_;
  std::optional<weather::WeatherDataEdit> edit_;
  std::string previousWDFile_;
  std::int16_t previousCityNo_ = 0;
  bool shiftDown_ = false;  // Shift held over the grid: range selection instead of editing
  struct CellRefusal {
    QString message;  // empty: none pending
    int row = 0, column = 0;
  };
  CellRefusal refusal_;  // a cell edit refused, its message not shown yet

  QLabel* notice_ = nullptr;  // add-new mode: where the new location goes
  QLineEdit* name_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* archive_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pvo::gui
