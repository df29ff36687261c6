#pragma once
// Viewing and editing the current location's weather data: the rules of the weather-data
// dialog over the program state, without any widget.
//
// The dialog shows the current location (CurrentDataRec, in the current unit system): its name,
// its latitude and a grid of twelve months by four quantities. Cell edits and pastes act on
// CurrentDataRec at once, so the next calculation uses them; Cancel puts back the record, the
// location number and the weather file as they were at activation. Archive writes the record
// into its weather file (in English units, as weather files hold them), replacing the file
// only once the new version is complete.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/datarec.h"
#include "core/model/state.h"
#include "core/weather/weather_ranges.h"

namespace pvo::weather {

/// Data columns of the grid (1..4); column 0 holds the month names, row 0 the headings.
inline constexpr int kWeatherColumns = 4;
/// Rows of months (1..12).
inline constexpr int kWeatherRows = 12;
// kMissingWeatherValue, the value an emptied cell stores (no data): weather_ranges.h.

/// Heading of data column 1..4 ("Solar Rad.", "Temp.", "Humidity", "Reflect."); "" otherwise.
std::string weatherHeading(int column);
/// Unit line of data column 1..4 in unit system `units` ("[kJ/m^2]" / "[Btu/ft^2]", "[°C]" /
/// "[°F]", "[kg/kg]" / "[lb/lb]", nothing for the reflectance). UTF-8.
std::string weatherUnitLabel(int column, model::UnitSystemType units);
/// Decimals shown in data column 1..4: 0, 1, 4, 2.
int weatherDecimals(int column);
/// "Jan".."Dec" for month 1..12.
std::string monthName(int month);
/// "January".."December" for month 1..12, as messages name a month; "" otherwise.
std::string fullMonthName(int month);

/// A cell's text and value.
struct WeatherCell {
  std::string text;
  double value = kMissingWeatherValue;  // kMissingWeatherValue where the cell holds no number
};

/// The text of a grid cell of `rec` (GetS): month names in column 0, and in row m (1..12),
/// column c (1..4) element m of the column's array (H9, T9, W9, rho) in fixed notation with the
/// column's decimals. Cells outside rows 1..12 and columns 0..4 are empty.
WeatherCell weatherCell(const model::DataRec& rec, int column, int row);

/// The number of the grid cell in row m (1..12), column c (1..4) of `rec`, without its text;
/// kMissingWeatherValue outside the data cells.
double weatherValue(const model::DataRec& rec, int column, int row);

/// The latitude as the latitude field shows it: one decimal, at least four characters wide
/// (" 5.0", "43.1", "-33.9").
std::string latitudeText(double latitudeDeg);

/// A rectangle of grid cells, inclusive on all sides.
struct CellRange {
  int left = 1, top = 1, right = 1, bottom = 1;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

/// The grid's copy text: the selected rows top to bottom joined by CR LF (none after the
/// last), each row's cells left to right joined by tabs, each cell its shown text. A right edge
/// beyond the last column is taken as the last column.
std::string weatherCopyText(const model::DataRec& rec, CellRange range);

/// A paste read from clipboard text: the values and where they go, or the first bad token.
struct WeatherPaste {
  struct Value {
    int row = 0;     // month 1..12
    int column = 0;  // 1..4
    double value = 0;
  };
  std::vector<Value> values;     // in the order read; empty when the text held nothing
  std::optional<int> badRow;     // the cell of the first token that is not a number, or of the
  std::optional<int> badColumn;  // first value outside its range (see rangeMessage)
  std::string badText;           // the token that is not a number, as it was pasted
  std::string rangeMessage;      // the first value outside its range (weather_ranges.h)
  /// When a token is not a number, a message that names its month, its quantity and the token
  /// itself ("Nothing was pasted: "oops" for "Humidity" in July is not a number."); the range
  /// message when a value is no possible weather; else "".
  std::string message() const;
};

/// Reads tab-separated clipboard text for a paste at (row0, column0) (each taken as at least 1).
/// Tokens end at a tab (the next column), at a line end (CR LF or LF alone: the next row, back
/// at column0) or at the end of the text; pasting ends when no text is left or past December.
/// Tokens beyond column 4 on a line are skipped unread. A token that is not a number in the
/// program's syntax (an empty token, "12 ", a value beyond the six-byte real range) stops the
/// reading and is reported with its row and column.
WeatherPaste parseWeatherPaste(std::string_view text, int row0, int column0);

/// One use of the weather-data dialog, from activation to OK, Archive or Cancel.
class WeatherDataEdit {
 public:
  /// Activation in view/change mode: remembers CurrentDataRec, CurrentCityNo, WDFile and
  /// Modified for Cancel.
  explicit WeatherDataEdit(model::ProgramState& state);

  /// Activation in add-new mode, after the weather-file dialog made `state.WDFile` the chosen
  /// file: the location number becomes the file's record count + 1, so that Archive appends the
  /// shown data (the current location's, as a template) as a new location. Cancel restores
  /// `previousWDFile` and `previousCityNo`, the location that was current before the file was
  /// chosen. When the file cannot be opened, openError() holds the message and nothing changed.
  WeatherDataEdit(model::ProgramState& state, std::string previousWDFile,
                  std::int16_t previousCityNo);

  bool addNew() const { return addNew_; }
  /// "Unexpected file I/O error #N while attempting to open file PATH" when add-new mode could
  /// not count the records of the file; the dialog is then not shown.
  const std::string& openError() const { return openError_; }

  /// The name field's text (UTF-8) and the latitude field's text at activation.
  std::string nameText() const;
  std::string latitudeFieldText() const;

