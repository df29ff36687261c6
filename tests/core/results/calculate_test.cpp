// The one Calculate sequence shared by the program, the command-line tool and the study: what
// it runs, when the economics runs, and what stays valid when an input is refused.

#include "core/results/calculate.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/calc/calc_fixture.h"
#include "core/calc/performance.h"
#include "core/econ/economics.h"

namespace pvo::results {
namespace {

using testing::makeState;

bool sameBytes(const auto& a, const auto& b) {
  static_assert(sizeof(a) == sizeof(b));
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The sequence by hand: the performance calculation, then the economics.
model::ProgramState byHand(model::ProgramState s, bool economics) {
  s.CalcSystemType = s.WType[1];
  calc::CalcPerformance(s);
  if (economics) econ::CalcEconomics(s);
  return s;
}

TEST(Calculate, RunsThePerformanceThenTheEconomicsWhenItIsOn) {
  struct Case {
    int systemKind;
    int economics;  // WType[2]
    EconomicsRun run;
    bool economicsRuns;
  };
  const Case cases[] = {
      {1, 1, EconomicsRun::WhenOn, true}, {1, 0, EconomicsRun::WhenOn, false},
      {2, 1, EconomicsRun::WhenOn, true}, {3, 0, EconomicsRun::WhenOn, false},
      {1, 0, EconomicsRun::Always, true}, {3, 1, EconomicsRun::Always, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.systemKind << ", WType[2] " << c.economics
                                      << ", always " << (c.run == EconomicsRun::Always));
    model::ProgramState s = makeState(c.systemKind);
    s.WType[2] = static_cast<std::int16_t>(c.economics);
    s.CalcSystemType = 0;  // left over from another kind
    const model::ProgramState expected = byHand(s, c.economicsRuns);

    const CalculateOutcome outcome = Calculate(s, c.run);
    EXPECT_EQ(outcome.economics, c.economicsRuns);
    EXPECT_TRUE(outcome.economicsRefusal.empty());
    EXPECT_TRUE(s.ResultsValid);
    EXPECT_EQ(s.CalcSystemType, c.systemKind);
    EXPECT_EQ(EconomicsOn(s), c.economics != 0);
    EXPECT_TRUE(sameBytes(s.PerfResults, expected.PerfResults));
    EXPECT_TRUE(sameBytes(s.SoldTable, expected.SoldTable));
    EXPECT_TRUE(sameBytes(s.EconResults, expected.EconResults));
    EXPECT_TRUE(sameBytes(s.CashFlow, expected.CashFlow));
  }
}

TEST(Calculate, RefusedEconomicsKeepsThePerformanceResultsAndReportsTheRefusal) {
  // A period of 40 years is beyond the cash-flow table.
  for (const EconomicsRun run : {EconomicsRun::WhenOn, EconomicsRun::Always}) {
    model::ProgramState s = makeState(1);
    s.Params.set(2, 1, 3, 40);
    const model::ProgramState expected = byHand(s, false);
    const CalculateOutcome outcome = Calculate(s, run);
    EXPECT_FALSE(outcome.economics);
    EXPECT_NE(outcome.economicsRefusal.find("40"), std::string::npos) << outcome.economicsRefusal;
    EXPECT_TRUE(s.ResultsValid);
    EXPECT_TRUE(sameBytes(s.PerfResults, expected.PerfResults));
  }
}

TEST(Calculate, RefusedEconomicsDoesNotMatterWhileEconomicsIsOff) {
  model::ProgramState s = makeState(1);
  s.WType[2] = 0;
  s.Params.set(2, 1, 7, -100);  // a discount rate the present worth cannot use
  const CalculateOutcome outcome = Calculate(s);
  EXPECT_FALSE(outcome.economics);
  EXPECT_TRUE(outcome.economicsRefusal.empty());
  EXPECT_TRUE(s.ResultsValid);
  // The study runs the economics anyway and gets the refusal to decide on.
  EXPECT_FALSE(Calculate(s, EconomicsRun::Always).economicsRefusal.empty());
}

TEST(Calculate, RefusedPerformanceInputLeavesNoValidResults) {
  // Fault pinned: a refused calculation used to leave ResultsValid as the previous
  // calculation had set it.
  model::ProgramState s = makeState(1);
  Calculate(s);
  ASSERT_TRUE(s.ResultsValid);
  s.Params.set(1, 1, 2, -995);  // NOCT refers to monthly slot 5, which holds nothing
  testing::expectInputError([&] { Calculate(s); }, "monthly");
  EXPECT_FALSE(s.ResultsValid);
}

}  // namespace
}  // namespace pvo::results
