#include "core/study/optimizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "core/calc/calc_inputs.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/model/shown_text.h"
#include "core/plot/axis_range.h"
#include "core/results/calculate.h"
#include "core/study/parametric_study.h"

namespace pvo::study {
namespace {

using model::ProgramState;

/// A point of the search box: one value per varied row (unused coordinates stay 0).
using Point = std::array<double, kMaxOptimizeRows>;

/// 1 / golden ratio.
constexpr double kInvPhi = 0.6180339887498949;

/// Grid values per row of the coarse grid, by the number of varied rows (21, 11 x 11, 7^3
/// points): fine enough to land next to the best peak, few enough to stay cheap.
constexpr std::array<int, kMaxOptimizeRows + 1> kGridPoints = {0, 21, 11, 7};

/// Local searches started from the best grid points.
constexpr std::size_t kStarts = 3;

/// The mark of the best point on a curve through it: a red filled circle.
constexpr std::int16_t kBestSymbol = 8;
constexpr std::int16_t kBestColor = 2;

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string shortNumber(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

bool needsEconomics(OptimizeResult r) {
  return r == OptimizeResult::LifeCycleSavings;
}

/// Runs evaluations of the objective on copies of the state: each thread slot keeps its own
/// copy, made once, on which every evaluation sets all varied rows before calculating, so no
/// value of an earlier evaluation survives into a later one. Values are kept by point, so a
/// point the search meets again is not calculated again. Each copy keeps its radiation steps
/// between its evaluations: rows that do not enter the radiation reuse them, bit for bit.
class Evaluator {
 public:
  Evaluator(const ProgramState& base, const input::InputWindow& window,
            const OptimizeRequest& request)
      : base_(base), kind_(window.T), result_(request.result) {
    for (const OptimizeRange& r : request.rows) {
      rows_.push_back(r.row);
      labels_.push_back(trimRight(window.row(r.row).Label));
    }
    int threads = request.threads;
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    copies_.resize(static_cast<std::size_t>(std::max(threads, 1)));
  }

  int evaluations() const { return evaluations_; }

  /// The objective at the values the state stores.
  double current() {
    Copy& c = copy(0);
    for (std::size_t k = 0; k < rows_.size(); ++k) {
      c.state.Params.raw(1, kind_, rows_[k]) = base_.Params.raw(1, kind_, rows_[k]);
    }
    ++evaluations_;
    return calculate(c, "At the stored values");
  }

  /// The objective at each point, calculated in parallel where not known yet.
  std::vector<double> evaluate(const std::vector<Point>& points) {
    std::vector<Point> todo;
    for (const Point& p : points) {
      if (!known_.contains(p) && std::find(todo.begin(), todo.end(), p) == todo.end()) {
        todo.push_back(p);
      }
    }
    if (!todo.empty()) calculateAll(todo);
    std::vector<double> values;
    values.reserve(points.size());
    for (const Point& p : points) values.push_back(known_.at(p));
    return values;
  }

 private:
  /// A thread slot's own state and the radiation steps of its last calculation.
  struct Copy {
    ProgramState state;
    calc::RadiationSteps steps;
  };

  Copy& copy(std::size_t slot) {
    if (!copies_[slot]) {
      copies_[slot] = std::make_unique<Copy>(Copy{base_, {}});
      // Without economics in the result the economics need not run at all.
      if (!needsEconomics(result_)) copies_[slot]->state.WType[2] = 0;
    }
    return *copies_[slot];
  }

  double calculate(Copy& c, const std::string& where) {
    ProgramState& s = c.state;
    try {
      const results::CalculateOutcome outcome = results::Calculate(
          s,
          needsEconomics(result_) ? results::EconomicsRun::Always : results::EconomicsRun::WhenOn,
          c.steps);
      if (needsEconomics(result_) && !outcome.economicsRefusal.empty()) {
        throw InputError(outcome.economicsRefusal);
      }
    } catch (const InputError& e) {
      throw InputError(where + ": " + e.what());
    }
    return OptimizeResultValue(s, result_);
  }

  double evaluateOn(Copy& c, const Point& p) {
    std::string where = "At";
    for (std::size_t k = 0; k < rows_.size(); ++k) {
      c.state.Params.set(1, kind_, rows_[k], p[k]);
      where += (k ? ", " : " ") + labels_[k] + " = " + shortNumber(p[k]);
    }
    return calculate(c, where);
  }

  void calculateAll(const std::vector<Point>& todo) {
    const std::size_t n = todo.size();
    std::vector<double> values(n);
    std::vector<std::exception_ptr> errors(n);
    std::vector<std::exception_ptr> slotErrors(copies_.size());
    std::atomic<std::size_t> next{0};
    auto work = [&](std::size_t slot) {
      try {
        Copy& c = copy(slot);
        for (std::size_t i = next++; i < n; i = next++) {
          try {
            values[i] = evaluateOn(c, todo[i]);
          } catch (const InputError&) {
            errors[i] = std::current_exception();
          }
        }
      } catch (...) {
        slotErrors[slot] = std::current_exception();
      }
    };
    const std::size_t threads = std::min(copies_.size(), n);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work, t);
    work(0);
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : slotErrors) {
      if (e) std::rethrow_exception(e);
    }
    evaluations_ += static_cast<int>(n);
    // The first refusal in the order of the points, whichever thread met it.
    for (std::size_t i = 0; i < n; ++i) {
      if (errors[i]) std::rethrow_exception(errors[i]);
    }
    for (std::size_t i = 0; i < n; ++i) known_.emplace(todo[i], values[i]);
  }

