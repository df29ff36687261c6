/*
 * Backs the weather data editor, a grid of month rows and data columns over CurrentDataRec. It
 * covers the grid's text, copy and paste, cell-by-cell editing with range checks, and archiving
 * the record into its weather file. WeatherDataEdit edits ProgramState in place. At activation it
 * snapshots the record, CurrentCityNo, WDFile, Modified and ResultsValid, so cancel() can put them
 * all back. A cell edit runs beginCellEdit, then editCell as the text changes, then endCellEdit or
 * cancelCellEdit; the value saved at the start is what an impossible value falls back to. In
 * add-new mode the record gets the next record number and OK acts as Cancel, so only archive()
 * writes it.
 */
#include "core/weather/weather_edit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "core/model/app_paths.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/printable.h"
#include "core/weather/location_list.h"
#include "core/weather/weather_file.h"

namespace pvo::weather {
namespace {

using model::DataRec;
using model::Real48;
using model::UnitSystemType;

// Short names for the month column of the grid; fullMonthName below spells them out for messages.
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDataColumn(int column) {
  return column >= 1 && column <= kWeatherColumns;
}
// Row 0 is the heading row, so rows are 1-based like the record's month arrays.
bool isMonthRow(int row) {
  return row >= 1 && row <= kWeatherRows;
}

/// The array a data column shows: solar radiation, ambient temperature, humidity ratio,
/// ground reflectance.
model::MonthArray& columnArray(DataRec& rec, int column) {
  // Callers check the column first; any value other than 1 to 3 falls to rho.
  switch (column) {
    case 1:
      return rec.H9;
    case 2:
      return rec.T9;
    case 3:
      return rec.W9;
    default:
      return rec.rho;
  }
}
const model::MonthArray& columnArray(const DataRec& rec, int column) {
  // The const_cast only lets both overloads share one switch; the reference comes back const, so
  // nothing is written through it.
  return columnArray(const_cast<DataRec&>(rec), column);
}

/// A typed number as it would be stored: nothing when the text is no number or the value does
/// not fit the six-byte real of the weather record.
std::optional<Real48> storableNumber(std::string_view text) {
  const model::ParsedNumber parsed = model::ParseNumber(text);
  if (!parsed.ok) return std::nullopt;
  // NaN fails both comparisons and infinities fail one, so both are refused before the conversion.
  if (!(parsed.value >= -std::numeric_limits<double>::max() &&
        parsed.value <= std::numeric_limits<double>::max()))
    return std::nullopt;
  try {
    return Real48::fromDouble(static_cast<double>(parsed.value));
  } catch (const model::Real48Overflow&) {
    return std::nullopt;
  }
}

/// The error number of a failed open, as the message shows it.
int openFailureCode() {
  // EIO stands in when the failed call left errno at zero, so the message never shows error #0.
  return errno != 0 ? errno : EIO;
}

}  // namespace

std::string weatherOpenErrorMessage(int code, const std::string& path) {
  return "Unexpected file I/O error #" + std::to_string(code) + " while attempting to open file " +
         path;
}

std::string weatherHeading(int column) {
  switch (column) {
    case 1:
      return "Solar Rad.";
    case 2:
      return "Temp.";
    case 3:
      return "Humidity";
    case 4:
      return "Reflect.";
    default:
      return "";
  }
}

std::string weatherUnitLabel(int column, UnitSystemType units) {
  const bool si = units == UnitSystemType::SI;
  switch (column) {
    case 1:
      return si ? "[kJ/m^2]" : "[Btu/ft^2]";
    case 2:
      return si ? "[\u00B0C]" : "[\u00B0F]";
    case 3:
      return si ? "[kg/kg]" : "[lb/lb]";
    default:
      return "";
  }
}

int weatherDecimals(int column) {
  // Indexed by column: 0 is the month column, then solar radiation 0, temperature 1, humidity
  // ratio 4 and reflectance 2 decimals.
  constexpr std::array<int, 5> kDecimals = {0, 0, 1, 4, 2};
  return isDataColumn(column) ? kDecimals[static_cast<std::size_t>(column)] : 0;
}

std::string monthName(int month) {
  return isMonthRow(month) ? kMonthNames[static_cast<std::size_t>(month - 1)] : "";
}

std::string fullMonthName(int month) {
  static constexpr std::array<const char*, 12> kFullMonthNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  return isMonthRow(month) ? kFullMonthNames[static_cast<std::size_t>(month - 1)] : "";
}

WeatherCell weatherCell(const DataRec& rec, int column, int row) {
  if (!isMonthRow(row)) return {};
  // The month column has no number, so its value is the missing marker.
  if (column == 0) return {monthName(row), kMissingWeatherValue};
  if (!isDataColumn(column)) return {};
  const double value = weatherValue(rec, column, row);
  const model::DecForm form{model::DecStyle::FixedDecimal,
                            static_cast<std::int16_t>(weatherDecimals(column))};
  return {model::FormatNum(form, value), value};
}

double weatherValue(const DataRec& rec, int column, int row) {
  if (!isMonthRow(row) || !isDataColumn(column)) return kMissingWeatherValue;
  return columnArray(rec, column)[static_cast<std::size_t>(row)].toDouble();
}

std::string latitudeText(double latitudeDeg) {
  std::string text = model::FormatNum({model::DecStyle::FixedDecimal, 1}, latitudeDeg);
  // Pads on the left to four characters: a latitude of 5 gives "5.0", which becomes " 5.0".
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

std::string weatherCopyText(const DataRec& rec, CellRange range) {
  // Only the right edge is clipped. Rows outside the grid give empty cells through weatherCell.
  // Cells are joined by tabs and rows by CR LF, with no line end after the last row.
  range.right = std::min(range.right, kWeatherColumns);
  std::string text;
  for (int row = range.top; row <= range.bottom; ++row) {
    if (row > range.top) text += "\r\n";
    for (int column = range.left; column <= range.right; ++column) {
      if (column > range.left) text += '\t';
      text += weatherCell(rec, column, row).text;
    }
  }
  return text;
}

std::string WeatherPaste::message() const {
  // Success leaves badRow empty. rangeMessage is set only by paste(), for text that parsed but
  // failed the range check, so it takes precedence over the not-a-number message.
  if (!badRow) return "";
  if (!rangeMessage.empty()) return rangeMessage;
  // The token is quoted as pasted (control characters escaped), so that a stray blank or an
  // empty cell of the spreadsheet shows as what it is.
  return "Nothing was pasted: \"" + model::printableText(badText, model::TextEncoding::Utf8) +
         "\" for \"" + weatherHeading(*badColumn) + "\" in " + fullMonthName(*badRow) +
         " is not a number.";
}

WeatherPaste parseWeatherPaste(std::string_view text, int row0, int column0) {
  WeatherPaste result;
  // A paste aimed at the heading row or the month column starts at the first data cell instead.
  row0 = std::max(row0, 1);
  column0 = std::clamp(column0, 1, kWeatherColumns);
  int row = row0, column = column0;
  std::size_t pos = 0;
  enum class End { Tab, Line, Text };
  // The next token and what ended it; the CR of a CR LF belongs to the line end.
  const auto nextToken = [&](End& end) {
    const std::size_t stop = text.find_first_of("\t\n", pos);
    std::string_view token;
    if (stop == std::string_view::npos) {
      token = text.substr(pos);
      pos = text.size();
      end = End::Text;
    } else {
      token = text.substr(pos, stop - pos);
      // Only tab and LF split tokens. A CR stays in the token unless it comes just before an LF.
      end = text[stop] == '\t' ? End::Tab : End::Line;
      pos = stop + 1;
      if (end == End::Line && !token.empty() && token.back() == '\r') token.remove_suffix(1);
    }
    return token;
  };
  // Text beyond the last month row is ignored. A trailing line end adds no empty token: with
  // "1\n", pos reaches the end after the first token.
  while (pos < text.size() && row <= kWeatherRows) {
    End end;
    const std::string_view token = nextToken(end);
    const std::optional<Real48> value = storableNumber(token);
    // Parsing stops at the first bad token. The values gathered so far come back with it, but
    // paste() stores none of them when badRow is set.
    if (!value) {
      result.badRow = row;
      result.badColumn = column;
      result.badText = std::string(token);
      return result;
    }
    // The value passes through the six-byte real, so it is exactly what storing it will keep.
    result.values.push_back({row, column, value->toDouble()});
    if (end == End::Tab) {
      // A token that would land past the last column ends the row early; whatever follows it on
      // that line is dropped.
      if (++column > kWeatherColumns) {
        // The rest of the line lies beyond the grid: skipped without being read.
        const std::size_t lineEnd = text.find('\n', pos);
        pos = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        column = column0;
        ++row;
      }
    } else if (end == End::Line) {
      column = column0;
      ++row;
    }
  }
  return result;
}

WeatherDataEdit::WeatherDataEdit(model::ProgramState& state) : state_(state) {
  activate();
}

// Add-new mode: activate() records the file and location just set by the caller, and the previous
// ones then replace them, so cancel() returns to what was in use before the add.
WeatherDataEdit::WeatherDataEdit(model::ProgramState& state, std::string previousWDFile,
                                 std::int16_t previousCityNo)
    : state_(state), addNew_(true) {
  activate();
  holdWDFile_ = std::move(previousWDFile);
  holdCityNo_ = previousCityNo;
  const std::string path = model::programFilePath(state_, state_.WDFile);
  errno = 0;
  // The file is opened only to test it and capture errno for the message. A failure inside
  // countRecords is reported in the same form.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    openError_ = weatherOpenErrorMessage(openFailureCode(), path);
    return;
  }
  std::fclose(file);
  int count = 0;
  try {
    count = countRecords(path);
  } catch (const FileError&) {
    openError_ = weatherOpenErrorMessage(openFailureCode(), path);
    return;
  }
  // A full file leaves CurrentCityNo unchanged and only sets openError_.
  if (count >= kMaxRecords) {
    openError_ = path + " already holds " + std::to_string(count) +
                 " locations, as many as a weather file can hold";
    return;
  }
  // The new location follows the last record: a file of 10 locations gets record 11.
  state_.CurrentCityNo = static_cast<std::int16_t>(count + 1);
}

void WeatherDataEdit::changed() {
  // The design's weather changed: results calculated from the old data no longer belong to it.
  state_.Modified = true;
  state_.ResultsValid = false;
}

void WeatherDataEdit::activate() {
  backup_ = state_.CurrentDataRec;
  holdCityNo_ = state_.CurrentCityNo;
  holdWDFile_ = state_.WDFile;
  holdModified_ = state_.Modified;
  holdResultsValid_ = state_.ResultsValid;
  // The name and latitude as displayed at activation. Later text is compared with them to tell an
  // untouched field.
  activationName_ = nameText();
  activationLatitude_ = latitudeFieldText();
}

std::string WeatherDataEdit::nameText() const {
  return model::windows1252ToUtf8(state_.CurrentDataRec.name());
}

std::string WeatherDataEdit::latitudeFieldText() const {
  return latitudeText(state_.CurrentDataRec.Latitude.toDouble());
}

WeatherCell WeatherDataEdit::cell(int column, int row) const {
  return weatherCell(state_.CurrentDataRec, column, row);
}

std::string WeatherDataEdit::unitLabel(int column) const {
  return weatherUnitLabel(column, state_.Units);
}

WeatherDataEdit::TypedValue WeatherDataEdit::typedValue(int row, int column,
                                                        std::string_view text) const {
  const std::string trimmed = model::TrimStr(text, std::string::npos);
  // Empty text stores the missing marker and is never a problem.
  if (trimmed.empty()) return {Real48::fromDouble(kMissingWeatherValue), std::nullopt};
  const std::optional<Real48> value = storableNumber(trimmed);
  // Text that is no number gives neither a value nor a problem, so editCell stores nothing and
  // returns false.
  if (!value) return {};
  if (auto problem = checkWeatherValue(row, column, value->toDouble(),
                                       state_.CurrentDataRec.Latitude.toDouble(), state_.Units))
    return {std::nullopt, problem};
  return {value, std::nullopt};
}

void WeatherDataEdit::beginCellEdit(int row, int column) {
  if (!isMonthRow(row) || !isDataColumn(column)) return;
  // The cell's value and both flags from before the edit, for the fallback in editCell and for
  // cancelCellEdit.
  cellEdit_ = CellEditStart{
      row, column, columnArray(state_.CurrentDataRec, column)[static_cast<std::size_t>(row)],
      state_.Modified, state_.ResultsValid};
}

bool WeatherDataEdit::editCell(int row, int column, std::string_view text) {
  if (!isMonthRow(row) || !isDataColumn(column)) return false;
  const TypedValue typed = typedValue(row, column, text);
  std::optional<Real48> value = typed.value;
  // The fallback applies only when the edit began on this same cell; otherwise an impossible value
  // stores nothing. Either way a problem makes the call return false.
  if (typed.problem && cellEdit_ && cellEdit_->row == row && cellEdit_->column == column)
    value = cellEdit_->value;  // the digits typed on the way to an impossible value do not stay
  if (!value) return false;
  Real48& stored = columnArray(state_.CurrentDataRec, column)[static_cast<std::size_t>(row)];
  // Only a real change calls changed(), so retyping the stored value keeps Modified and
  // ResultsValid as they were.
  if (!(stored == *value)) {
    stored = *value;
    changed();
  }
  return !typed.problem;
}

std::string WeatherDataEdit::endCellEdit(int row, int column, std::string_view text) {
  if (!isMonthRow(row) || !isDataColumn(column)) return "";
  const TypedValue typed = typedValue(row, column, text);
  // editCell with the impossible text stores the value saved by beginCellEdit.
  if (typed.problem) editCell(row, column, text);  // puts back the value from before the edit
  cellEdit_.reset();
  return typed.problem ? typed.problem->message(state_.CurrentDataRec.name(), state_.Units) : "";
}

void WeatherDataEdit::cancelCellEdit(int row, int column) {
  if (!cellEdit_ || cellEdit_->row != row || cellEdit_->column != column) return;
  // The flags come back as well, undoing any changed() calls made during this edit.
  columnArray(state_.CurrentDataRec, column)[static_cast<std::size_t>(row)] = cellEdit_->value;
  state_.Modified = cellEdit_->modified;
  state_.ResultsValid = cellEdit_->resultsValid;
  cellEdit_.reset();
}

WeatherPaste WeatherDataEdit::paste(std::string_view text, int row0, int column0) {
  // All values are range-checked before any is stored, so a paste lands whole or not at all.
  WeatherPaste result = parseWeatherPaste(text, row0, column0);
  if (result.badRow) return result;
  const double latitude = state_.CurrentDataRec.Latitude.toDouble();
  for (const auto& v : result.values) {
    if (const auto problem = checkWeatherValue(v.row, v.column, v.value, latitude, state_.Units)) {
      result.badRow = v.row;
      result.badColumn = v.column;
      result.rangeMessage = problem->message(state_.CurrentDataRec.name(), state_.Units);
      return result;
    }
  }
  for (const auto& v : result.values) {
    Real48& stored = columnArray(state_.CurrentDataRec, v.column)[static_cast<std::size_t>(v.row)];
    const Real48 value = Real48::fromDouble(v.value);
    if (!(stored == value)) {
      stored = value;
      changed();
    }
  }
  return result;
}

std::string WeatherDataEdit::rangeProblem(std::string_view name, std::string_view latitude) const {
  // The check runs on a copy carrying the typed name and latitude, so a problem leaves the record
  // unchanged. A latitude that is no number leaves the stored one in the copy.
  DataRec rec = state_.CurrentDataRec;
  if (const std::optional<Real48> lat = latitudeValue(latitude)) rec.Latitude = *lat;
  // An untouched name is not converted back from UTF-8, so its stored bytes stay exactly as they
  // were.
  if (name != activationName_) rec.setName(model::utf8ToWindows1252(name));
  const auto problem = findWeatherProblem(rec, state_.Units, true);
  return problem ? problem->message(rec.name(), state_.Units) : "";
}

std::optional<Real48> WeatherDataEdit::latitudeValue(std::string_view latitude) const {
  // Text left as it was shown keeps the stored latitude, not its one-decimal rounding.
  if (latitude == activationLatitude_) return state_.CurrentDataRec.Latitude;
  return storableNumber(latitude);
}

void WeatherDataEdit::applyName(std::string_view name) {
  DataRec& rec = state_.CurrentDataRec;
  if (name != activationName_) rec.setName(model::utf8ToWindows1252(name));
  // LocationName keeps at most kLocationNameCapacity characters of the stored name.
  state_.LocationName = rec.name().substr(0, kLocationNameCapacity);
}

bool WeatherDataEdit::accept(std::string_view name, std::string_view latitude) {
  // In add-new mode OK discards everything through cancel(), as the add-new notice tells the user.
  if (addNew_) {
    cancel();
    return true;
  }
  const std::optional<Real48> lat = latitudeValue(latitude);
  // A latitude that is no number refuses OK and leaves the record untouched.
  if (!lat) return false;
  const DataRec before = state_.CurrentDataRec;
  applyName(name);
  state_.CurrentDataRec.Latitude = *lat;
  if (!(state_.CurrentDataRec == before)) changed();
  return true;
}

std::string WeatherDataEdit::addNewTitle() const {
  return addNew_ ? "Add New Weather Data" : "";
}

std::string WeatherDataEdit::addNewNotice() const {
  if (!addNew_) return {};
  return "New location " + std::to_string(state_.CurrentCityNo) + " of " + state_.WDFile +
         ": Archive adds it to the file. OK or Cancel without Archive adds nothing.";
}

std::string WeatherDataEdit::leaveAddNewQuestion() const {
  return "The new location is not in " + state_.WDFile +
         " until Archive writes it. Leave without adding it?";
}

std::string WeatherDataEdit::archiveQuestion() const {
  return "You are about to permanently modify weather file " +
         model::userFilePath(state_, state_.WDFile) + ".  Continue?";
}

WeatherDataEdit::ArchiveResult WeatherDataEdit::archive(std::string_view name,
                                                        std::string_view latitude) {
  ArchiveResult result;
  // Impossible weather is not written into a file, where every later calculation would meet it.
  result.error = rangeProblem(name, latitude);
  if (!result.error.empty()) return result;
  const std::optional<Real48> lat = latitudeValue(latitude);
  // A latitude that is no number does not stop the archive: the stored latitude is written, and
  // the flag reports the refusal.
  result.latitudeRefused = !lat;
  const DataRec before = state_.CurrentDataRec;
  applyName(name);
  if (lat) state_.CurrentDataRec.Latitude = *lat;
  if (!(state_.CurrentDataRec == before)) changed();

  // A shipped weather file is changed in the user's copy of it, made now when there is none.
  std::string path;
  try {
    // editableFilePath may make the user's copy of a shipped file; its FileError becomes the
    // result's message.
    path = model::editableFilePath(state_, state_.WDFile);
  } catch (const FileError& e) {
    result.error = e.what();
    return result;
  }
  errno = 0;
  // "r+b" opens only an existing file for update; this open is just a test and is closed at once.
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (!file) {
    result.error = weatherOpenErrorMessage(openFailureCode(), path);
    return result;
  }
  std::fclose(file);

  // The file holds English units; the data in memory keeps its units and its exact values
  // (converting there and back would round them).
  const DataRec inMemory = state_.CurrentDataRec;
  // Saved together with the record, and restored below whether the write succeeds or fails.
  const Real48 mean = state_.AnnualTempMean, stdDev = state_.AnnualTempStdDev;
  try {
    ConvertWeatherUnits(state_, state_.Units, UnitSystemType::Eng);
    writeRecord(path, state_.CurrentCityNo, state_.CurrentDataRec);
    result.written = true;
  } catch (const FileError& e) {
    result.error = e.what();
  } catch (const model::Real48Overflow& e) {
    result.error = "Cannot write " + path + ": " + e.what();
  }
  // The in-memory record gets its own units and exact values back on every path, after success and
  // after either error.
  state_.CurrentDataRec = inMemory;
  state_.AnnualTempMean = mean;
  state_.AnnualTempStdDev = stdDev;
  return result;
}

void WeatherDataEdit::cancel() {
  // Restores everything activate() saved, which undoes the add-new record number too.
  state_.CurrentDataRec = backup_;
  state_.CurrentCityNo = holdCityNo_;
  state_.WDFile = holdWDFile_;
  state_.Modified = holdModified_;
  state_.ResultsValid = holdResultsValid_;
}

}  // namespace pvo::weather
