#include "core/results/results_csv.h"

#include <cctype>
#include <filesystem>

#include "core/model/csv.h"
#include "core/results/results_text.h"

namespace pvo::results {

std::vector<CsvTable> ResultsCsvTables(const model::ProgramState& state, bool hourly,
                                       bool economics) {
  std::vector<CsvTable> tables;
  tables.push_back({"monthly", "Monthly results", model::TsvToCsv(MonthlyTableTsv(state))});
  if (hourly) {
    for (int m = 1; m <= 12; ++m) {
      std::string month(MonthName(m));
      std::string lower = month;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::string number = (m < 10 ? "0" : "") + std::to_string(m);
      tables.push_back({"hourly-" + number + "-" + lower, "Hourly results, " + month,
                        model::TsvToCsv(HourlyTableTsv(state, m))});
    }
  }
  if (economics) {
    tables.push_back({"economics", "Economics summary", model::TsvToCsv(EconSummaryTsv(state))});
    tables.push_back(
        {"cash-flow", "Cash flow", model::TsvToCsv(CashFlowTsv(state, EconPeriodYears(state)))});
  }
  return tables;
}

std::string ResultsCsvSections(const std::vector<CsvTable>& tables) {
  std::string text;
  for (const CsvTable& t : tables) {
    text += model::CsvField(t.title) + "\r\n";
    text += t.csv;
    text += "\r\n";
  }
  return text;
}

std::string CsvTableFileName(const std::string& chosen, const CsvTable& table) {
  const std::filesystem::path path(chosen);
  std::string extension = path.extension().string();
  if (extension.empty()) extension = ".csv";
  return (path.parent_path() / (path.stem().string() + "-" + table.name + extension)).string();
}

}  // namespace pvo::results
