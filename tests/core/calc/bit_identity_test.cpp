// CalcPerformance against the plain reference of literal_method.h to the bit: every table the
// calculation fills holds the reference's very numbers (the same bit patterns), over the same
// 6000 random inputs of every system kind and array kind as the relative comparison. Whatever
// the calculation computes ahead of time or keeps between hours and months must not move a
// single bit of a result.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/calc/literal_method.h"
#include "core/calc/performance.h"
#include "core/calc/random_cases.h"
#include "core/calc/result_tables.h"

namespace pvo::calc {
namespace {

using model::ProgramState;
using testing::LiteralResults;

/// Counts the values whose bits differ and remembers the first one.
class BitComparison {
 public:
  void value(const std::string& where, double production, double literal) {
    if (std::bit_cast<std::uint64_t>(production) == std::bit_cast<std::uint64_t>(literal)) return;
    if (differing_++ == 0) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s: production %.17g, reference %.17g", where.c_str(),
                    production, literal);
      first_ = buf;
    }
  }
  void all(const LiteralResults& a, const LiteralResults& b) {
    testing::forEachResult(
        a, b, [this](const std::string& where, double x, double y) { value(where, x, y); });
  }
  int differing() const { return differing_; }
  const std::string& first() const { return first_; }

 private:
  int differing_ = 0;
  std::string first_;
};

TEST(BitIdentity, RandomValidInputsOfEveryKindGiveTheReferencesBits) {
  constexpr int kCases = 6000;
  int compared = 0;
  int failed[5] = {};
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
    const LiteralResults literal = testing::literalCalcPerformance(s);
    CalcPerformance(s);
    BitComparison cmp;
    cmp.all(testing::resultsOf(s), literal);
    ++compared;
    if (cmp.differing() > 0 && failed[array]++ < 3) {
      ADD_FAILURE() << b.summary << ": " << cmp.differing()
                    << " values differ in their bits, first " << cmp.first();
    }
  }
  EXPECT_GT(compared, kCases * 9 / 10);
}

/// Every table of two states, bit for bit.
::testing::AssertionResult sameTables(const ProgramState& a, const ProgramState& b) {
  BitComparison cmp;
  cmp.all(testing::resultsOf(a), testing::resultsOf(b));
  if (cmp.differing() == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << cmp.differing() << " values differ, first " << cmp.first();
}

TEST(BitIdentity, KeptRadiationStepsGiveTheResultsOfACalculationFromScratch) {
  // One design edited step by step, calculated after each edit with the radiation steps kept
  // from the calculation before and from scratch: rows that do not enter the radiation reuse
  // them, rows that do (slope, azimuth, latitude, weather, units, array kind, monthly values of
  // the slope) must have them computed again. Any stale step shows as a difference here.
  struct Edit {
    const char* name;
    void (*apply)(ProgramState&);
  };
  // Flat plate, utility interface (items: area 9, slope 10, azimuth 11).
  const Edit edits[] = {
      {"as built", [](ProgramState&) {}},
      {"array area", [](ProgramState& s) { s.Params.set(1, 1, 9, 35); }},
      {"reference efficiency", [](ProgramState& s) { s.Params.set(1, 1, 3, 0.15); }},
      {"load", [](ProgramState& s) { s.Load[7][13] = 2500; }},
      {"load spread", [](ProgramState& s) { s.Params.set(1, 1, 8, 35); }},
      {"array slope", [](ProgramState& s) { s.Params.set(1, 1, 10, 25); }},
      {"array azimuth", [](ProgramState& s) { s.Params.set(1, 1, 11, -30); }},
      {"slope of -0", [](ProgramState& s) { s.Params.set(1, 1, 10, -0.0); }},
      {"slope of 0", [](ProgramState& s) { s.Params.set(1, 1, 10, 0.0); }},
      {"radiation of June",
       [](ProgramState& s) { s.CurrentDataRec.H9[6] = model::Real48::fromDouble(19000); }},
      {"reflectance of January",
       [](ProgramState& s) { s.CurrentDataRec.rho[1] = model::Real48::fromDouble(0.7); }},
      {"temperature of March",
       [](ProgramState& s) { s.CurrentDataRec.T9[3] = model::Real48::fromDouble(9); }},
      {"latitude", [](ProgramState& s) { testing::moveSite(s.CurrentDataRec, 33.5); }},
      {"monthly slopes",
       [](ProgramState& s) {
         testing::setMonthly(s, 1, 1, 1, 10, {60, 55, 45, 35, 25, 20, 20, 25, 35, 45, 55, 60});
       }},
      {"monthly area",
       [](ProgramState& s) {
         testing::setMonthly(s, 2, 1, 1, 9, {20, 20, 20, 20, 30, 30, 30, 30, 20, 20, 20, 20});
       }},
      {"one-axis tracking", [](ProgramState& s) { s.ArrayType = 3; }},
      {"axis azimuth", [](ProgramState& s) { s.Params.set(1, 1, 11, 15); }},
      {"CPC", [](ProgramState& s) { s.ArrayType = 2; }},
      {"two-axis tracking", [](ProgramState& s) { s.ArrayType = 4; }},
      {"battery storage",
       [](ProgramState& s) {
         s.CalcSystemType = 2;
         s.WType[1] = 2;
       }},
      {"southern site", [](ProgramState& s) { testing::moveSite(s.CurrentDataRec, -20); }},
  };
  ProgramState kept = testing::makeState(1, 1);
  RadiationSteps steps;
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    e.apply(kept);
    ProgramState fresh = kept;
    CalcPerformance(kept, steps);
    CalcPerformance(fresh);
    EXPECT_TRUE(sameTables(kept, fresh));
    // The reference agrees with both.
    const LiteralResults literal = testing::literalCalcPerformance(fresh);
    BitComparison cmp;
    cmp.all(testing::resultsOf(fresh), literal);
    EXPECT_EQ(cmp.differing(), 0) << cmp.first();
  }
}

}  // namespace
}  // namespace pvo::calc
