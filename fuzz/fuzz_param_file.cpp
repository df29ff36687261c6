// Parameter files (.PVO) as start-up, Open and the recent-file items read them. A refused file
// must leave the state exactly as it was (plots included); an accepted one must save and read
// back to the same bytes, and a plot block that could not be read must leave no plots.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/errors.h"
#include "core/model/plot_records.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "fuzz_support.h"

namespace {

/// A state that differs from a fresh one wherever a reader could leave a trace.
pvo::model::ProgramState startingState() {
  pvo::model::ProgramState state;
  state.Units = pvo::model::UnitSystemType::Eng;
  state.WType = {0, 2, 1};
  state.ArrayType = 3;
  state.Load[4][9] = 750.0;
  state.CurrentCityNo = 5;
  state.WDFile = "START.WEA";
  state.CurrentDataRec.setName("Start City");
  state.LocationName = "Start City";
  pvo::model::MonthArray slot{};
  slot[0] = pvo::model::Real48::fromDouble(1105.0);
  state.MonthData[4] = slot;
  pvo::plot::TPlotWInfo plot;
  plot.Title = "Start plot";
  pvo::plot::PlotInfoRec curve;
  curve.XYData = {std::vector<double>{1.0, 2.0}, std::vector<double>{3.0, 4.0}};
  curve.MinV = {1.0, 3.0};
  curve.MaxV = {2.0, 4.0};
  plot.Curves.push_back(curve);
  state.PlotList.push_back(plot);
  state.ResultsValid = true;
  state.Modified = true;
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile("FUZZ.PVO", data, size);
  pvo::model::ProgramState state = startingState();
  const std::vector<std::uint8_t> before = pvo::params::encodeParamFile(state);
  pvo::params::ReadReport report;
  try {
    report = pvo::params::ReadParamFile(state, path.string());
  } catch (const pvo::FileError&) {
    PVO_FUZZ_CHECK(pvo::params::encodeParamFile(state) == before);
    PVO_FUZZ_CHECK(state.LocationName == "Start City");
    PVO_FUZZ_CHECK(state.ResultsValid && state.Modified && state.ArrayType == 3);
    return 0;
  }
  PVO_FUZZ_CHECK(!state.ResultsValid);
  PVO_FUZZ_CHECK(state.Modified && state.ArrayType == 3);
  PVO_FUZZ_CHECK(state.LocationName.size() <= 32);
  PVO_FUZZ_CHECK(state.WDFile.size() <= 15);
  PVO_FUZZ_CHECK(report.plotsLeftOut.empty() || state.PlotList.empty());

  // What was accepted saves, and the saved file reads back to the same bytes.
  const auto copy = (pvo::fuzz::ScratchDir::path() / "COPY.PVO").string();
  pvo::params::WriteParamFile(state, copy);
  PVO_FUZZ_CHECK(!state.Modified);
  const std::vector<std::uint8_t> saved = pvo::params::encodeParamFile(state);
  pvo::model::ProgramState again;
  PVO_FUZZ_CHECK(pvo::params::ReadParamFile(again, copy).plotsLeftOut.empty());
  // Compared as bytes: data columns may hold NaN, which never compares equal as a double.
  PVO_FUZZ_CHECK(pvo::params::encodeParamFile(again) == saved);
  PVO_FUZZ_CHECK(again.PlotList.size() == state.PlotList.size());
  PVO_FUZZ_CHECK(again.LocationName == state.LocationName);
  return 0;
}
