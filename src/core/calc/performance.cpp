#include "core/calc/performance.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/model/errors.h"

namespace pvo::calc {
namespace {

using model::PerfResultRec;
using model::UnitSystemType;

bool finite(const PerfResultRec& r) {
  return std::isfinite(r.Solar) && std::isfinite(r.Efficiency) && std::isfinite(r.Load) &&
         std::isfinite(r.f) && std::isfinite(r.Sell) && std::isfinite(r.Buy);
}

/// Backstop: a result that is not a finite number never reaches the results tables. The
/// checks before the calculation refuse every input known to lead there.
void requireFinite(const std::array<MonthResult, 13>& months, const PerfResultRec& year) {
  for (int m = 1; m <= 12; ++m) {
    const MonthResult& r = months[static_cast<std::size_t>(m)];
    for (int h = 0; h <= 24; ++h) {
      const auto i = static_cast<std::size_t>(h);
      if (!finite(r.rows[i]) || !std::isfinite(r.soldKWh[i]) || !std::isfinite(r.boughtKWh[i])) {
        throw InputError("The performance calculation has no finite result for month " +
                         std::to_string(m) + (h > 0 ? ", hour " + std::to_string(h) : "") +
                         "; check the system parameters, the load and the weather data.");
      }
    }
  }
  if (!finite(year)) {
    throw InputError(
        "The performance calculation has no finite result for the year; check the system "
        "parameters, the load and the weather data.");
  }
}

}  // namespace

MonthParams monthParams(const ParamVector& p, SystemKind system, ArrayKind array,
                        UnitSystemType units, int month) {
  const bool english = units == UnitSystemType::Eng;
  const int n = systemRowCount(system);
  MonthParams mp;
  mp.month = month;
  mp.daysFactor = kDaysInMonth[static_cast<std::size_t>(month)] / 1000.0;
  mp.array = arrayGeometry(p, n, array);
  const double C = mp.array.concentrationRatio;

  mp.refEfficiency = p[3];
  mp.refTemperatureC = english ? (p[4] - 32) / 1.8 : p[4];
  mp.tempCoeffPerC = english ? p[5] * 0.001 * 1.8 : p[5] * 0.001;
  // NOCT ratio: irradiance per degree of cell temperature rise at NOCT conditions
  // (800 W/m² at 20 °C ambient for a flat plate; 200 + 600 C with concentration).
  const double u = english ? 1.8 : 1.0;
  const double ambientAtNoct = english ? 68.0 : 20.0;
  if (p[2] == ambientAtNoct) {
    // A NOCT equal to the ambient temperature of the rating means the cells do not heat
    // above ambient: E_N is unbounded and the temperature-rise term is 0, its limit.
    mp.noctRatio = std::numeric_limits<double>::infinity();
    mp.temperatureRiseFactor = 0;
  } else {
    mp.noctRatio = (200 + 600 * C) * u / (p[2] - ambientAtNoct);
    mp.temperatureRiseFactor = mp.tempCoeffPerC / mp.noctRatio;
  }
  mp.areaM2 = p[static_cast<std::size_t>(n + 1)];
  if (english) mp.areaM2 *= 0.0929;
  mp.trackingEfficiency = p[6];
  mp.conditioningEfficiency = p[7];
  mp.loadStdDevPercent = p[8];
  if (system == SystemKind::BatteryStorage) {
    mp.batteryCapacityWh = p[9] * 1000;
    mp.batteryEfficiency = p[10];
  }
  return mp;
}

double temperatureShape(int hour) {
  const double t = 6.2831854 * (hour - 1) / 24;  // start of the hour [rad of the day]
  return 0.4632 * std::cos(t - 3.805) + 0.0984 * std::cos(2 * t - 0.36) +
         0.0168 * std::cos(3 * t - 0.822) + 0.0138 * std::cos(4 * t - 3.513);
}

double ambientTemperatureC(double monthlyMeanTemp, double clearnessIndex, double shape,
                           UnitSystemType units) {
  const double amplitude = 25.8 * clearnessIndex - 5.21;
  double ta = monthlyMeanTemp + amplitude * shape;
  if (units == UnitSystemType::Eng) ta = (ta - 32) / 1.8;
  return ta;
}

DayShape makeDayShape() {
  DayShape day;
  for (int t = 1; t <= 24; ++t) {
    day.hourAngles[static_cast<std::size_t>(t)] = hourAngle(t);
    day.temperatureShape[static_cast<std::size_t>(t)] = temperatureShape(t);
  }
  return day;
}

HourResult simulateHour(const MonthParams& mp, const MonthSolar& month, const HourRadiation& rad,
                        double ambientC, double loadW, double areaM2) {
  HourResult r;
  r.areaM2 = areaM2;
  double phi = 0;  // fraction of the output in excess of the load
  if (rad.incident > 0) {
    r.sunlit = true;
    const double kta = overallModifier(rad);
    const double etaRefPt = mp.refEfficiency * mp.trackingEfficiency;
    // Array efficiency with cell temperature from the NOCT model; the irradiance term V
    // replaces the hour's irradiance so that the day-to-day spread is averaged correctly.
    const double eta = etaRefPt * kta *
                       (1 - mp.tempCoeffPerC * (ambientC - mp.refTemperatureC) -
                        mp.temperatureRiseFactor * (1 - etaRefPt) * rad.irradianceTerm);
    if (eta > 0) {
      const double C = rad.concentration;
      r.outputW = rad.incident * r.areaM2 * eta;
      r.solarKWh = rad.incidentFlat * r.areaM2 * C * mp.daysFactor;
      if (r.solarKWh < 0) r.solarKWh = 0;
      if (r.areaM2 <= 0) r.areaM2 = 1e-6;
      // Irradiance on the cells at which the conditioned output equals the load. A zero load
      // has a zero critical level whatever the efficiencies.
      const double critical =
          loadW == 0 ? 0.0 : loadW / (C * r.areaM2 * mp.conditioningEfficiency * eta);
      const UtilizabilityCurve curve = utilizabilityCurve(rad, month.cosDeclination);
      phi = loadAveragedExcessFraction(curve, critical, mp.loadStdDevPercent);
    }
  }
  const double conditioned = mp.conditioningEfficiency * r.outputW;
  r.excessW = r.outputW * phi * mp.conditioningEfficiency;
  r.directW = mp.conditioningEfficiency * r.outputW * (1 - phi);
  // The load cannot use more than it draws; the rest of the output is excess.
  if (r.directW > loadW) {
    r.directW = loadW;
    r.excessW = conditioned - loadW;
  }
  r.fraction = loadW > 0 ? r.directW / loadW : 1;
  return r;
}

MonthResult simulateMonth(const Site& site, const MonthParams& mp, const MonthClimate& climate,
                          const DayShape& day, const std::array<double, 25>& loadW) {
  MonthResult out;
  const MonthSolar month = solarMonthStep(site, climate.sun);
  const ArraySurface surface = prepareSurface(mp.array);
  out.clearnessIndex = month.clearnessIndex;
  const double nk = mp.daysFactor;

  double area = mp.areaM2;
  double solar = 0;   // Q_m [kWh]
  double output = 0;  // P_m [kWh]
  for (int t = 1; t <= 24; ++t) {
    const auto i = static_cast<std::size_t>(t);
    const double L = loadW[i];
    const HourRadiation rad = radiationHourStep(site, month, surface, day.hourAngles[i]);
    const double ambient = rad.incident > 0
                               ? ambientTemperatureC(climate.meanTemperature, month.clearnessIndex,
                                                     day.temperatureShape[i], climate.units)
                               : 0.0;
    const HourResult h = simulateHour(mp, month, rad, ambient, L, area);
    area = h.areaM2;

    out.loadKWh += nk * L;
    out.excessKWh += h.excessW * nk;
    out.directKWh += h.directW * nk;
    solar += h.solarKWh;
    output += h.outputW * nk;

    PerfResultRec& row = out.rows[i];
    row.Load = nk * L;
    row.Buy = (1 - h.fraction) * L * nk;
    if (h.sunlit) {
      row.Solar = h.solarKWh;
      row.Efficiency = h.solarKWh > 0 ? h.outputW * nk / h.solarKWh * 100 : 0;
      row.f = h.fraction * 100;
      row.Sell = h.excessW * nk;
    }
    out.soldKWh[i] = h.excessW * nk;
    out.boughtKWh[i] = row.Buy;
    out.soldKWh[0] += out.soldKWh[i];
    out.boughtKWh[0] += out.boughtKWh[i];
  }
  out.areaM2 = area;

  PerfResultRec& total = out.rows[0];
  total.Solar = solar;
  total.Efficiency = solar > 0 ? output / solar * 100 : 0;
  total.Load = out.loadKWh;
  out.directFraction = out.loadKWh > 0 ? out.directKWh / out.loadKWh : 1;
  total.f = out.directFraction * 100;
  total.Sell = out.soldKWh[0];
  total.Buy = out.boughtKWh[0];
  return out;
}

void CalcPerformance(model::ProgramState& state) {
  const SystemKind system = calculatedSystemKind(state);
  const ArrayKind array = currentArrayKind(state);
  checkLocation(state);
  const int kind = static_cast<int>(system);
  const UnitSystemType units = state.Units;
  const Site site = makeSite(state.CurrentDataRec.Latitude.toDouble());

  const DayShape day = makeDayShape();
  std::array<MonthResult, 13> months;
  std::array<double, 13> fraction{};  // f_m, the month's final solar fraction
  {
    MonthlyValuesInStore monthly(state);
    for (int m = 1; m <= 12; ++m) {
      const auto mi = static_cast<std::size_t>(m);
      monthly.apply(m);
      const ParamVector p = readSlot(state.Params, 1, kind);
      checkSystemRow(p, monthly, system, array, m);
      const MonthParams mp = monthParams(p, system, array, units, m);

      MonthClimate climate;
      climate.sun.declinationDeg = model::kMonthlyDeclinationDeg[mi - 1];
      climate.sun.cosDeclination = state.CosDecl[mi];
      climate.sun.sinDeclination = state.SinDecl[mi];
      climate.sun.dailyRadiation = state.CurrentDataRec.H9[mi].toDouble();
      climate.sun.solarConstant =
          units == UnitSystemType::Eng ? kSolarConstantEng : kSolarConstantSI;
      climate.sun.groundReflectance = state.CurrentDataRec.rho[mi].toDouble();
      climate.meanTemperature = state.CurrentDataRec.T9[mi].toDouble();
      climate.units = units;

      MonthResult& r = months[mi];
      r = simulateMonth(site, mp, climate, day, state.Load[mi]);
      fraction[mi] = r.directFraction;

      if (system == SystemKind::BatteryStorage) {
        StorageInput in;
        in.directFraction = r.directFraction;
        in.loadKWh = r.loadKWh;
        in.excessKWh = r.excessKWh;
        in.conditioningEfficiency = mp.conditioningEfficiency;
        in.capacityWh = mp.batteryCapacityWh;
        in.days = kDaysInMonth[mi];
        in.clearnessIndex = r.clearnessIndex;
        in.batteryEfficiency = mp.batteryEfficiency;
        const StorageResult s = storageCorrection(in);
        fraction[mi] = s.fraction;
        r.rows[0].Sell = s.excessKWh;
        r.rows[0].f = s.fraction * 100;
        r.rows[0].Buy = (1 - s.fraction) * r.loadKWh;
      }
    }
  }  // the store's monthly items hold their markers again

  // The year, from the months' final fractions.
  PerfResultRec year;
  double weightedEfficiency = 0;
  double unmetLoad = 0;
  for (int m = 1; m <= 12; ++m) {
    const auto mi = static_cast<std::size_t>(m);
    const PerfResultRec& r = months[mi].rows[0];
    year.Solar += r.Solar;
    weightedEfficiency += r.Efficiency * r.Solar;
    year.Load += r.Load;
    year.Sell += r.Sell;
    unmetLoad += (1 - fraction[mi]) * r.Load;
  }
  year.Efficiency = year.Solar != 0 ? weightedEfficiency / year.Solar : 0;
  year.Buy = unmetLoad;
  year.f = year.Load > 0 ? (1 - unmetLoad / year.Load) * 100 : 100;

  requireFinite(months, year);

  for (int m = 1; m <= 12; ++m) {
    const auto mi = static_cast<std::size_t>(m);
    const MonthResult& r = months[mi];
    state.PerfResults[mi] = r.rows;
    state.SoldTable[mi] = r.soldKWh;
    state.BoughtTable[mi] = r.boughtKWh;
    state.Load[mi][0] = r.loadKWh;
  }
  state.PerfResults[13][0] = year;
  state.AnnualLoad = year.Load;
  state.AnnualBought = year.Buy;
  state.ArrayArea = months[12].areaM2;
}

}  // namespace pvo::calc
