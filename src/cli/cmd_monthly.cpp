// pvorvano-cli monthly: the monthly plot of a parameter file (calculated monthly results or the
// location's weather data against the months) printed as numbers and, on request, saved as a
// new plot in a copy of the file.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/plot/new_plot.h"
#include "core/results/calculate.h"
#include "core/study/monthly_plot.h"
#if PVORVANO_HAVE_RENDER
#include "cli/offscreen_gui.h"
#include "render/plot_picture.h"
#endif

namespace pvo::cli {
namespace {

using model::ProgramState;

/// What "Interval" shows before any proposal.
constexpr const char* kInitialInterval = "5";

// Unset optionals mean the proposed Y range, interval or format is used; an empty addPlot writes
// no file.
struct MonthlyOptions {
  std::string path;
  std::string source = "results";
  std::vector<std::string> vars;
  std::optional<std::string> minimum, maximum, interval;
  std::optional<std::string> style;  // "E" or "F"
  std::optional<int> digits;
  bool log = false;
  bool grid = false;
  bool smooth = false;
  DesignChoice design;
  std::string format = "json";
  std::string addPlot;  // empty: no file written
};

/// A quantity's command-line name: its list text in lower case, every run of other characters
/// than letters and digits replaced by one "-" ("Hor. Solar" -> "hor-solar").
std::string nameOf(const std::string& text) {
  std::string name;
  // gap turns true at any non-alphanumeric character and adds one dash only before the next letter
  // or digit and never at the start, so "Hor. Solar" yields one dash and trailing punctuation
  // none.
  bool gap = false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) != 0) {
      if (gap && !name.empty()) name += '-';
      name += static_cast<char>(std::tolower(c));
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

/// Variable numbers (1-based) of the quantities given by number or by name, in the order given.
std::vector<int> variablesNamed(const std::vector<study::MonthlyVariable>& list,
                                const std::vector<std::string>& names) {
  std::vector<int> out;
  for (const std::string& wanted : names) {
    int found = 0;
    // One or two digits are tried first as a list number; a number outside 1..size falls through
    // to name matching, which fails unless a name equals it.
    const bool number = !wanted.empty() && wanted.size() <= 2 &&
                        std::all_of(wanted.begin(), wanted.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    if (number) {
      const int j = std::stoi(wanted);
      if (j >= 1 && j <= static_cast<int>(list.size())) found = j;
    }
    // Names are matched in list order and the first match wins.
    for (std::size_t j = 0; j < list.size() && found == 0; ++j) {
      if (nameOf(list[j].text) == wanted) found = static_cast<int>(j) + 1;
    }
    if (found == 0) {
      std::string known;
      // The error lists every name of the source so the user sees the choices.
      for (const auto& v : list) known += (known.empty() ? "" : ", ") + nameOf(v.text);
      throw UsageError("unknown quantity " + wanted + " (this source has 1.." +
                       std::to_string(list.size()) + ": " + known + ")");
    }
    // A quantity selected twice is refused even if given once by number and once by name, e.g.
    // "1,solar" when solar is first.
    for (const int j : out) {
      if (j == found) throw UsageError("quantity " + wanted + " named twice");
    }
    out.push_back(found);
  }
  return out;
}

// Builds the refusal wording for the field MakeMonthlyCurves rejected; the None case returns an
// empty text.
std::string refusalText(study::MonthlyField field, const study::MonthlyPlotRequest& r) {
  switch (field) {
    case study::MonthlyField::Minimum:
      return r.logScale ? "the minimum \"" + r.minimumText +
                              "\" is not a number above 0 (the Y axis is logarithmic)"
                        : "the minimum \"" + r.minimumText + "\" is not a finite number";
    case study::MonthlyField::Maximum:
      return "the maximum \"" + r.maximumText + "\" is not a finite number" +
             (r.logScale ? " above 0" : "") + " different from the minimum";
    case study::MonthlyField::Interval:
      return "the interval \"" + r.intervalText +
             "\" is not a number other than 0 that divides the range from the minimum to the "
             "maximum into 0 to 32767 intervals";
    case study::MonthlyField::None:
      break;
  }
  return "";
}

void runMonthly(const MonthlyOptions& o) {
  ProgramState state;
  openDesign(state, o.path, o.design, o.addPlot);
  const study::MonthlySource source =
      o.source == "weather" ? study::MonthlySource::Weather : study::MonthlySource::Results;
  // The calculation runs only for results; weather quantities come from the location data already
  // in the state.
  if (source == study::MonthlySource::Results) {
    namingFile(o.path, [&] { return results::Calculate(state); });
  }
  // Numbers and names are resolved against this source's list, so the same number picks different
  // quantities for results and weather.
  const std::vector<study::MonthlyVariable> list = study::MonthlyVariables(state, source);
  const std::vector<int> selected = variablesNamed(list, o.vars);

  // What the dialog proposes for the selection; the options given replace its fields.
  const study::ProposedRange proposed =
      study::ProposeRange(state, source, selected, o.log, kInitialInterval);
  study::MonthlyPlotRequest request;
  request.source = source;
  request.variables = selected;
  // As in the dialog: a logarithmic axis switches the labels to its own format, and the options
  // given replace the format's parts.
  request.form = o.log ? study::kLogAxisForm : proposed.form;
  // Only the style part of the chosen form is replaced: E gives FloatDecimal, F FixedDecimal.
  if (o.style)
    request.form.Style =
        *o.style == "E" ? model::DecStyle::FloatDecimal : model::DecStyle::FixedDecimal;
  if (o.digits) request.form.Digits = static_cast<std::int16_t>(*o.digits);
  // The proposed limits as the fields show them, in the format chosen.
  request.minimumText = o.minimum ? *o.minimum : study::RangeFieldText(request.form, proposed.min);
  request.maximumText = o.maximum ? *o.maximum : study::RangeFieldText(request.form, proposed.max);
  request.intervalText = o.interval ? *o.interval : proposed.intervalText;
  request.logScale = o.log;
  request.gridLines = o.grid;
  request.smoothing = o.smooth;

  const study::MonthlyPlotOutcome outcome = study::MakeMonthlyCurves(state, request);
  if (!outcome.ok()) {
    // A message from the plot step takes precedence; otherwise the wording follows the refused
    // field.
    throw InputError(
        o.path + ": " +
        (outcome.message.empty() ? refusalText(outcome.refusedField, request) : outcome.message));
  }

  // The Y range, tick count and number format in the JSON are taken from the first curve.
  const plot::PlotInfoRec& first = outcome.curves.front();
  std::ostringstream out;
  if (o.format == "tsv") {
    out << "Month";
    for (const auto& c : outcome.curves) {
      // Axis names are stored in Windows-1252 and converted to UTF-8 for output.
      out << '\t' << model::windows1252ToUtf8(c.AxisName[plot::kY]);
    }
    out << '\n';
    // Twelve rows numbered 1..12, reading curve value index 0..11.
    for (std::size_t m = 0; m < 12; ++m) {
      out << m + 1;
      for (const auto& c : outcome.curves) out << '\t' << number17(c.XYData[plot::kY][m]);
      out << '\n';
    }
  } else {
    nlohmann::ordered_json quantities = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < outcome.curves.size(); ++k) {
      // selected[k] is 1-based and maps curve k back to its list entry.
      const auto& var = list[static_cast<std::size_t>(selected[k] - 1)];
      quantities.push_back({{"name", nameOf(var.text)}, {"text", var.text}, {"unit", var.unit}});
    }
    out << "{\"source\": " << nlohmann::json(o.source).dump()
        << ", \"quantities\": " << quantities.dump() << ", \"values\": [";
    for (std::size_t k = 0; k < outcome.curves.size(); ++k) {
      out << (k == 0 ? "[" : ", [");
      const auto& y = outcome.curves[k].XYData[plot::kY];
      for (std::size_t m = 0; m < y.size(); ++m) out << (m == 0 ? "" : ", ") << number17(y[m]);
      out << "]";
    }
    const model::DecForm& form = first.Form[plot::kY];
    out << "], \"y_range\": [" << number17(first.MinV[plot::kY]) << ", "
        << number17(first.MaxV[plot::kY]) << "], \"interval\": "
        << nlohmann::json(request.logScale ? "" : request.intervalText).dump()
        << ", \"major_ticks\": " << first.MajorTicks[plot::kY] << ", \"style\": \""
        << (form.Style == model::DecStyle::FloatDecimal ? "E" : "F")
        << "\", \"digits\": " << form.Digits
        << ", \"log\": " << (request.logScale ? "true" : "false") << "}\n";
  }

  // The plot is appended only after the printed text is built; that text is printed after the copy
  // is written.
  if (!o.addPlot.empty()) {
#if PVORVANO_HAVE_RENDER
    // Legend entries are measured in the plot window's own font, as the program lays them out.
    const OffscreenGui gui;
    // The gui object stays alive while MakeNewPlot measures the legend texts.
    plot::MakeNewPlot(state.PlotList, plot::kMonthlyPlot, outcome.curves,
                      [](const std::string& text) { return render::LegendTextWidth(text); });
#else
    // Nothing else measures the legend as the plot window does: a guessed width would place
    // the legend where the program never would.
    throw std::runtime_error(
        "--add-plot is not available: this pvorvano-cli was built without Qt, which measures "
        "the legend");
#endif
    // The copy holds the whole state, including the calculated results and the new plot.
    params::WriteParamFile(state, o.addPlot);
  }
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "monthly", "Monthly plot: calculated monthly results or weather data against the months");
  cmd->footer(
      "Opens the file as the program does; for --source results it runs the calculation first. "
      "Quantities (--var, comma-separated, one curve each): results solar, efficiency, load, f, "
      "sell (excess for battery and stand-alone systems), buy; weather hor-solar, amb-temp, "
      "ground-reflec. Without --min, --max, --interval, --style or --digits the Y range, "
      "interval and number format proposed for the selection are used (the proposal follows "
      "--log). JSON prints the quantities, their twelve values (17 significant digits), the Y "
      "range, interval, number of intervals and format; tsv prints a month column and one "
      "column per quantity. --add-plot writes a copy of the file with the plot appended. A "
      "range, interval or value the plot refuses, or an input the calculation refuses, ends "
      "with status 2 and writes no file.");
  static MonthlyOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  cmd->add_option("--source", options.source, "results or weather")
      ->check(CLI::IsMember({"results", "weather"}))
      ->capture_default_str();
  // Comma-delimited, so "5,6" gives two quantities; --var is the same option.
  cmd->add_option("--vars,--var", options.vars,
                  "quantities to plot by list number or name, e.g. 5,6 or sell,buy")
      ->required()
      ->delimiter(',');
  cmd->add_option("--min", options.minimum, "Y-axis minimum");
  cmd->add_option("--max", options.maximum, "Y-axis maximum");
  cmd->add_option("--interval", options.interval, "Y-axis major interval (linear axis)");
  cmd->add_option("--style", options.style, "Y number style: E (exponent) or F (fixed)")
      ->check(CLI::IsMember({"E", "F"}));
  cmd->add_option("--digits", options.digits, "Y number digits, 0..9")->check(CLI::Range(0, 9));
  cmd->add_flag("--log", options.log, "logarithmic Y axis");
  cmd->add_flag("--grid", options.grid, "grid lines");
  cmd->add_flag("--smooth", options.smooth, "smoothed curves");
  addDesignOptions(*cmd, options.design, false);
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  cmd->add_option("--add-plot", options.addPlot,
                  "write a copy of FILE with the monthly plot added (.PVO)");
  cmd->callback([] { runMonthly(options); });
}

}  // namespace

static CommandRegistrar registrar(36, setup);

}  // namespace pvo::cli
