// pvorvano-cli weather list | import-epw: looking into weather files and filling them from
// hourly EPW weather files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/model/errors.h"
#include "core/model/printable.h"
#include "core/weather/epw_import.h"
#include "core/weather/weather_file.h"

namespace pvo::cli {
namespace {

namespace fs = std::filesystem;
using model::DataRec;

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
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  if (columns < 32) padded.append(32 - columns, ' ');
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "  lat %7.2f  T %6.1f F  H %7.1f Btu/ft2/day",
                rec.Latitude.toDouble(), meanOfMonths(rec.T9), meanOfMonths(rec.H9));
  char number[16];
  std::snprintf(number, sizeof number, "%5d  ", k);
  return number + padded + numbers;
}

void listWeatherFile(const std::string& path) {
  const std::vector<DataRec> records = weather::readAllRecords(path);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::cout << listLine(static_cast<int>(i + 1), records[i]) << '\n';
}

void importEpwFiles(const std::string& outPath, const std::vector<std::string>& inputs) {
  const std::string baseName = fs::path(outPath).filename().string();
  if (baseName.size() > weather::kWeatherFileNameLength)
    throw UsageError("weather file name \"" + baseName + "\" has " +
                     std::to_string(baseName.size()) +
                     " characters; the program finds weather files by names of at most 15 "
                     "characters (for example USA.WEA)");
  if (baseName.size() < 4 || baseName.substr(baseName.size() - 4) != ".WEA")
    std::cerr << "pvorvano-cli: note: the program lists only weather files whose names end in "
                 "\".WEA\"\n";

  // Everything is read before anything is written: one bad input leaves OUT as it was.
  std::vector<DataRec> records;
  if (fs::exists(outPath)) records = weather::readAllRecords(outPath);
  const std::size_t existing = records.size();
  std::vector<weather::EpwImport> imports;
  for (const auto& input : inputs) imports.push_back(weather::importEpw(input));
  if (records.size() + imports.size() > static_cast<std::size_t>(weather::kMaxRecords))
    throw InputError(outPath + ": " + std::to_string(records.size() + imports.size()) +
                     " locations are more than a weather file holds (" +
                     std::to_string(weather::kMaxRecords) + ")");

  // A short name shared with another location (two stations of one city) gives way to the
  // name with the station, so that each entry of the location list can be told apart.
  std::map<std::string, int> uses;
  for (const auto& rec : records) ++uses[rec.name()];
  for (const auto& imp : imports) ++uses[imp.names.name];
  for (auto& imp : imports) {
    DataRec rec = imp.record;
    if (uses[imp.names.name] > 1) rec.setName(imp.names.qualifiedName);
    records.push_back(rec);
  }

  weather::createWeatherFile(outPath, records);
  for (std::size_t i = 0; i < imports.size(); ++i) {
    const DataRec& rec = records[existing + i];
    std::cout << "added " << listLine(static_cast<int>(existing + i + 1), rec) << "  from "
              << inputs[i] << '\n';
  }
}

void setup(CLI::App& app) {
  auto* weather = app.add_subcommand("weather", "Look into weather files (.WEA) and fill them");
  weather->require_subcommand(1);

  auto* list = weather->add_subcommand("list", "List the locations of a weather file");
  list->footer(
      "One line per location: record number, name, latitude [degrees], annual mean "
      "temperature [F] and annual mean daily horizontal radiation [Btu/ft2 per day] (means of "
      "the twelve monthly values), in the English units the file holds.");
  static std::string listPath;
  list->add_option("FILE", listPath, "weather file (.WEA)")->required();
  list->callback([] { listWeatherFile(listPath); });

  auto* import = weather->add_subcommand(
      "import-epw", "Append one location per EPW weather file to a weather file");
  import->footer(
      "Each hourly EPW file (plain or gzip-compressed, a full year) becomes one location: "
      "monthly means of daily horizontal radiation, dry-bulb and dew-point temperature, "
      "humidity ratio and ground reflectance, in English units. OUT is created if needed; "
      "nothing is written unless every input reads correctly. Two locations that would share "
      "a name are told apart by their station.");
  static std::string outPath;
  static std::vector<std::string> inputs;
  import->add_option("OUT", outPath, "weather file to append to (name of at most 15 characters)")
      ->required();
  import->add_option("EPW", inputs, "EPW files, one location each")->required();
  import->callback([] { importEpwFiles(outPath, inputs);
});
}  // namespace

}  // namespace pvo::cli

static CommandRegistrar registrar(40, setup);

}  // namespace pvo::cli
