#pragma once
// What the calculating commands share: the --array, --system and --economics
// options, opening a parameter file with those choices as the program opens it, numbers read
// as the program's fields read them, and numbers written with 17 significant digits.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/params/param_file.h"

namespace pvo::cli {

/// The configuration chosen on the command line; empty system or economics: the file's.
struct DesignChoice {
  std::string array = "flat";
  std::string system;
  std::string economics;
};

/// Adds --array and --system (and --economics when `withEconomics`) to `cmd`.
void addDesignOptions(CLI::App& cmd, DesignChoice& choice, bool withEconomics);

/// Reads the parameter file into `state`, applies the chosen kinds and builds the input
/// windows of that configuration, which converts each window's slot to the file's unit system
/// where it is held in the other one. Plots that could not be read are said on stderr
/// (warnPlotsLeftOut); the report tells the caller.
///
/// `copyTo` is the file the command will write a copy of the design to ("" when it writes
/// none). It is refused, with one line and before anything is read, when it is the parameter
/// file itself; and it is refused when the read left the file's plots out, since the copy
/// would silently lose them (the refusal is then the only line: no warning before it).
params::ReadReport openDesign(model::ProgramState& state, const std::string& path,
                              const DesignChoice& choice, const std::string& copyTo = "");

/// One line on stderr, "pvorvano-cli: warning: ...", when the read left the file's plots out.
void warnPlotsLeftOut(const params::ReadReport& report);

/// Runs `calculation` and gives back what it returns; an input it refuses is reported with the
/// parameter file `path` in front of the message, so that the one-line error names the file.
template <typename Calculation>
auto namingFile(const std::string& path, Calculation calculation) -> decltype(calculation()) {
  try {
    return calculation();
  } catch (const InputError& e) {
    throw InputError(path + ": " + e.what());
  }
}

/// A number given on the command line, read as the program's input fields read typed numbers
/// (decimal digits with an optional exponent; no hexadecimal, no blanks): the whole text must be
/// a finite number a double holds. Throws UsageError naming `what` (the option or argument).
double programNumber(const std::string& text, const std::string& what);

/// Adds an option taking one number, read by programNumber (not by the option parser's own
/// number syntax, which also takes hexadecimal). `shownDefault` is the default the help shows
/// ("" none).
CLI::Option* addNumberOption(CLI::App& cmd, const std::string& name, double& target,
                             const std::string& description, const std::string& shownDefault = "");
CLI::Option* addNumberOption(CLI::App& cmd, const std::string& name, std::optional<double>& target,
                             const std::string& description);

/// A double with 17 significant digits, enough to read back the same value.
std::string number17(double v);

}  // namespace pvo::cli