  /// The text of a cell of the current data (see weatherCell).
  WeatherCell cell(int column, int row) const;
  /// Unit line of a column in the current unit system.
  std::string unitLabel(int column) const;

  /// The cell editor opens on a cell (row 1..12, column 1..4): its value is remembered for an
  /// edit that ends outside the quantity's range.
  void beginCellEdit(int row, int column);

  /// The cell editor's text changed (row 1..12, column 1..4): blanks at both ends removed, an
  /// empty text stores kMissingWeatherValue, a number within the quantity's range (see
  /// weather_ranges.h) stores its value, anything else is ignored; a number outside the range
  /// puts back the value the cell had when its editing began (beginCellEdit), so that the digits
  /// typed on the way there do not stay. Modified is set, and ResultsValid cleared, when a
  /// stored value changes. Returns
  /// whether the text was taken.
  bool editCell(int row, int column, std::string_view text);

  /// The cell editor closes with `text`: when that is a number outside the quantity's range the
  /// cell holds its value from before the edit and the message names the month, the quantity,
  /// the value and the range; otherwise "".
  std::string endCellEdit(int row, int column, std::string_view text);

  /// The cell editor is abandoned (Escape): the cell holds its value from before the edit again,
  /// and Modified and ResultsValid are as they were then, whatever was typed on the way.
  void cancelCellEdit(int row, int column);

  /// Pastes clipboard text at (row0, column0). When a token is not a number, or a value lies
  /// outside its quantity's range, nothing is changed and the result says where; otherwise every
  /// value is stored and Modified is set when one changed.
  WeatherPaste paste(std::string_view text, int row0, int column0);

  /// What OK and Archive refuse: the record as it would be stored with the name and latitude
  /// fields (an unparsable latitude is left to accept() and archive(): the stored one is
  /// checked) holds a value outside its range, or the latitude lies outside -90..90. The
  /// message names the month and the quantity; "" when the record is sound. Empty cells (-999)
  /// are kept: they mark values the user does not have.
  std::string rangeProblem(std::string_view name, std::string_view latitude) const;

  /// OK with the name field (UTF-8) and the latitude field. When the latitude is not a number
  /// (or beyond the six-byte real range) nothing changes and false is returned (the dialog
  /// beeps, selects the field and stays open). Otherwise CityName and LocationName take the name
  /// (at most 32 characters), Latitude the value, and true is returned. A field still showing
  /// its activation text keeps the stored name or latitude bit for bit.
  /// In add-new mode the shown data is a location only once Archive has written it to the
  /// file: OK then leaves as Cancel does (the previous location current again), so that the
  /// design never points at a record the file does not hold.
  bool accept(std::string_view name, std::string_view latitude);

  /// Add-new mode: the dialog's title, and the line that says where the new location goes and
  /// that only Archive adds it. Empty in view/change mode.
  std::string addNewTitle() const;
  std::string addNewNotice() const;
  /// Add-new mode: the question OK asks before it leaves without adding the location.
  std::string leaveAddNewQuestion() const;

  /// What Archive did.
  struct ArchiveResult {
    bool written = false;
    bool latitudeRefused = false;  // the latitude was not a number: kept, with a beep
    std::string error;             // the message to show when nothing was written
  };
  /// Archive (after the user confirmed archiveQuestion()): refuses, with rangeProblem()'s message
  /// as the error and nothing changed, a record that holds impossible weather; applies the
  /// fields as accept() does, except that a latitude that is not a number keeps the old one;
  /// writes CurrentDataRec in
  /// English units as record CurrentCityNo of WDFile (appending it in add-new mode). The data
  /// in memory keeps its current units and values. When the file cannot be opened for writing
  /// the error is "Unexpected file I/O error #N while attempting to open file PATH"; other
  /// failures give the writer's message; the file is then unchanged.
  ArchiveResult archive(std::string_view name, std::string_view latitude);

  /// "You are about to permanently modify weather file PATH.  Continue?"
  std::string archiveQuestion() const;

  /// Cancel: CurrentDataRec, CurrentCityNo, WDFile, Modified and ResultsValid as they were at
  /// activation (in add-new mode, the file and number current before the file was chosen).
  /// LocationName is not touched: only OK and Archive change it.
  void cancel();

 private:
  void activate();
  /// Name and latitude as they would be stored; nothing when the latitude is refused.
  std::optional<model::Real48> latitudeValue(std::string_view latitude) const;
  void applyName(std::string_view name);
  /// A value of the record changed: Modified set, the results no longer the design's.
  void changed();
  /// A number typed into a cell, or nothing when the text is no number or not in range.
  struct TypedValue {
    std::optional<model::Real48> value;
    std::optional<WeatherProblem> problem;  // a number outside the quantity's range
  };
  TypedValue typedValue(int row, int column, std::string_view text) const;

  model::ProgramState& state_;
  model::DataRec backup_;
  std::int16_t holdCityNo_ = 0;
  std::string holdWDFile_;
  bool holdModified_ = false;
  bool holdResultsValid_ = false;
  bool addNew_ = false;
  std::string openError_;
  std::string activationName_;      // name field text at activation
  std::string activationLatitude_;  // latitude field text at activation
  struct CellEditStart {
    int row = 0, column = 0;
    model::Real48 value;
    bool modified = false;  // Modified and ResultsValid when the editing began
    bool resultsValid = false;
  };
  std::optional<CellEditStart> cellEdit_;  // the cell being edited and its value before
};

/// "Unexpected file I/O error #" + code + " while attempting to open file " + path.
std::string weatherOpenErrorMessage(int code, const std::string& path);

}  // namespace pvo::weather
