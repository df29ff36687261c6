// pvorvano-cli: the program's calculations and file tools without the window.
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "cli/commands.h"
#include "core/model/printable.h"
#include "core/model/version.h"

namespace pvo::cli {
namespace {

std::vector<std::pair<int, CommandSetup>>& registry() {
  static std::vector<std::pair<int, CommandSetup>> commands;
  return commands;
}

/// An error message as one line on stderr: a file name or an argument holding line ends or
/// terminal control sequences shows them as \xNN.
void reportError(const char* message, const char* tail) {
  std::cerr << "pvorvano-cli: "
            << pvo::model::printableText(message, pvo::model::TextEncoding::Utf8) << tail << '\n';
}

}  // namespace

CommandRegistrar::CommandRegistrar(int order, CommandSetup setup) {
  registry().emplace_back(order, setup);
}

std::vector<CommandSetup> registeredCommands() {
  auto sorted = registry();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CommandSetup> result;
  for (const auto& entry : sorted) result.push_back(entry.second);
  return result;
}

}  // namespace pvo::cli

int main(int argc, char** argv) {
  CLI::App app{"PV Orvano command-line tool: photovoltaic system calculations and file tools",
               "pvorvano-cli"};
  app.require_subcommand(1);
  app.set_version_flag("--version",
                       std::string("pvorvano-cli (PV Orvano) ") + pvo::model::kVersionText);
  for (auto setup : pvo::cli::registeredCommands()) setup(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    // A sub-command's --help arrives here too, as a CallForHelp raised inside the sub-command.
    if (e.get_exit_code() == 0) {
      return app.exit(e);
    }
    pvo::cli::reportError(e.what(), " (see --help)");
    return 1;
  } catch (const pvo::cli::UsageError& e) {
    pvo::cli::reportError(e.what(), " (see --help)");
    return 1;
  } catch (const std::exception& e) {
    pvo::cli::reportError(e.what(), "");
    return 2;
  }
  return 0;
}