  const ProgramState& base_;
  int kind_;
  OptimizeResult result_;
  std::vector<int> rows_;
  std::vector<std::string> labels_;
  std::vector<std::unique_ptr<Copy>> copies_;
  std::map<Point, double> known_;
  int evaluations_ = 0;
};

/// The search in the box, maximising g = sign * objective.
class Search {
 public:
  Search(Evaluator& eval, const OptimizeRequest& request)
      : eval_(eval), request_(request), dims_(request.rows.size()) {
    sign_ = request.maximize ? 1.0 : -1.0;
    for (std::size_t k = 0; k < dims_; ++k) {
      low_[k] = model::roundToReal48(request.rows[k].low);
      high_[k] = model::roundToReal48(request.rows[k].high);
    }
  }

  /// False when cancelled.
  bool run() {
    const std::vector<Point> grid = gridPoints();
    const std::vector<double> g = values(grid);
    if (cancelled()) return false;
    const std::vector<std::size_t> starts = bestGridPoints(g);
    if (dims_ == 1) return goldenSections(grid, starts);
    return compassSearches(grid, starts);
  }

  /// The best point met, the first of equals in the order of evaluation.
  const Point& best() const { return best_; }
  double bestObjective() const { return sign_ * bestG_; }

 private:
  bool cancelled() const {
    if (request_.progress) request_.progress(eval_.evaluations());
    return request_.cancel && request_.cancel->load();
  }

  /// A coordinate within the row's range, as the store would hold it.
  double place(std::size_t k, double v) const {
    return std::clamp(model::roundToReal48(v), low_[k], high_[k]);
  }

  /// g at each point, the best so far updated in the order of the points.
  std::vector<double> values(const std::vector<Point>& points) {
    std::vector<double> g = eval_.evaluate(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      g[i] *= sign_;
      if (!haveBest_ || g[i] > bestG_) {
        haveBest_ = true;
        bestG_ = g[i];
        best_ = points[i];
      }
    }
    return g;
  }

  int gridCount() const { return kGridPoints[dims_]; }

  double gridStep(std::size_t k) const { return (high_[k] - low_[k]) / (gridCount() - 1); }

  double gridValue(std::size_t k, int i) const {
    const int n = gridCount();
    if (i == n - 1) return high_[k];
    return place(k, low_[k] + (high_[k] - low_[k]) * i / (n - 1));
  }

