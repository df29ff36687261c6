// pvorvano-cli make-defaults SOURCE OUT.PVO: writes the default parameter file from its
// readable source.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/format.h"
#include "core/model/printable.h"
#include "core/params/defaults_source.h"
#include "core/params/definitions.h"
#include "core/params/param_file.h"

namespace pvo::cli {
namespace {

/// Every stored number must pass the check its input field applies when a value is typed,
/// so that the defaults never show a value the program itself would refuse. Returns one line
/// per value that fails.
std::vector<std::string> checkAsTyped(const model::ProgramState& state) {
  std::vector<std::string> problems;
  const auto check = [&](const params::ParamDef& def, double v, const std::string& where) {
    const model::DecForm form{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(def.digits)};
    const std::string message = input::ErrorCheck(std::abs(def.testType), v, form);
    if (message.empty()) return;
    std::ostringstream text;
    text << where << " \"" << def.label << "\" " << v << ": " << message;
    problems.push_back(text.str());
  };
  const auto checkSlot = [&](int W, int T, const std::string& slotName) {
    // The system rows once, then the array rows of every array kind (they share items).
    std::vector<params::WindowRow> rows = params::windowRows(W, T, 1);
    if (W == 1)
      for (int arrayKind = 2; arrayKind <= 4; ++arrayKind)
        for (const auto& row : params::windowRows(W, T, arrayKind))
          if (row.item > params::definitionRowCount(W, T)) rows.push_back(row);
    for (const auto& row : rows) {
      if (W == 1 && row.item == 1) continue;  // the City row holds no value
      if (params::isChoiceTest(row.def.testType) || params::isScheduleTest(row.def.testType))
        continue;
      const double v = state.Params.get(W, T, row.item);
      if (v <= -990) {
        const auto slot = static_cast<std::size_t>(std::lround(-990 - v));
        if (slot >= 1 && slot <= model::kMonthSlots && state.MonthData[slot])
          for (std::size_t m = 1; m <= 12; ++m)
            check(row.def, (*state.MonthData[slot])[m].toDouble(),
                  slotName + " month " + std::to_string(m));
        continue;
      }
      check(row.def, v, slotName);
    }
  };
  checkSlot(1, 1, "utility interface");
  checkSlot(1, 2, "battery storage");
  checkSlot(1, 3, "stand-alone");
  checkSlot(2, 1, "economics");
  return problems;
}

void makeDefaults(const std::string& sourcePath, const std::string& outPath) {
  model::refuseOutputOverInputs(outPath, {{"the defaults source", sourcePath}});
  model::ProgramState state = params::readDefaultsSource(sourcePath);
  // The location was read from the weather file named in the source, in the source's folder.
  const std::filesystem::path folder = std::filesystem::path(sourcePath).parent_path();
  model::refuseOutputOverInputs(
      outPath, {{"the weather file", ((folder.empty() ? "." : folder) / state.WDFile).string()}});
  const std::vector<std::string> problems = checkAsTyped(state);
  if (!problems.empty()) {
    std::string text;
    for (const auto& p : problems) text += (text.empty() ? "" : "; ") + p;
    throw InputError(sourcePath + ": " + text);
  }
  params::WriteParamFile(state, outPath);
  static const char* const kKinds[] = {"", "utility interface", "battery storage", "stand-alone"};
  std::cout << "wrote " << model::printableText(outPath, model::TextEncoding::Utf8) << ": "
            << (state.Units == model::UnitSystemType::SI ? "SI" : "English") << " units, "
            << kKinds[state.WType[1]] << " system, economics "
            << (state.WType[2] == 1 ? "on" : "off") << ", location "
            << model::printableText(state.LocationName, model::TextEncoding::Windows1252) << " ("
            << state.WDFile << " record " << state.CurrentCityNo << ")\n";
}

void setup(CLI::App& app) {
  auto* cmd =
      app.add_subcommand("make-defaults", "Write a parameter file from a readable defaults source");
  cmd->footer(
      "SOURCE is a JSON file naming every parameter by its label (see data/defaults.json); "
      "its location is read from the named weather file beside it. Every value must pass the "
      "check its input field applies.");
  static std::string source;
  static std::string out;
  cmd->add_option("SOURCE", source, "defaults source (JSON)")->required();
  cmd->add_option("OUT", out, "parameter file to write (.PVO)")->required();
  cmd->callback([] { makeDefaults(source, out); });
}

}  // namespace

static CommandRegistrar registrar(90, setup);

}  // namespace pvo::cli
