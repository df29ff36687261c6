// Life Cycle Savings of the parametric study when economics is off: the economics slot is then
// not converted with the system slot (its window does not exist), yet the study runs the
// economics from it. Pins the fault where the cost per unit area was read in $/m² against an
// area in ft² (or the reverse).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/study/parametric_study.h"
#include "support/temp_dir.h"

namespace {

using pvo::model::ProgramState;
using pvo::model::UnitSystemType;
using pvo::study::StudyResult;

constexpr int kSlopeRow = 10;  // "Array slope" of the utility system with a flat-plate array

/// The file opened as the program opens it.
ProgramState opened(const std::string& path, bool economicsOn) {
  ProgramState s;
  pvo::params::ReadParamFile(s, path);
  s.ArrayType = 1;
  s.WType[2] = economicsOn ? 1 : 0;
  pvo::input::SetupInputSlots(s);
  return s;
}

pvo::study::StudyCurve savings(ProgramState& s) {
  const auto window = pvo::input::BuildInputWindow(s, 1);
  EXPECT_EQ(window.row(kSlopeRow).Label.rfind("Array slope", 0), 0u);
  return pvo::study::RunStudy(s, window, {kSlopeRow, 10, 55, StudyResult::LifeCycleSavings});
}

TEST(StudyEconomicsUnits, SavingsWithEconomicsOffEqualTheSavingsWithEconomicsOn) {
  pvo::testing::TempDir tmp{"pvo-econunits"};
  ProgramState si = pvo::testing::makeState(1, 1);
  si.WType[2] = 0;
  const pvo::study::StudyCurve reference = savings(si);
  ASSERT_NE(reference.y[0], 0);

  struct Case {
    UnitSystemType economicsIn;  // the unit system the economics slot was left in
    UnitSystemType units;        // the file's (and the system slot's) unit system
  };
  for (const Case c : {Case{UnitSystemType::SI, UnitSystemType::Eng},
                       Case{UnitSystemType::Eng, UnitSystemType::SI},
                       Case{UnitSystemType::Eng, UnitSystemType::Eng}}) {
    SCOPED_TRACE(static_cast<int>(c.economicsIn) * 10 + static_cast<int>(c.units));
    // Both slots in `economicsIn`; then economics off and the unit system switched: only the
    // system slot follows.
    ProgramState s = pvo::testing::makeState(1, 1);
    pvo::input::SwitchUnits(s, c.economicsIn);
    s.WType[2] = 0;
    pvo::input::SwitchUnits(s, c.units);
    ASSERT_EQ(s.Params.get(2, 1, 0), static_cast<double>(c.economicsIn));
    const std::string path = (tmp.path() / "site.PVO").string();
    pvo::params::WriteParamFile(s, path);

    ProgramState off = opened(path, false);
    const auto slotBefore = off.Params;
    const pvo::study::StudyCurve offCurve = savings(off);
    // The store (and so the file written from it) keeps the economics slot as it was.
    EXPECT_EQ(off.Params, slotBefore);

    ProgramState on = opened(path, true);
    ASSERT_EQ(on.Params.get(2, 1, 0), static_cast<double>(c.units));
    const pvo::study::StudyCurve onCurve = savings(on);

    for (std::size_t i = 0; i < offCurve.y.size(); ++i) {
      EXPECT_EQ(offCurve.y[i], onCurve.y[i]) << "point " << i;
      // Dollars are dollars in either unit system. The investment differs only by the
      // rounding of the converted area and cost per area; the savings also by the performance
      // calculation on converted inputs (about 0.2 % more solar energy in English units).
      EXPECT_NEAR(offCurve.y[i], reference.y[i], 5e-3 * std::abs(reference.y[i])) << "point " << i;
    }
    EXPECT_NEAR(off.EconResults.Investment, si.EconResults.Investment,
                1e-4 * si.EconResults.Investment);
  }
}

}  // namespace