  /// Grid point number -> grid index per row (the last row counts fastest).
  std::array<int, kMaxOptimizeRows> gridIndex(std::size_t number) const {
    std::array<int, kMaxOptimizeRows> idx{};
    for (std::size_t k = dims_; k-- > 0;) {
      idx[k] = static_cast<int>(number % static_cast<std::size_t>(gridCount()));
      number /= static_cast<std::size_t>(gridCount());
    }
    return idx;
  }

  std::vector<Point> gridPoints() const {
    std::size_t total = 1;
    for (std::size_t k = 0; k < dims_; ++k) total *= static_cast<std::size_t>(gridCount());
    std::vector<Point> grid;
    grid.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
      const auto idx = gridIndex(i);
      Point p{};
      for (std::size_t k = 0; k < dims_; ++k) p[k] = gridValue(k, idx[k]);
      grid.push_back(p);
    }
    return grid;
  }

  /// The best grid point and the other grid points better than all their row-neighbours,
  /// best first (equals in grid order), at most kStarts of them: separate peaks each get a
  /// local search, while a plateau (a horizontal array at every azimuth) gets none.
  std::vector<std::size_t> bestGridPoints(const std::vector<double>& g) const {
    std::vector<std::size_t> peaks;
    std::size_t best = 0;
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (g[i] > g[best]) best = i;
      bool peak = true;
      std::size_t stride = 1;
      const auto idx = gridIndex(i);
      for (std::size_t k = dims_; k-- > 0; stride *= static_cast<std::size_t>(gridCount())) {
        if (idx[k] > 0 && g[i - stride] >= g[i]) peak = false;
        if (idx[k] < gridCount() - 1 && g[i + stride] >= g[i]) peak = false;
      }
      if (peak) peaks.push_back(i);
    }
    if (std::find(peaks.begin(), peaks.end(), best) == peaks.end()) peaks.push_back(best);
    std::stable_sort(peaks.begin(), peaks.end(),
                     [&](std::size_t a, std::size_t b) { return g[a] > g[b]; });
    if (peaks.size() > kStarts) peaks.resize(kStarts);
    return peaks;
  }

  static bool flat(std::initializer_list<double> gs) {
    const auto [lo, hi] = std::minmax(gs);
    const double scale = std::max(std::fabs(lo), std::fabs(hi));
    return hi - lo <= kOptimizeRelativeTolerance * scale;
  }

  /// Golden-section search in the bracket of grid neighbours around each start, all starts
  /// advancing together (one new point each per round).
  bool goldenSections(const std::vector<Point>& grid, const std::vector<std::size_t>& starts) {
    struct Bracket {
      double a, b, c, d, ga, gb, gc, gd;
      bool done = false;
    };
    std::vector<Bracket> brackets;
    std::vector<Point> first;
    const std::vector<double> gGrid = eval_.evaluate(grid);
    for (const std::size_t s : starts) {
      const std::size_t ia = s > 0 ? s - 1 : s;
      const std::size_t ib = s + 1 < grid.size() ? s + 1 : s;
      Bracket br{};
      br.a = grid[ia][0];
      br.b = grid[ib][0];
      br.ga = sign_ * gGrid[ia];
      br.gb = sign_ * gGrid[ib];
      br.c = place(0, br.b - (br.b - br.a) * kInvPhi);
      br.d = place(0, br.a + (br.b - br.a) * kInvPhi);
      brackets.push_back(br);
      first.push_back(Point{br.c});
      first.push_back(Point{br.d});
    }
    std::vector<double> g = values(first);
    for (std::size_t j = 0; j < brackets.size(); ++j) {
      brackets[j].gc = g[2 * j];
      brackets[j].gd = g[2 * j + 1];
    }
    for (;;) {
      if (cancelled()) return false;
      std::vector<Point> next;
      std::vector<std::size_t> owner;
      std::vector<bool> isC;
      for (std::size_t j = 0; j < brackets.size(); ++j) {
        Bracket& br = brackets[j];
        if (br.b - br.a < kOptimizeRowTolerance || flat({br.ga, br.gb, br.gc, br.gd})) {
          br.done = true;
        }
        if (br.done) continue;
        if (br.gc >= br.gd) {  // the peak lies in [a, d]
          br.b = br.d, br.gb = br.gd;
          br.d = br.c, br.gd = br.gc;
          br.c = place(0, br.b - (br.b - br.a) * kInvPhi);
          next.push_back(Point{br.c});
          isC.push_back(true);
        } else {  // the peak lies in [c, b]
          br.a = br.c, br.ga = br.gc;
          br.c = br.d, br.gc = br.gd;
          br.d = place(0, br.a + (br.b - br.a) * kInvPhi);
          next.push_back(Point{br.d});
          isC.push_back(false);
        }
        owner.push_back(j);
      }
      if (next.empty()) return true;
      g = values(next);
      for (std::size_t i = 0; i < next.size(); ++i) {
        Bracket& br = brackets[owner[i]];
        (isC[i] ? br.gc : br.gd) = g[i];
      }
    }
  }

  /// Whether `g` improves on `than` by more than the objective's relative tolerance: smaller
  /// gains are within what the search resolves, and chasing them only walks in tiny steps.
  static bool better(double g, double than) {
    return g - than > kOptimizeRelativeTolerance * std::fabs(than);
  }

  /// Bounded compass search from each start: try one step up and down along every row; move
  /// to the best strictly better point, else halve the steps.
  bool compassSearches(const std::vector<Point>& grid, const std::vector<std::size_t>& starts) {
    struct Walker {
      Point at;
      double g;
      Point step;
      bool done = false;
    };
    const std::vector<double> gGrid = eval_.evaluate(grid);
    std::vector<Walker> walkers;
    for (const std::size_t s : starts) {
      Walker w{grid[s], sign_ * gGrid[s], {}};
      for (std::size_t k = 0; k < dims_; ++k) {
        w.step[k] = gridStep(k);
      }
      walkers.push_back(w);
    }
    for (;;) {
      if (cancelled()) return false;
      std::vector<Point> trial;
      std::vector<std::size_t> owner;
      for (std::size_t j = 0; j < walkers.size(); ++j) {
        Walker& w = walkers[j];
        if (w.done) continue;
        for (std::size_t k = 0; k < dims_; ++k) {
          for (const double dir : {-1.0, 1.0}) {
            Point p = w.at;
            p[k] = place(k, w.at[k] + dir * w.step[k]);
            if (p[k] != w.at[k]) {
              trial.push_back(p);
              owner.push_back(j);
            }
          }
        }
      }
      if (trial.empty()) return true;
      const std::vector<double> g = values(trial);
      for (std::size_t j = 0; j < walkers.size(); ++j) {
        Walker& w = walkers[j];
        if (w.done) continue;
        std::size_t bestTrial = trial.size();
        double lo = w.g, hi = w.g;
        for (std::size_t i = 0; i < trial.size(); ++i) {
          if (owner[i] != j) continue;
          lo = std::min(lo, g[i]);
          hi = std::max(hi, g[i]);
          if (better(g[i], w.g) && (bestTrial == trial.size() || g[i] > g[bestTrial])) {
            bestTrial = i;
          }
        }
        if (bestTrial < trial.size()) {
          // Moving on along a row doubles that row's step (up to the grid step), so a long
          // slope is crossed in few rounds; the step shrinks again once no trial is better.
          for (std::size_t k = 0; k < dims_; ++k) {
            if (trial[bestTrial][k] != w.at[k]) {
              w.step[k] = std::min(2 * w.step[k], gridStep(k));
            }
          }
          w.at = trial[bestTrial];
          w.g = g[bestTrial];
          continue;
        }
        bool small = true;
        for (std::size_t k = 0; k < dims_; ++k) {
          w.step[k] /= 2;
          if (w.step[k] >= kOptimizeRowTolerance) small = false;
        }
        if (small || flat({lo, hi})) w.done = true;
      }
    }
  }

  Evaluator& eval_;
  const OptimizeRequest& request_;
  std::size_t dims_;
  double sign_ = 1;
  Point low_{}, high_{};
  bool haveBest_ = false;
  double bestG_ = 0;
  Point best_{};
};

