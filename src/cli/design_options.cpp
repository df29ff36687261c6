/*
 * Holds option helpers shared by the commands: design-kind options mapped onto the program state,
 * numeric options parsed by the program's own number rule, and 17-digit number text. openDesign
 * takes a fixed order: it checks the output path against the input, reads the parameter file,
 * refuses or warns about plots it could not read, applies the chosen kinds over the file's, and
 * only then sets up the input slots. Numeric options bind to their target variables by reference,
 * so those variables must outlive parsing.
 */
#include "cli/design_options.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>

#include "cli/commands.h"
#include "core/input/window_setup.h"
#include "core/model/file_identity.h"
#include "core/model/format.h"
#include "core/model/printable.h"
#include "core/params/param_file.h"

namespace pvo::cli {

namespace {

// Maps option text to the program's codes. .at throws std::out_of_range for any other text; the
// options' IsMember checks keep command-line values to these keys.
const std::map<std::string, int> kArrayKinds = {
    {"flat", 1}, {"cpc", 2}, {"one-axis", 3}, {"two-axis", 4}};
const std::map<std::string, int> kSystemKinds = {
    {"utility", 1}, {"battery", 2}, {"stand-alone", 3}};

}  // namespace

void addDesignOptions(CLI::App& cmd, DesignChoice& choice, bool withEconomics) {
  cmd.add_option("--array", choice.array, "array kind: flat, cpc, one-axis, two-axis")
      ->check(CLI::IsMember({"flat", "cpc", "one-axis", "two-axis"}))
      ->capture_default_str();
  cmd.add_option("--system", choice.system,
                 "system kind (default: the file's): utility, battery, stand-alone")
      ->check(CLI::IsMember({"utility", "battery", "stand-alone"}));
  // Only commands that take economics get the option; without it, choice.economics stays as it is.
  if (withEconomics) {
    cmd.add_option("--economics", choice.economics, "economics on or off (default: the file's)")
        ->check(CLI::IsMember({"on", "off"}));
  }
}

params::ReadReport openDesign(model::ProgramState& state, const std::string& path,
                              const DesignChoice& choice, const std::string& copyTo) {
  // Runs before the parameter file is read, so an output path naming the input fails without
  // reading it.
  model::refuseOutputOverInputs(copyTo, {{"the parameter file", path}});
  const params::ReadReport report = params::ReadParamFile(state, path);
  // With a copy requested, plots that could not be read end the run with FileError. Without a copy
  // they only draw a warning.
  if (!copyTo.empty() && !report.plotsLeftOut.empty()) {
    throw FileError(copyTo, "Cannot write " + copyTo + ": the plots of " + path +
                                " could not be read, and a copy without them would lose them (" +
                                report.plotsLeftOut + ")");
  }
  warnPlotsLeftOut(report);
  // The array kind is always applied. System and economics keep the file's values unless given.
  state.ArrayType = static_cast<std::int16_t>(kArrayKinds.at(choice.array));
  if (!choice.system.empty())
    state.WType[1] = static_cast<std::int16_t>(kSystemKinds.at(choice.system));
  // "on" stores 1 and "off" stores 0 in WType[2].
  if (!choice.economics.empty()) state.WType[2] = choice.economics == "on" ? 1 : 0;
  // Comes after the overrides, so the slots follow the chosen kinds.
  input::SetupInputSlots(state);
  return report;
}

void warnPlotsLeftOut(const params::ReadReport& report) {
  if (report.plotsLeftOut.empty()) return;
  std::cerr << "pvorvano-cli: warning: "
            << model::printableText(report.plotsLeftOut, model::TextEncoding::Utf8) << '\n';
}

double programNumber(const std::string& text, const std::string& what) {
  const model::ParsedNumber n = model::ParseNumber(text);
  // Rejects text that does not parse, infinities and NaN. The magnitude test keeps a finite parsed
  // value beyond the largest double from turning into infinity when it is cast on return.
  if (!n.ok || !std::isfinite(n.value) || std::fabs(n.value) > std::numeric_limits<double>::max()) {
    // A UsageError, so a bad number exits with status 1.
    throw UsageError(what + ": \"" + text + "\" is not a number");
  }
  return static_cast<double>(n.value);
}

CLI::Option* addNumberOption(CLI::App& cmd, const std::string& name, double& target,
                             const std::string& description, const std::string& shownDefault) {
  // The lambda keeps a reference to target, so target must live until parsing is done; callers
  // pass static storage.
  CLI::Option* option = cmd.add_option_function<std::string>(
      name, [&target, name](const std::string& text) { target = programNumber(text, name); },
      description);
  option->type_name("NUMBER");
  // Affects only the --help text. The default itself is whatever target already holds.
  if (!shownDefault.empty()) option->default_str(shownDefault);
  return option;
}

// The optional stays empty unless the option is given, which lets callers tell "absent" from a
// value.
CLI::Option* addNumberOption(CLI::App& cmd, const std::string& name, std::optional<double>& target,
                             const std::string& description) {
  return cmd
      .add_option_function<std::string>(
          name, [&target, name](const std::string& text) { target = programNumber(text, name); },
          description)
      ->type_name("NUMBER");
}

// 17 significant digits are enough for the text to read back as the same double: 0.1 prints as
// 0.10000000000000001.
std::string number17(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace pvo::cli
