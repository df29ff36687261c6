// CalcPerformance against the plain step-by-step reference of literal_method.h: whatever the
// production calculation computes ahead of time (hour angles and the temperature shape once
// per calculation, the month's surface and the east-west crossing of the sun once per month),
// it must give the reference's numbers to 1e-12 relative. In practice that means the same
// numbers to the last bit: a purchase (1 - f_h) L near 0 or a storage month near f = 1
// magnifies any last-bit difference in an hour's fraction far beyond 1e-12.
#include "core/calc/literal_method.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/calc/performance.h"
#include "core/calc/random_cases.h"
#include "core/calc/result_tables.h"

namespace pvo::calc {
namespace {

using model::ProgramState;
using testing::literalCalcPerformance;
using testing::LiteralResults;

constexpr double kTolerance = 1e-12;  // relative

/// Compares every table the calculation fills; remembers the largest relative difference.
class TableComparison {
 public:
  void value(const std::string& where, double production, double literal) {
    const double scale = std::max(std::abs(production), std::abs(literal));
    const double diff = std::abs(production - literal);
    double rel = 0;
    if (std::isnan(production) != std::isnan(literal)) {
      rel = INFINITY;
    } else if (diff > 0) {
      rel = diff / scale;
    }
    if (rel > worst_) {
      worst_ = rel;
      worstWhere_ = where;
    }
    if (rel > kTolerance && failures_++ < 5) {
      std::ostringstream os;
      os.precision(17);
      os << "\n  " << where << ": production " << production << ", reference " << literal
         << " (relative " << rel << ")";
      report_ += os.str();
    }
  }

  void all(const ProgramState& s, const LiteralResults& l) {
    testing::forEachResult(testing::resultsOf(s), l,
                           [this](const std::string& where, double production, double literal) {
                             value(where, production, literal);
                           });
  }

  double worst() const { return worst_; }
  const std::string& worstWhere() const { return worstWhere_; }
  ::testing::AssertionResult result() const {
    if (failures_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << failures_ << " values differ by more than " << kTolerance << " relative:" << report_;
  }

 private:
  double worst_ = 0;
  std::string worstWhere_;
  int failures_ = 0;
  std::string report_;
};

/// Runs both calculations on `s` and compares them.
::testing::AssertionResult matchesReference(ProgramState s, TableComparison& cmp) {
  const LiteralResults literal = literalCalcPerformance(s);
  CalcPerformance(s);
  cmp.all(s, literal);
  return cmp.result();
}

TEST(LiteralMethod, RandomValidInputsOfEveryKind) {
  // 6000 cases, 500 of each system kind and array kind; half of the one-axis trackers have a
  // horizontal axis (calculated with a slope of 0.1°), where the rotation is most sensitive.
  constexpr int kCases = 6000;
  double worst[5] = {};
  std::string worstWhere[5];
  int failed[5] = {};
  int compared = 0;
  for (int i = 0; i < kCases; ++i) {
    const int kind = 1 + i % 3;
    const int array = 1 + (i / 3) % 4;
    random_cases::Built b =
        random_cases::buildCase(0x11e7a1u + static_cast<std::uint64_t>(i), kind, array);
    if (b.refusable) continue;
    ProgramState& s = b.state;
    const int axisSlopeItem = (kind == 2 ? 10 : 8) + 2;
    if (array == 3 && i % 2 == 0 && s.Params.get(1, kind, axisSlopeItem) > -990) {
      s.Params.set(1, kind, axisSlopeItem, 0);
      b.summary += ", horizontal axis";
    }
    TableComparison cmp;
    const ::testing::AssertionResult match = matchesReference(s, cmp);
    if (!match && failed[array]++ < 3) ADD_FAILURE() << b.summary << ": " << match.message();
    ++compared;
    if (cmp.worst() > worst[array]) {
      worst[array] = cmp.worst();
      worstWhere[array] = b.summary + ", " + cmp.worstWhere();
    }
  }
  EXPECT_GT(compared, kCases * 9 / 10);
  for (int a = 1; a <= 4; ++a) {
    std::printf("array kind %d: %d cases differ; largest relative difference %.3g (%s)\n", a,
                failed[a], worst[a], worstWhere[a].c_str());
  }
}

TEST(LiteralMethod, OneAxisTrackersTurnByTheCalculationsPi) {
  // Regression: moving the surface azimuth to the other side of the axis and a negative slope
  // into range added exactly pi (cosine and sine turned over) where the calculation adds
  // 3.1415927; the one-axis results differed by 1e-7 to 1e-5 relative, most with a horizontal
  // axis.
  struct Case {
    const char* name;
    double latitudeDeg;
    double axisSlopeDeg;
    double axisAzimuthDeg;
    int systemKind;
  };
  const Case cases[] = {
      {"horizontal north-south axis", 35, 0, 0, 1},
      {"horizontal east-west axis", 35, 0, 90, 1},
      {"horizontal axis, southern site, battery", -30, 0, 0, 2},
      {"polar axis", 40, 40, 0, 3},
      {"steep axis facing south-west", 50, 70, 45, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pvo::testing::SystemValues v;
    v.arrayItems = {c.axisSlopeDeg, c.axisAzimuthDeg, 1, 1, 30};
    ProgramState s = pvo::testing::makeState(c.systemKind, 3, v);
    s.CurrentDataRec = pvo::testing::testSite(c.latitudeDeg);
    TableComparison cmp;
    EXPECT_TRUE(matchesReference(s, cmp));
  }
}

}  // namespace
}  // namespace pvo::calc