std::string fixedText(double v, int digits) {
  return model::FormatNum({model::DecStyle::FixedDecimal, static_cast<std::int16_t>(digits)}, v);
}

/// A change with its sign ("+1.25", "-0.50"); one that shows as zero at `digits` is "0.00",
/// neither "-0.00" nor "+0.00".
std::string signedText(double v, int digits) {
  const std::string text = fixedText(v, digits);
  if (text.find_first_of("123456789") == std::string::npos) return fixedText(0.0, digits);
  return v > 0 ? "+" + text : text;
}

std::string withUnit(const std::string& number, std::string_view unit) {
  return unit.empty() ? number : number + " " + std::string(unit);
}

}  // namespace

double OptimizeResultValue(const ProgramState& s, OptimizeResult r) {
  const model::PerfResultRec& year = s.PerfResults[13][0];
  switch (r) {
    case OptimizeResult::SolarFraction:
      return year.f;
    case OptimizeResult::Efficiency:
      return year.Efficiency;
    case OptimizeResult::Sold:
      return year.Sell;
    case OptimizeResult::Bought:
      return year.Buy;
    case OptimizeResult::LifeCycleSavings:
      return s.EconResults.LifeCycleSavings;
    case OptimizeResult::Solar:
      return year.Solar;
  }
  return 0;
}

