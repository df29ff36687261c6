// pvorvano-cli study: the parametric study on a parameter file, printed as numbers and, on
// request, saved as a new plot in a copy of the file.
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/plot/new_plot.h"
#include "core/study/parametric_study.h"

namespace pvo::cli {
namespace {

using model::ProgramState;

struct StudyOptions {
  std::string path;
  int row = 0;
  double low = 0;
  double high = 0;
  std::string result;
  DesignChoice design;
  std::string format = "json";
  std::string addPlot;  // empty: no file written
};

// Accepts any container of doubles. ", " goes before every value but the first, because s holds
// more than "[" only after one value. For example, {1, 2} gives "[1, 2]".
template <typename Values>
std::string numberList(const Values& values) {
  std::string s = "[";
  for (const double v : values) {
    if (s.size() > 1) s += ", ";
    s += number17(v);
  }
  return s + "]";
}

// Finds the first entry of study::kStudyResults with this name. A name that is not there ends with
// UsageError.
study::StudyResult resultNamed(const std::string& name) {
  for (const study::StudyResultInfo& info : study::kStudyResults) {
    if (info.name == name) return info.result;
  }
  throw UsageError("unknown result " + name);
}

void runStudy(const StudyOptions& o) {
  ProgramState state;
  // Open the file as the program does, with the chosen array and system kinds, and build the
  // system input window whose row the study varies.
  openDesign(state, o.path, o.design, o.addPlot);
  // Window 1 is the system input window, and request.row numbers a row in it.
  const input::InputWindow window = input::BuildInputWindow(state, 1);

  study::StudyRequest request;
  request.row = o.row;
  request.low = o.low;
  request.high = o.high;
  request.result = resultNamed(o.result);
  const study::StudyCurve curve =
      namingFile(o.path, [&] { return study::RunStudy(state, window, request); });

  std::ostringstream out;
  if (o.format == "tsv") {
    // The TSV heading is the curve's axis names converted from Windows-1252 to UTF-8, while the
    // JSON takes label and unit from the curve instead.
    out << model::windows1252ToUtf8(curve.curve.AxisName[plot::kX]) << '\t'
        << model::windows1252ToUtf8(curve.curve.AxisName[plot::kY]) << '\n';
    // One line is printed for each of the kStudyPoints points, pairing x and y by index.
    for (int i = 0; i < study::kStudyPoints; ++i) {
      const auto k = static_cast<std::size_t>(i);
      out << number17(curve.x[k]) << '\t' << number17(curve.y[k]) << '\n';
    }
  } else {
    out << "{\"row\": " << o.row << ", \"label\": " << nlohmann::json(curve.label).dump()
        << ", \"unit\": " << nlohmann::json(curve.unit).dump()
        << ", \"result\": " << nlohmann::json(o.result).dump() << ", \"x\": " << numberList(curve.x)
        << ", \"y\": " << numberList(curve.y) << ", \"y_range\": "
        << numberList(std::array<double, 2>{static_cast<double>(curve.yRange.Min),
                                            static_cast<double>(curve.yRange.Max)})
        << "}\n";
  }

  if (!o.addPlot.empty()) {
    // The plot is appended to the state as opened, so the saved copy is that state with one more
    // plot.
    plot::MakeNewPlot(state.PlotList, plot::kParametricPlot, {curve.curve});
    params::WriteParamFile(state, o.addPlot);
  }
  // Printing comes after the write, so a failed write prints no numbers.
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "study", "Parametric study: one system parameter over ten values against an annual result");
  cmd->footer(
      "Opens the file as the program does and sets row N of the system input window (2 is the "
      "first row after City; the array rows follow the system rows) to ten equally spaced "
      "values from A to B (in the file's units), calculating the performance and the "
      "economics for each; the row's stored value is kept. JSON prints row, label, unit, "
      "result, the ten x and y values and the Y-axis range, every number in 17 significant "
      "digits; tsv prints the two columns under a heading line. --add-plot writes a copy of "
      "the file with the study's plot appended to its plots. A value the row's rule refuses, "
      "low >= high, or an input the calculation refuses ends with status 2 and writes no file.");
  static StudyOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  // CLI11 parses the row as an int. The range 2..last is not checked here.
  cmd->add_option("--row", options.row, "row of the system input window (2..last)")->required();
  addNumberOption(*cmd, "--low", options.low, "low value, in the file's units")->required();
  addNumberOption(*cmd, "--high", options.high, "high value, in the file's units")->required();
  cmd->add_option("--result", options.result,
                  "solar-fraction, efficiency, sold, bought or life-cycle-savings")
      ->required()
      ->check(
          CLI::IsMember({"solar-fraction", "efficiency", "sold", "bought", "life-cycle-savings"}));
  addDesignOptions(*cmd, options.design, false);
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->add_option("--add-plot", options.addPlot,
                  "write a copy of FILE with the study's plot added (.PVO)");
  // The capture-free callback reads the static options that the parser filled.
  cmd->callback([] { runStudy(options); });
}

}  // namespace

static CommandRegistrar registrar(35, setup);

}  // namespace pvo::cli
