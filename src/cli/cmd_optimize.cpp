// pvorvano-cli optimize: the values of one to three system rows, each within its range, that
// give the largest or smallest annual result, printed and, on request, stored in a copy of
// the file.
#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/study/optimizer.h"

namespace pvo::cli {
namespace {

using model::ProgramState;

// Filled by the command line parser before the callback runs. At most one of maximize and minimize
// is set because of excludes(), and the callback refuses the case where neither is set, so exactly
// one names the result. Each entry of vary is one ROW:LOW:HIGH text.
struct OptimizeOptions {
  std::string path;
  std::vector<std::string> vary;
  std::string maximize;
  std::string minimize;
  DesignChoice design;
  std::string format = "json";
  std::string save;  // empty: no file written
};

// Looks the name up in study::kOptimizeResults one entry at a time and returns the first match. A
// name that no entry holds ends with UsageError, even when the command line check let it through.
study::OptimizeResult resultNamed(const std::string& name) {
  for (const study::OptimizeResultInfo& info : study::kOptimizeResults) {
    if (info.name == name) return info.result;
  }
  throw UsageError("unknown result " + name);
}

/// ROW:LOW:HIGH. A negative low value keeps its sign: the separators are the first and the
/// last colon after the row number.
study::OptimizeRange rangeOf(const std::string& arg) {
  // For example, "5:-2:10" gives first = 1 and last = 4, so the row is "5", the low value is "-2"
  // and the high value is "10". "5:10" has a single colon, so first == last and the text is
  // refused.
  const std::size_t first = arg.find(':');
  const std::size_t last = arg.rfind(':');
  if (first == std::string::npos || first == last) {
    throw UsageError("--vary " + arg + ": expected ROW:LOW:HIGH");
  }
  study::OptimizeRange r;
  const std::string rowText = arg.substr(0, first);
  // At most six digits and no sign keeps the row below 1000000, so std::stoi can neither overflow
  // int nor meet a minus sign. An empty row, as in ":1:2", is refused here.
  if (rowText.empty() || rowText.size() > 6 ||
      rowText.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError("--vary " + arg + ": the row must be a whole number");
  }
  r.row = std::stoi(rowText);
  r.low = programNumber(arg.substr(first + 1, last - first - 1), "--vary " + arg);
  r.high = programNumber(arg.substr(last + 1), "--vary " + arg);
  return r;
}

// The request is built and each --vary is parsed before the file is opened, so a bad result name
// or range costs no file work.
void runOptimize(const OptimizeOptions& o) {
  study::OptimizeRequest request;
  // The callback guarantees that one of the two names is set, so an empty maximize means that
  // minimize holds the result.
  request.maximize = !o.maximize.empty();
  request.result = resultNamed(request.maximize ? o.maximize : o.minimize);
  for (const std::string& v : o.vary) request.rows.push_back(rangeOf(v));

  ProgramState state;
  openDesign(state, o.path, o.design, o.save);
  // Window 1 is the system input window, and the rows of each OptimizeRange are numbered in it.
  const input::InputWindow window = input::BuildInputWindow(state, 1);
  const study::OptimizeOutcome out =
      namingFile(o.path, [&] { return study::RunOptimizer(state, window, request); });

  // The text is built in memory and written to std::cout only at the end, after any --save. If
  // reading or writing the copy throws, nothing is printed.
  std::ostringstream text;
  if (o.format == "tsv") {
    text << "row\tlabel\tvalue\n";
    for (const study::OptimizedRow& r : out.best) {
      text << r.row << '\t' << r.label << '\t' << number17(r.value) << '\n';
    }
    text << "best\t\t" << number17(out.value) << '\n'
         << "current\t\t" << number17(out.current) << '\n'
         << "evaluations\t\t" << out.evaluations << '\n'
         << "seconds\t\t" << number17(out.seconds) << '\n';
  } else {
    text << "{\"best\": {\"rows\": [";
    // Each best row is paired with the request range at the same position k. OptimumEdge then
    // judges that row's value against the row's own LOW and HIGH.
    for (std::size_t k = 0; k < out.best.size(); ++k) {
      const study::OptimizedRow& r = out.best[k];
      // "edge": the end of its range the best value lies on, where the optimum may lie beyond.
      const study::RangeEdge edge = study::OptimumEdge(request.rows[k], r.value);
      text << (k ? ", " : "") << "{\"row\": " << r.row
           << ", \"label\": " << nlohmann::json(r.label).dump()
           << ", \"value\": " << number17(r.value) << ", \"edge\": "
           << (edge == study::RangeEdge::Low    ? "\"low\""
               : edge == study::RangeEdge::High ? "\"high\""
                                                : "null")
           << "}";
    }
    // The best rows and their result value go under "best". The result at the file's own values
    // goes under "current", beside the evaluation count and the time, all on one line.
    text << "], \"value\": " << number17(out.value) << "}, \"current\": " << number17(out.current)
         << ", \"evaluations\": " << out.evaluations << ", \"seconds\": " << number17(out.seconds)
         << "}\n";
  }

  if (!o.save.empty()) {
    // The file as it was read, with only the best values stored in their rows. Should the
    // file hold the system slot in the other unit system, the slot is written as searched
    // (converted, its item 0 saying so), as the program saves it after opening the file.
    ProgramState copy;
    // The copy is read afresh rather than taken from state, so nothing that opening changed in
    // state reaches the saved file, apart from what the branch below copies.
    params::ReadParamFile(copy, o.path);
    // Item 0 of block (1, window.T) is compared between the fresh read and the opened state. If
    // they are equal, the slot was searched as stored, and only the best rows need to be set in
    // it.
    if (copy.Params.raw(1, window.T, 0) == state.Params.raw(1, window.T, 0)) {
      for (const study::OptimizedRow& r : out.best) copy.Params.set(1, window.T, r.row, r.value);
    } else {
      // Otherwise the best values are applied to the opened state. Then every item of its slot, 0
      // to kItems - 1, replaces the copy's slot whole.
      study::ApplyOptimum(state, window, out);
      for (int item = 0; item < model::ParamBlock::kItems; ++item) {
        copy.Params.raw(1, window.T, item) = state.Params.raw(1, window.T, item);
      }
    }
    params::WriteParamFile(copy, o.save);
  }
  std::cout << text.str();
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "optimize", "The best values of one to three system parameters for an annual result");
  cmd->footer(
      "Opens the file as the program does and searches the values of the given rows of the "
      "system input window (2 is the first row after City; the array rows follow the system "
      "rows), each between its LOW and HIGH (in the file's units), that give the largest "
      "(--maximize) or smallest (--minimize) annual result: a coarse grid, then a local "
      "search to 0.01 in the row's unit or 1e-6 of the result. Results: solar-fraction, "
      "efficiency, sold, bought, life-cycle-savings, solar (the solar energy on the array). "
      "JSON prints the best rows (each with \"edge\": \"low\" or \"high\" when its value "
      "lies on that end of its range, where the optimum may lie beyond, else null) and value, "
      "the value at the file's own values, the number "
      "of calculations and the time, every number in 17 significant digits. --save writes a "
      "copy of the file with the best values stored. A range the row's rule refuses, an "
      "unknown row, more than three rows, low >= high, or an input the calculation refuses "
      "ends with status 2 and writes no file.");
  // The options are static because the parser binds them by reference and the callback, which
  // captures nothing, runs after setup has returned.
  static OptimizeOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  // expected(1) takes one value for each --vary, and TakeAll keeps every repetition, so "--vary
  // 2:1:5 --vary 3:0:9" gives two ranges in that order.
  cmd->add_option("--vary", options.vary, "ROW:LOW:HIGH, a row of the system input window")
      ->required()
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const auto results = CLI::IsMember(
      {"solar-fraction", "efficiency", "sold", "bought", "life-cycle-savings", "solar"});
  auto* max =
      cmd->add_option("--maximize", options.maximize, "the result to maximise")->check(results);
  auto* min =
      cmd->add_option("--minimize", options.minimize, "the result to minimise")->check(results);
  // excludes() refuses both options given together. The case of neither given cannot be expressed
  // here, so the callback checks it.
  max->excludes(min);
  addDesignOptions(*cmd, options.design, false);
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->add_option("--save", options.save, "write a copy of FILE with the best values (.PVO)");
  cmd->callback([] {
    if (options.maximize.empty() && options.minimize.empty()) {
      throw UsageError("give --maximize RESULT or --minimize RESULT");
    }
    runOptimize(options);
  });
}

}  // namespace

static CommandRegistrar registrar(37, setup);

}  // namespace pvo::cli