RangeEdge OptimumEdge(const OptimizeRange& range, double value) {
  if (!(range.high > range.low)) return RangeEdge::Inside;
  // The search resolves the row's tolerance; a range narrower than two of them has no inside.
  const double tolerance = std::min(kOptimizeRowTolerance, (range.high - range.low) / 4);
  if (value >= range.high - tolerance) return RangeEdge::High;
  if (value <= range.low + tolerance) return RangeEdge::Low;
  return RangeEdge::Inside;
}

namespace {

/// The line under a best value on an end of its range: where the optimum may lie, and whether
/// the range can be widened there.
std::string edgeLine(const input::InputRow& row, const OptimizeRange& range,
                     const OptimizedRow& best) {
  const RangeEdge edge = OptimumEdge(range, best.value);
  if (edge == RangeEdge::Inside) return {};
  const bool high = edge == RangeEdge::High;
  const double end = high ? range.high : range.low;
  const std::string endText = withUnit(fixedText(end, row.FWidth + 2), best.unit);
  const std::optional<input::RuleLimits> limits = input::RuleLimitsOf(row.TestType);
  const bool atRule =
      limits && std::fabs((high ? limits->high : limits->low) - end) <= kOptimizeRowTolerance;
  std::string line = "  On the " + std::string(high ? "top" : "bottom") +
                     " of the range searched (" + endText + "): ";
  if (atRule) {
    return line + "the row accepts no value " + (high ? "above" : "below") +
           " it, so this is the best the row allows.\n";
  }
  return line + "the best may lie " + (high ? "above" : "below") +
         " it. Widen the range on that side and search again.\n";
}

}  // namespace

std::string OptimizeSummary(const input::InputWindow& window, const OptimizeRequest& request,
                            const OptimizeOutcome& outcome) {
  const auto fixed = fixedText;
  std::string text;
  for (std::size_t k = 0; k < outcome.best.size(); ++k) {
    const OptimizedRow& r = outcome.best[k];
    const input::InputRow& row = window.row(r.row);
    // The best value as Apply stores it: two decimals beyond the field's, more where it needs.
    const model::DecForm form{model::DecStyle::FixedDecimal,
                              static_cast<std::int16_t>(row.FWidth + 2)};
    text += r.label + ": " + withUnit(model::FormatFieldValue(form, r.value), r.unit) +
            " (the design: " + withUnit(row.Text, r.unit) + ")\n";
    if (k < request.rows.size()) text += edgeLine(row, request.rows[k], r);
  }
  const OptimizeResultInfo& info = OptimizeResultInfoOf(request.result);
  const int digits = info.digits + 2;
  text += "\n" + std::string(info.caption) + ": " +
          withUnit(fixed(outcome.value, digits), info.unit) +
          " (the design: " + withUnit(fixed(outcome.current, digits), info.unit) + ")\n";
  const double change = outcome.value - outcome.current;
  const std::string difference = info.unit == "%"
                                     ? signedText(change, digits) + " percentage points"
                                     : withUnit(signedText(change, digits), info.unit);
  text += "Change from the design: " + difference;
  if (outcome.current != 0 && std::isfinite(change / outcome.current)) {
    const double relative = 100 * change / std::fabs(outcome.current);
    text += " (" + signedText(relative, 2) + " %)";
  }
  text += "\n" + std::to_string(outcome.evaluations) + " calculations in " +
          fixed(outcome.seconds, 3) + " s";
  return text;
}

