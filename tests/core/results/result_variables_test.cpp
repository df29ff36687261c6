// The result-variable tables: every field of the result records has its row, the headings and
// units each reader takes from them, and the grid texts built from them.

#include "core/results/result_variables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/results/results_text.h"

namespace pvo::results {
namespace {

using model::EconResultsRec;
using model::PerfResultRec;
using model::ProgramState;
using model::UnitSystemType;

// A table that misses a field of the record leaves it out of the grid and the JSON output; the
// record holds nothing but doubles, so its size counts its fields.
TEST(ResultVariables, EveryPerformanceFieldHasOneColumn) {
  std::set<std::string> names;
  PerfResultRec rec;
  std::set<const double*> seen;
  for (const PerfVariable& v : kPerfVariables) {
    names.insert(std::string(v.name));
    seen.insert(&(rec.*v.value));
  }
  EXPECT_EQ(sizeof(PerfResultRec), kPerfVariables.size() * sizeof(double));
  EXPECT_EQ(names.size(), kPerfVariables.size());
  ASSERT_EQ(seen.size(), kPerfVariables.size());
  // In record order: column c shows the record's field c - 1.
  const auto* base = reinterpret_cast<const char*>(&rec);
  for (std::size_t i = 0; i < kPerfVariables.size(); ++i) {
    const auto* field = reinterpret_cast<const char*>(&(rec.*kPerfVariables[i].value));
    EXPECT_EQ(static_cast<std::size_t>(field - base), i * sizeof(double)) << kPerfVariables[i].name;
  }
}

TEST(ResultVariables, EconomicSummaryShowsEveryFieldOnceAndTheResaleValueAgain) {
  EconResultsRec rec;
  std::set<const double*> once;
  std::set<std::string> names;
  int repeats = 0;
  for (const EconSummaryRow& row : kEconSummary) {
    SCOPED_TRACE(std::string(row.caption));
    if (row.value == nullptr) {
      EXPECT_TRUE(row.name.empty());
      EXPECT_FALSE(row.repeat);
      continue;
    }
    const double* field = &(rec.*row.value);
    if (row.repeat) {
      ++repeats;
      // A repeated row shows a field an earlier row shows, under the same name.
      EXPECT_EQ(once.count(field), 1u);
      EXPECT_EQ(names.count(std::string(row.name)), 1u);
      continue;
    }
    EXPECT_TRUE(once.insert(field).second);
    EXPECT_TRUE(names.insert(std::string(row.name)).second);
  }
  EXPECT_EQ(once.size() * sizeof(double), sizeof(EconResultsRec));
  EXPECT_EQ(names.size(), once.size());
  EXPECT_EQ(repeats, 1);
}

// The monthly plot lists the quantities by heading (the text before "|") and unit text; both
// follow the system kind of the last calculation, and the results are kWh and percent in both
// unit systems.
TEST(ResultVariables, HeadingsAndUnitsPerSystemKindAndUnitSystem) {
  struct Case {
    int calcSystemType;
    UnitSystemType units;
    std::vector<std::string> headings;
  };
  const std::vector<std::string> utility = {"Solar|[kW-hrs]", "Efficiency|[%]", "Load|[kW-hrs]",
                                            "f|[%]",          "Sell|[kW-hrs]",  "Buy|[kW-hrs]"};
  const std::vector<std::string> others = {"Solar|[kW-hrs]", "Efficiency|[%]",  "Load|[kW-hrs]",
                                           "f|[%]",          "Excess|[kW-hrs]", "Buy|[kW-hrs]"};
  const Case cases[] = {
      {1, UnitSystemType::SI, utility}, {1, UnitSystemType::Eng, utility},
      {2, UnitSystemType::SI, others},  {2, UnitSystemType::Eng, others},
      {3, UnitSystemType::Eng, others},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.calcSystemType << " " << (c.units == UnitSystemType::SI ? "SI" : "English"));
    ProgramState s;
    s.CalcSystemType = static_cast<std::int16_t>(c.calcSystemType);
    s.Units = c.units;
    for (std::size_t i = 0; i < kPerfVariables.size(); ++i) {
      const PerfVariable& v = kPerfVariables[i];
      const auto [heading, unit] = SplitHeading(c.headings[i]);
      EXPECT_EQ(v.Heading(c.calcSystemType), heading);
      EXPECT_EQ(v.Unit(c.units), unit);
      EXPECT_EQ(PerfCell(s, 0, 0, static_cast<int>(i) + 1), c.headings[i]);
    }
  }
}

TEST(ResultVariables, ValuesAndFormatsOfTheNamedQuantities) {
  // Ties exact in binary (1.25, 12.375, 3.75, 45.25) round away from zero.
  PerfResultRec rec{1.25, 12.375, 3.75, 45.25, 5.125, 6.96};
  struct Case {
    PerfField field;
    double value;
    const char* text;  // as the grid shows it: 1 decimal, the efficiency 2
  };
  const Case cases[] = {
      {PerfField::Solar, 1.25, "1.3"}, {PerfField::Efficiency, 12.375, "12.38"},
      {PerfField::Load, 3.75, "3.8"},  {PerfField::f, 45.25, "45.3"},
      {PerfField::Sell, 5.125, "5.1"}, {PerfField::Buy, 6.96, "7.0"},
  };
  for (const Case& c : cases) {
    const PerfVariable& v = PerfVariableOf(c.field);
    SCOPED_TRACE(std::string(v.name));
    EXPECT_EQ(v.Value(rec), c.value);
    EXPECT_EQ(model::FormatNum(v.form, v.Value(rec)), c.text);
  }
}

}  // namespace
}  // namespace pvo::results
