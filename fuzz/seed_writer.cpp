// Writes a few valid files of each kind with the program's own writers, one folder per fuzz
// target: the seed corpora the fuzzers start from (tools/make_fuzz_seeds.py runs this and adds
// the EPW seeds, a format the program reads but never writes).
//
//   fuzz_seed_writer <corpus folder>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input/load_file.h"
#include "core/model/datarec.h"
#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/params/recent_files.h"
#include "core/weather/weather_file.h"
#if __has_include("core/params/param_file.h")
#include "core/params/param_file.h"
#define PVORVANO_HAVE_PARAM_FILE 1
#endif

namespace {

namespace fs = std::filesystem;
using pvo::model::DataRec;
using pvo::model::MonthArray;
using pvo::model::Real48;

MonthArray monthly(double mean, double swing, double phase) {
  MonthArray a{};
  for (int m = 1; m <= 12; ++m)
    a[static_cast<std::size_t>(m)] =
        Real48::fromDouble(mean + swing * std::cos((m - phase) * 0.5236));
  return a;
}

/// A plausible location in English units, as weather files hold them.
DataRec location(const char* name, double latitudeDeg, double meanTempF, double radiation) {
  DataRec rec;
  rec.setName(name);
  rec.Latitude = Real48::fromDouble(latitudeDeg);
  rec.DesignH = Real48::fromDouble(10.0);
  rec.DesignC = Real48::fromDouble(92.0);
  rec.DesignW = Real48::fromDouble(0.012);
  rec.BaseTemp = Real48::fromDouble(65.0);
  rec.H9 = monthly(radiation, radiation * 0.45, 6.5);
  rec.T9 = monthly(meanTempF, 20.0, 7.0);
  rec.W9 = monthly(0.008, 0.004, 7.0);
  rec.T8 = monthly(meanTempF - 10.0, 15.0, 7.0);
  rec.rho = monthly(0.25, 0.05, 1.0);
  return rec;
}

pvo::model::TLoad profile(double base, double peak) {
  pvo::model::TLoad load{};
  for (std::size_t m = 0; m <= 12; ++m)
    for (std::size_t h = 1; h <= 24; ++h)
      load[m][h] = base + ((h >= 7 && h <= 22) ? peak * (1.0 + 0.1 * static_cast<double>(m)) : 0);
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
    return 1;
  }
  const fs::path root = argv[1];
  try {
    const auto folder = [&](const char* target) {
      const fs::path dir = root / target;
      fs::create_directories(dir);
      return dir;
    };

    const fs::path weather = folder("weather_file");
    pvo::weather::createWeatherFile(weather / "one.WEA",
                                    {location("Albuquerque NM", 35.05, 56.8, 1650.0)});
    pvo::weather::createWeatherFile(
        weather / "three.WEA",
        {location("Fairbanks AK", 64.8, 27.0, 900.0), location("Honolulu HI", 21.3, 77.0, 1800.0),
         location("Sydney NSW AUS", -33.9, 64.0, 1550.0)});
    pvo::weather::createWeatherFile(weather / "empty.WEA", {});

    const fs::path load = folder("load_file");
    pvo::input::writeLoadFile(load / "office.ELD", profile(200.0, 1500.0));
    pvo::input::writeLoadFile(load / "zero.ELD", pvo::model::TLoad{});
    pvo::model::TLoad mixed = profile(-50.0, 1.0e6);
    mixed[3][5] = 1.0e-300;
    mixed[11][24] = -2.5;
    pvo::input::writeLoadFile(load / "mixed.TXT", mixed);

    const fs::path recent = folder("recent_files");
    pvo::params::FileNameList list;
    pvo::params::writeFileNameList((recent / "empty.FNL").string(), list);
    for (const char* name : {"/home/user/pv/Defaults.PVO", "/home/user/pv/Roof south.PVO",
                             "/mnt/share/Clinic 12 kW.PVO"})
      pvo::params::recordFileName(list, name);
    pvo::params::writeFileNameList((recent / "three.FNL").string(), list);
    for (int i = 1; i <= 9; ++i)
      pvo::params::recordFileName(list, "/data/projects/site" + std::to_string(i) + ".PVO");
    pvo::params::writeFileNameList((recent / "nine.FNL").string(), list);

#ifdef PVORVANO_HAVE_PARAM_FILE
    const fs::path params = folder("param_file");
    pvo::model::ProgramState state;
    state.Units = pvo::model::UnitSystemType::Eng;
    state.WType = {0, 1, 1};
    state.Load = profile(150.0, 800.0);
    state.CurrentCityNo = 2;
    state.WDFile = "US.WEA";
    state.CurrentDataRec = location("Honolulu HI", 21.3, 77.0, 1800.0);
    state.LocationName = "Honolulu HI";
    pvo::params::WriteParamFile(state, (params / "plain.PVO").string());
    MonthArray slot = monthly(30.0, 5.0, 6.0);
    slot[0] = Real48::fromDouble(1102.0);  // owner: window 1, kind 1, item 2
    state.MonthData[3] = slot;
    MonthArray freed = monthly(1.0, 0.5, 3.0);
    freed[0] = Real48::fromDouble(-1.0);
    state.MonthData[7] = freed;
    state.WType = {0, 2, 0};
    state.Units = pvo::model::UnitSystemType::SI;
    pvo::params::WriteParamFile(state, (params / "monthly.PVO").string());
    // A monthly plot with two curves (the second on a logarithmic Y axis) and two texts.
    pvo::plot::TPlotWInfo plot;
    plot.Title = "Plot 1";
    plot.PlotType = 1;
    plot.H0 = 100, plot.HMax = 600, plot.VMax = 50, plot.V0 = 400;
    for (int c = 1; c <= 2; ++c) {
      pvo::plot::PlotInfoRec curve;
      for (int m = 1; m <= 12; ++m) {
        curve.XYData[0].push_back(m);
        curve.XYData[1].push_back(100.0 * c + 10.0 * m);
      }
      curve.XYDataSize = 96;
      curve.LogLinear = {false, c == 2};
      curve.MinV = {1.0, 100.0};
      curve.MaxV = {12.0, 1000.0};
      curve.MajorTicks = {11, 9};
      curve.AxisName = {"Month", c == 1 ? "Load" : "Solar"};
      curve.PlotNo = static_cast<std::int16_t>(c);
      curve.LineNo = 1;
      plot.Curves.push_back(curve);
    }
    for (const char* title : {"Month", "kWh"}) {
      pvo::plot::PlotTextRec text;
      text.theText = title;
      text.theRect = {350, 437, 999, 999};
      text.SizeNo = 16;
      text.FontNo = 1;
      plot.PlotText.push_back(text);
    }
    state.PlotList.push_back(plot);
    pvo::params::WriteParamFile(state, (params / "plots.PVO").string());
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seed_writer: %s\n", e.what());
    return 2;
  }
  return 0;
}