OptimizeRange ProposedOptimizeRange(const input::InputRow& row) {
  const StudyRange r = ProposedStudyRange(row);
  return {row.RowNo, r.low, r.high};
}

void CheckOptimizeRequest(const input::InputWindow& window, const OptimizeRequest& request) {
  if (request.rows.empty()) throw InputError("No row to vary.");
  if (request.rows.size() > static_cast<std::size_t>(kMaxOptimizeRows)) {
    throw InputError("At most " + std::to_string(kMaxOptimizeRows) + " rows can be varied.");
  }
  for (std::size_t k = 0; k < request.rows.size(); ++k) {
    const OptimizeRange& r = request.rows[k];
    if (window.W != 1 || r.row < 2 || r.row > window.rowCount()) {
      throw InputError("Row " + std::to_string(r.row) +
                       " is not a parameter row of the system input window (rows 2 to " +
                       std::to_string(window.rowCount()) + ").");
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (request.rows[j].row == r.row) {
        throw InputError("Row " + std::to_string(r.row) + " is given twice.");
      }
    }
    const input::InputRow& row = window.row(r.row);
    const std::string label = "\"" + trimRight(row.Label) + "\"";
    if (row.Kind != input::RowKind::Numeric) {
      throw InputError(label + " is a choice, not a number to vary.");
    }
    // A row with monthly values takes each month's own value in the calculation, so its
    // single value changes nothing, and storing one would drop the monthly values.
    if (row.IsMonthly) throw InputError(label + " holds monthly values, not a number to vary.");
    for (const double v : {r.low, r.high}) {
      const std::string message = CheckStudyValue(row, v);
      if (!message.empty()) throw InputError(label + ": " + message);
    }
    if (!(r.low < r.high)) {
      throw InputError(label + ": the low value must be less than the high value.");
    }
  }
}

