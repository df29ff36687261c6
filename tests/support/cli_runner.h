// Runs the built pvorvano-cli as a user runs it, and collects what it prints and its exit code.
#pragma once

#include <stdio.h>  // popen, pclose
#include <sys/wait.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace pvo::testing {

struct CliResult {
  int status = -1;  // exit code; -1 when the program could not be started or did not exit
  std::string out;  // standard output
  std::string err;  // standard error
};

/// `word` quoted for the shell as one word, whatever characters it holds.
inline std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

/// Standard output of a shell command (a tool such as pdftotext reading what a test made); ""
/// when it cannot be started.
inline std::string shellOutput(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

/// Runs `pvorvano-cli args...` from the build's bin folder, each argument one word. Standard
/// error goes through `stderr.txt` in `scratchDir` so that both streams are kept apart.
inline CliResult runCli(const std::vector<std::string>& args,
                        const std::filesystem::path& scratchDir) {
  std::string command = shellQuoted(std::string(PVORVANO_BIN_DIR) + "/pvorvano-cli");
  for (const auto& a : args) command += " " + shellQuoted(a);
  const std::filesystem::path errFile = scratchDir / "stderr.txt";
  command += " 2>" + shellQuoted(errFile.string());
  CliResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = slurp(errFile);
  return run;
}

}  // namespace pvo::testing
