#include "cli/design_options.h"

#include <cstdio>
#include <map>

#include "core/input/window_setup.h"
#include "core/params/param_file.h"

namespace pvo::cli {

namespace {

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
  if (withEconomics) {
    cmd.add_option("--economics", choice.economics, "economics on or off (default: the file's)")
        ->check(CLI::IsMember({"on", "off"}));
  }
}

void openDesign(model::ProgramState& state, const std::string& path, const DesignChoice& choice) {
  params::ReadParamFile(state, path);
  state.ArrayType = static_cast<std::int16_t>(kArrayKinds.at(choice.array));
  if (!choice.system.empty())
    state.WType[1] = static_cast<std::int16_t>(kSystemKinds.at(choice.system));
  if (!choice.economics.empty()) state.WType[2] = choice.economics == "on" ? 1 : 0;
  input::SetupInputSlots(state);
}

std::string number17(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace pvo::cli
