#pragma once
// Sub-commands of pvorvano-cli. Each command lives in its own file and registers itself with
// a static CommandRegistrar, so adding a command touches no other file:
//
//   namespace { void setup(CLI::App& app) { auto* cmd = app.add_subcommand(...); ... } }
//   static pvo::cli::CommandRegistrar registrar(/*order in --help*/ 20, setup);
//
// A command's callback reports failures by throwing: pvo::FileError, pvo::InputError or any
// std::exception end the run with a one-line message on stderr and exit status 2; usage errors
// (CLI11 parse errors, or UsageError below) exit with status 1.

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <vector>

namespace pvo::cli {

using CommandSetup = void (*)(CLI::App& app);

struct CommandRegistrar {
  CommandRegistrar(int order, CommandSetup setup);
};

/// Registered commands in --help order.
std::vector<CommandSetup> registeredCommands();

/// A usage error found by a command itself (exit status 1).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pvo::cli
