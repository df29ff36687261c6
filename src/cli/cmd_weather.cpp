// pvorvano-cli weather list | show | new | import (alias import-epw): looking into weather
// files, building new ones from their locations, and filling them from hourly weather files
// (EPW, PVGIS CSV/JSON/EPW, NSRDB PSM CSV, TMY3, TMY2).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/printable.h"
#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/weather/epw_append.h"
#include "core/weather/new_weather_file.h"
#include "core/weather/weather_edit.h"
#include "core/weather/weather_file.h"

namespace pvo::cli {
namespace {

namespace fs = std::filesystem;
using model::DataRec;

// Index 0 is not used: months run 1..12, each Real48 converted to double, and the sum is divided
// by twelve.
double meanOfMonths(const model::MonthArray& values) {
  double sum = 0;
  for (std::size_t m = 1; m <= 12; ++m) sum += values[m].toDouble();
  return sum / 12.0;
}

/// One line per location: number, name, latitude, annual mean temperature and annual mean
/// daily horizontal radiation (means of the twelve monthly values), English units as stored.
std::string listLine(int k, const DataRec& rec) {
  // The name as shown: control bytes of the file as \xNN, so a name cannot steer the terminal.
  std::string padded = model::printableText(rec.name(), model::TextEncoding::Windows1252);
  // Columns: one per character, whatever its number of UTF-8 bytes.
  const auto columns =
      static_cast<std::size_t>(std::count_if(padded.begin(), padded.end(), [](char c) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Zürich", 7
        // bytes, counts 6 columns.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  // Pads the name to 32 columns. A longer name is left whole and pushes the numbers to the right.
  if (columns < 32) padded.append(32 - columns, ' ');
  char numbers[160];
  // Gives, for example, "  lat   39.75  T   50.1 F  H  1500.0 Btu/ft2/day" after the name.
  std::snprintf(numbers, sizeof numbers, "  lat %7.2f  T %6.1f F  H %7.1f Btu/ft2/day",
                rec.Latitude.toDouble(), meanOfMonths(rec.T9), meanOfMonths(rec.H9));
  char number[16];
  // The record number is right-aligned in five columns and followed by two spaces.
  std::snprintf(number, sizeof number, "%5d  ", k);
  return number + padded + numbers;
}

void listWeatherFile(const std::string& path) {
  // Locations are numbered from 1 in file order, the same numbers recordOf accepts.
  const std::vector<DataRec> records = weather::readAllRecords(path);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::cout << listLine(static_cast<int>(i + 1), records[i]) << '\n';
}

void importWeatherFiles(const std::string& outPath, const std::vector<std::string>& inputs) {
  // Only the last path component is measured; the directory part may be of any length.
  const std::string baseName = fs::path(outPath).filename().string();
  if (baseName.size() > weather::kWeatherFileNameLength)
    throw UsageError("weather file name \"" + baseName + "\" has " +
                     std::to_string(baseName.size()) +
                     " characters; the program finds weather files by names of at most 15 "
                     "characters (for example USA.WEA)");
  // A case-sensitive test: "x.wea" also draws the note, but the run goes on.
  if (baseName.size() < 4 || baseName.substr(baseName.size() - 4) != ".WEA")
    std::cerr << "pvorvano-cli: note: the program lists only weather files whose names end in "
                 "\".WEA\"\n";

  std::vector<model::ReadFile> read;
  // Each input is labelled for the message refuseOutputOverInputs gives.
  for (const std::string& input : inputs) read.push_back({"the EPW file", input});
  // OUT is checked against every input before anything is read or written.
  model::refuseOutputOverInputs(outPath, read);
  // Everything is read before anything is written: one bad input leaves OUT as it was.
  for (const weather::AppendedLocation& loc : weather::appendEpwFiles(outPath, inputs)) {
    // recordNo is the location's number in OUT after the append.
    std::cout << "added " << listLine(loc.recordNo, loc.record) << "  from "
              << model::printableText(loc.source, model::TextEncoding::Utf8) << '\n';
    for (const std::string& note : loc.notes)
      std::cout << "  note: " << model::printableText(note, model::TextEncoding::Utf8) << '\n';
  }
}

/// The record number a RECORD argument names in `path`: a number 1..count, or the exact name of
/// one location (Windows-1252 names compared as shown, in UTF-8).
int recordOf(const std::string& path, const std::string& record) {
  // An argument made only of digits is always a record number, so a location named with digits
  // alone cannot be picked by name. An empty argument takes the name path.
  if (!record.empty() && record.find_first_not_of("0123456789") == std::string::npos) {
    const int count = weather::countRecords(path);
    // More than six digits gives -1 without calling stol, so the argument reaches the range error
    // instead of overflowing long.
    const long number = record.size() > 6 ? -1 : std::stol(record);
    if (number < 1 || number > count)
      throw InputError(path + ": no record " + record + " (the file holds " +
                       std::to_string(count) + " records)");
    return static_cast<int>(number);
  }
  // Names are converted to UTF-8 and compared byte for byte with the argument.
  const std::vector<DataRec> records = weather::readAllRecords(path);
  std::vector<int> matches;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (model::windows1252ToUtf8(records[i].name()) == record)
      matches.push_back(static_cast<int>(i + 1));
  if (matches.empty()) throw InputError(path + ": no location named \"" + record + "\"");
  // Duplicate names are ambiguous: the error lists the matching record numbers, e.g. "records 2,
  // 5".
  if (matches.size() > 1) {
    std::string numbers;
    for (int k : matches) numbers += (numbers.empty() ? "" : ", ") + std::to_string(k);
    throw InputError(path + ": " + std::to_string(matches.size()) + " locations are named \"" +
                     record + "\" (records " + numbers + "); give the record number");
  }
  return matches.front();
}

/// Prints a location as the weather-data dialog shows it: name, latitude, then the grid as
/// tab-separated text (headings, units, one line per month), in the chosen unit system.
void showRecord(const std::string& path, const std::string& record, const std::string& units) {
  // A fresh state holds only the one record being shown.
  model::ProgramState state;
  state.WType[1] = 1;  // a system kind is selected, so the weather data follows the units
  // Records are stored in English units, so conversion always starts from Eng.
  state.Units = model::UnitSystemType::Eng;
  const int recordNo = recordOf(path, record);
  state.CurrentDataRec = weather::readRecord(path, recordNo);
  // IsMember limits units to si or english, so anything not "english" is SI.
  const auto target = units == "english" ? model::UnitSystemType::Eng : model::UnitSystemType::SI;
  try {
    // Converts state.CurrentDataRec in place; rec below reads the converted values.
    weather::ConvertWeatherUnits(state, model::UnitSystemType::Eng, target);
  } catch (const model::Real48Overflow& e) {
    // A value that fits the stored English unit can overflow Real48 in SI. The message gives the
    // record's byte offset, (recordNo - 1) * kSize, so record 3 is at 2 * kSize.
    throw InputError(
        path + ": record " + std::to_string(recordNo) + " (byte " +
        std::to_string(static_cast<std::size_t>(recordNo - 1) * DataRec::kSize) + ", \"" +
        model::printableText(state.CurrentDataRec.name(), model::TextEncoding::Windows1252) +
        "\"): a value does not fit in SI units (" + e.what() + ")");
  }
  const DataRec& rec = state.CurrentDataRec;
  std::cout << "City:\t" << model::printableText(rec.name(), model::TextEncoding::Windows1252)
            << '\n'
            << "Latitude:\t" << weather::latitudeText(rec.Latitude.toDouble()) << "\u00B0\n";
  // The heading and unit rows begin with a tab, leaving column 0 empty above each row's label
  // cell.
  for (int c = 1; c <= weather::kWeatherColumns; ++c)
    std::cout << '\t' << weather::weatherHeading(c);
  std::cout << '\n';
  for (int c = 1; c <= weather::kWeatherColumns; ++c)
    std::cout << '\t' << weather::weatherUnitLabel(c, target);
  std::cout << '\n';
  for (int row = 1; row <= weather::kWeatherRows; ++row) {
    // Column 0 is the row's label, and columns 1..kWeatherColumns are its values.
    for (int c = 0; c <= weather::kWeatherColumns; ++c)
      std::cout << (c > 0 ? "\t" : "") << weather::weatherCell(rec, c, row).text;
    std::cout << '\n';
  }
}

/// Splits SOURCE.WEA:RECORD at the first colon whose left part names an existing file, so that
/// neither a path nor a location name holding a colon is cut in the wrong place.
weather::RecordSource sourceOf(const std::string& argument) {
  // Colons are tried left to right, and the first prefix that is an existing regular file wins.
  // For "dir:x/USA.WEA:12", a missing "dir" moves on to "dir:x/USA.WEA".
  for (std::size_t colon = argument.find(':'); colon != std::string::npos;
       colon = argument.find(':', colon + 1)) {
    const std::string path = argument.substr(0, colon);
    // With the error_code, a path that cannot be examined counts as "not a file" instead of
    // throwing.
    std::error_code ec;
    // Once a file is found, an error resolving the record is thrown at once; later colons are not
    // tried.
    if (fs::is_regular_file(path, ec)) return {path, recordOf(path, argument.substr(colon + 1))};
  }
  // No colon at all is a usage error (status 1). Colons with no file before any of them is an
  // input error (status 2).
  if (argument.find(':') == std::string::npos)
    throw UsageError("\"" + argument + "\" is not SOURCE.WEA:RECORD");
  throw InputError("no weather file in \"" + argument + "\" (expected SOURCE.WEA:RECORD)");
}

void newWeatherFile(const std::string& outPath, const std::vector<std::string>& arguments) {
  std::vector<weather::RecordSource> sources;
  // Every source is resolved, and its file read for names, before OUT is checked or written.
  for (const auto& argument : arguments) sources.push_back(sourceOf(argument));
  std::vector<model::ReadFile> read;
  for (const weather::RecordSource& source : sources) read.push_back({"the source", source.path});
  model::refuseOutputOverInputs(outPath, read);
  // Every record named in sources is copied into OUT.
  weather::assembleWeatherFile(outPath, sources);
  // Each line is re-read from OUT, so it shows what was written, numbered in the order given.
  for (std::size_t i = 0; i < sources.size(); ++i)
    std::cout << listLine(static_cast<int>(i + 1),
                          weather::readRecord(outPath, static_cast<int>(i + 1)))
              << "  from " << model::printableText(sources[i].path, model::TextEncoding::Utf8)
              << ':' << sources[i].recordNo << '\n';
}

void setup(CLI::App& app) {
  auto* weather = app.add_subcommand("weather", "Look into weather files (.WEA) and fill them");
  // Exactly one of list, import, new or show must follow.
  weather->require_subcommand(1);

  auto* list = weather->add_subcommand("list", "List the locations of a weather file");
  list->footer(
      "One line per location: record number, name, latitude [degrees], annual mean "
      "temperature [F] and annual mean daily horizontal radiation [Btu/ft2 per day] (means of "
      "the twelve monthly values), in the English units the file holds.");
  // Static, like the others below, because the callbacks read these after setup has returned.
  static std::string listPath;
  list->add_option("FILE", listPath, "weather file (.WEA)")->required();
  list->callback([] { listWeatherFile(listPath); });

  auto* importEpw = weather->add_subcommand(
      "import", "Append one location per hourly weather file to a weather file");
  // The alias runs the same callback with the same options.
  importEpw->alias("import-epw");
  importEpw->footer(
      "Each hourly weather file (EPW, PVGIS typical year as CSV, JSON or EPW, NSRDB PSM CSV at "
      "30 or 60 minutes, TMY3 CSV or TMY2; told apart by their content, plain or "
      "gzip-compressed, a full year) becomes one location: "
      "monthly means of daily horizontal radiation, dry-bulb and dew-point temperature, "
      "humidity ratio and ground reflectance, in English units. OUT is created if needed; "
      "nothing is written unless every input reads correctly. Two locations that would share "
      "a name are told apart by their station. How a file other than an EPW was read (its time "
      "stamps, values derived or missing) is printed as notes.");
  static std::string outPath;
  static std::vector<std::string> inputs;
  // The length limit is checked in importWeatherFiles, not by CLI11.
  importEpw->add_option("OUT", outPath, "weather file to append to (name of at most 15 characters)")
      ->required();
  importEpw->add_option("FILE", inputs, "hourly weather files, one location each")->required();
  importEpw->callback([] { importWeatherFiles(outPath, inputs); });

  auto* create = weather->add_subcommand(
      "new", "Build a weather file from locations of existing weather files");
  create->footer(
      "Each SOURCE.WEA:RECORD names one location: RECORD is its number in SOURCE.WEA or its "
      "exact name. The records are copied byte for byte in the order given; OUT is created or "
      "replaced, and only once every record has been read.");
  static std::string newPath;
  static std::vector<std::string> newSources;
  create->add_option("OUT", newPath, "weather file to write")->required();
  create->add_option("SOURCE", newSources, "SOURCE.WEA:RECORD, one location each")->required();
  create->callback([] { newWeatherFile(newPath, newSources); });

  auto* show = weather->add_subcommand("show", "Show one location as the weather-data grid");
  show->footer(
      "Prints the location's name and latitude, then the grid of the weather-data dialog as "
      "tab-separated text: solar radiation, temperature, humidity ratio and ground reflectance "
      "of each month, with the dialog's headings, units and decimals.");
  // showUnits starts as "si", the default that --help states.
  static std::string showPath, showRecordArg, showUnits = "si";
  show->add_option("FILE", showPath, "weather file (.WEA)")->required();
  show->add_option("RECORD", showRecordArg, "record number or exact location name")->required();
  show->add_option("--units", showUnits, "unit system (default si)")
      ->check(CLI::IsMember({"si", "english"}));
  show->callback([] { showRecord(showPath, showRecordArg, showUnits); });
}

}  // namespace

// 40 places weather after sun (33) in the --help order.
static CommandRegistrar registrar(40, setup);

}  // namespace pvo::cli