OptimizeOutcome RunOptimizer(const ProgramState& state, const input::InputWindow& window,
                             const OptimizeRequest& request) {
  CheckOptimizeRequest(window, request);
  // The varied rows never touch the weather: a record the calculation refuses is refused once,
  // with its own message, not at the first point of the search.
  calc::checkLocation(state);
  const auto start = std::chrono::steady_clock::now();
  Evaluator eval(state, window, request);
  OptimizeOutcome out;
  out.current = eval.current();
  Search search(eval, request);
  out.cancelled = !search.run();
  for (std::size_t k = 0; k < request.rows.size(); ++k) {
    const input::InputRow& row = window.row(request.rows[k].row);
    out.best.push_back({row.RowNo, trimRight(row.Label), row.Unit, search.best()[k]});
  }
  out.value = search.bestObjective();
  out.evaluations = eval.evaluations();
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

std::vector<OptimizeCurve> OptimumCurves(const ProgramState& state,
                                         const input::InputWindow& window,
                                         const OptimizeRequest& request,
                                         const OptimizeOutcome& outcome) {
  CheckOptimizeRequest(window, request);
  Evaluator eval(state, window, request);
  const OptimizeResultInfo& info = OptimizeResultInfoOf(request.result);
  std::vector<OptimizeCurve> curves;
  constexpr int n = kOptimizeCurvePoints;
  for (std::size_t k = 0; k < request.rows.size(); ++k) {
    const OptimizeRange& r = request.rows[k];
    const input::InputRow& row = window.row(r.row);
    Point at{};
    for (std::size_t j = 0; j < outcome.best.size(); ++j) at[j] = outcome.best[j].value;
    std::vector<Point> points;
    OptimizeCurve c;
    c.row = r.row;
    for (int i = 0; i < n; ++i) {
      const double x = i == n - 1 ? r.high : r.low + (r.high - r.low) * i / (n - 1);
      at[k] = model::roundToReal48(x);
      points.push_back(at);
      c.x.push_back(at[k]);
    }
    c.y = eval.evaluate(points);
    // The axis holds the best value too (a search between the curve's points can find more).
    std::vector<double> shown = c.y;
    shown.push_back(outcome.value);
    const plot::AxisRange yRange = plot::StudyYRange(shown);
    // Ticks at round steps; an axis end at the best point moves out by a step, so that its
    // symbol is drawn whole inside the frame.
    const plot::RoundTicks xTicks = plot::RoundTicksAround(r.low, r.high, outcome.best[k].value);
    const plot::RoundTicks yTicks = plot::RoundTicksAround(yRange.Min, yRange.Max, outcome.value);

    plot::PlotInfoRec& p = c.curve;
    p.XYDataSize = (n + 1) * static_cast<int>(sizeof(double));
    p.XYData[plot::kX] = c.x;
    p.XYData[plot::kY] = c.y;
    p.PlotType = plot::PlotTypeInd::Lines;
    p.DoYScale = true;
    p.GridLines = {true, true};
    p.MinV = {static_cast<double>(xTicks.Min), static_cast<double>(yTicks.Min)};
    p.MaxV = {static_cast<double>(xTicks.Max), static_cast<double>(yTicks.Max)};
    p.FirstRun = 1;
    p.LastRun = n;
    p.MajorTicks = {static_cast<std::int16_t>(xTicks.Intervals),
                    static_cast<std::int16_t>(yTicks.Intervals)};
    // Axis titles are stored in Windows-1252 and hold at most 80 characters.
    std::string xName = trimRight(row.Label);
    if (!row.Unit.empty()) xName += " [" + row.Unit + "]";
    xName = model::utf8ToWindows1252(xName);
    if (xName.size() > plot::kAxisNameCapacity) xName.resize(plot::kAxisNameCapacity);
    p.AxisName = {xName, std::string(info.yLabel)};
    p.PlotNo = 1;
    p.Form = {
        model::DecForm{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(xTicks.Digits)},
        model::DecForm{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(yTicks.Digits)}};
    p.LineNo = 1;
    p.SymbolNo = 0;

    // The best point: one point on the same axes, a filled symbol and no line.
    plot::PlotInfoRec& b = c.best;
    b = p;
    b.XYDataSize = 2 * static_cast<int>(sizeof(double));
    b.XYData[plot::kX] = {outcome.best[k].value};
    b.XYData[plot::kY] = {outcome.value};
    b.FirstRun = 1;
    b.LastRun = 1;
    b.DoYScale = false;
    b.PlotNo = 2;
    b.LineNo = 0;
    b.SymbolNo = kBestSymbol;
    b.ColorNo = kBestColor;
    std::string bestName =
        "Best: " +
        withUnit(fixedText(outcome.best[k].value, row.FWidth + 2), outcome.best[k].unit) + ", " +
        withUnit(fixedText(outcome.value, info.digits + 2), info.unit);
    bestName = model::utf8ToWindows1252(bestName);
    if (bestName.size() > plot::kAxisNameCapacity) bestName.resize(plot::kAxisNameCapacity);
    b.AxisName = {xName, bestName};
    curves.push_back(std::move(c));
  }
  return curves;
}

void ApplyOptimum(ProgramState& state, const input::InputWindow& window,
                  const OptimizeOutcome& outcome) {
  for (const OptimizedRow& r : outcome.best) state.Params.set(1, window.T, r.row, r.value);
  state.Modified = true;
  state.ResultsValid = false;
}

}  // namespace pvo::study
