#include "core/calc/performance.h"

#include <bit>
#include <cmath>
#include <cstdint>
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
  // v * 0 is 0 for every finite v and NaN otherwise: one sum tells whether any value is not
  // finite, and only then are the values searched for the first such one.
  double probe = 0;
  const auto add = [&probe](const PerfResultRec& r) {
    probe += r.Solar * 0 + r.Efficiency * 0 + r.Load * 0 + r.f * 0 + r.Sell * 0 + r.Buy * 0;
  };
  for (int m = 1; m <= 12; ++m) {
    const MonthResult& r = months[static_cast<std::size_t>(m)];
    for (int h = 0; h <= 24; ++h) {
      const auto i = static_cast<std::size_t>(h);
      add(r.rows[i]);
      probe += r.soldKWh[i] * 0 + r.boughtKWh[i] * 0;
    }
  }
  add(year);
  if (probe == 0) return;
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

/// Bit-for-bit equality: the kept steps belong to exactly these inputs (-0.0 is not 0.0 here).
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameSunInput(const MonthSunInput& a, const MonthSunInput& b) {
  return a.declinationDeg == b.declinationDeg && sameBits(a.cosDeclination, b.cosDeclination) &&
         sameBits(a.sinDeclination, b.sinDeclination) &&
         sameBits(a.dailyRadiation, b.dailyRadiation) &&
         sameBits(a.solarConstant, b.solarConstant) &&
         sameBits(a.groundReflectance, b.groundReflectance);
}

bool sameGeometry(const ArrayGeometry& a, const ArrayGeometry& b) {
  return a.kind == b.kind && a.cpcAxis == b.cpcAxis && sameBits(a.slopeDeg, b.slopeDeg) &&
         sameBits(a.azimuthDeg, b.azimuthDeg) &&
         sameBits(a.concentrationRatio, b.concentrationRatio) &&
         sameBits(a.acceptanceHalfAngleDeg, b.acceptanceHalfAngleDeg) &&
         sameBits(a.axisSlopeDeg, b.axisSlopeDeg) && sameBits(a.axisAzimuthDeg, b.axisAzimuthDeg);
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

const HourAngle& DayShapeOnDemand::angle(int hour) {
  const auto i = static_cast<std::size_t>(hour);
  if (!angleKnown[i]) {
    day.hourAngles[i] = hourAngle(hour);
    angleKnown[i] = true;
  }
  return day.hourAngles[i];
}

double DayShapeOnDemand::temperature(int hour) {
  const auto i = static_cast<std::size_t>(hour);
  if (!temperatureKnown[i]) {
    day.temperatureShape[i] = calc::temperatureShape(hour);
    temperatureKnown[i] = true;
  }
  return day.temperatureShape[i];
}

const MonthRadiation& radiationOfMonth(MonthRadiation& slot, const Site& site,
                                       const MonthSunInput& sunInput, const ArrayGeometry& geometry,
                                       DayShapeOnDemand& day) {
  if (!slot.sunKnown || !sameBits(slot.latitudeDeg, site.latitudeDeg) ||
      !sameSunInput(slot.sunInput, sunInput)) {
    slot.solar = solarMonthStep(site, sunInput);
    for (int t = 1; t <= 24; ++t) {
      const auto i = static_cast<std::size_t>(t);
      slot.lit[i] = sunlitHour(slot.solar, hourAngleRad(t));
      if (!slot.lit[i]) continue;
      // The afternoon's hours mirror the morning's about noon (hour 25 - t).
      const auto mirror = static_cast<std::size_t>(25 - t);
      slot.positions[i] = mirror < i && slot.lit[mirror]
                              ? sunPosition(site, slot.solar, day.angle(t), slot.positions[mirror])
                              : sunPosition(site, slot.solar, day.angle(t));
    }
    slot.sunKnown = true;
    slot.latitudeDeg = site.latitudeDeg;
    slot.sunInput = sunInput;
    slot.hoursKnown = false;
  }
  if (!slot.surfaceKnown || !sameGeometry(slot.geometry, geometry)) {
    slot.surface = prepareSurface(geometry);
    slot.surfaceKnown = true;
    slot.geometry = geometry;
    slot.hoursKnown = false;
  }
  if (!slot.hoursKnown) {
    for (int t = 1; t <= 24; ++t) {
      const auto i = static_cast<std::size_t>(t);
      HourRadiation& rad = slot.hours[i];
      if (!slot.lit[i]) {
        rad = HourRadiation{};
        continue;
      }
      rad = radiationHourStep(slot.solar, slot.surface, day.angle(t), slot.positions[i]);
      if (rad.incident > 0) {
        slot.modifier[i] = overallModifier(rad);
        slot.curves[i] = utilizabilityCurve(rad, slot.solar.cosDeclination);
      }
    }
    slot.hoursKnown = true;
  }
  return slot;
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
  if (!(rad.incident > 0)) return simulateHour(mp, rad, 0, {}, ambientC, loadW, areaM2);
  return simulateHour(mp, rad, overallModifier(rad), utilizabilityCurve(rad, month.cosDeclination),
                      ambientC, loadW, areaM2);
}

HourResult simulateHour(const MonthParams& mp, const HourRadiation& rad, double modifier,
                        const UtilizabilityCurve& curve, double ambientC, double loadW,
                        double areaM2) {
  HourResult r;
  r.areaM2 = areaM2;
  double phi = 0;  // fraction of the output in excess of the load
  if (rad.incident > 0) {
    r.sunlit = true;
    const double kta = modifier;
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

MonthResult simulateMonth(const MonthParams& mp, const MonthClimate& climate,
                          const MonthRadiation& radiation, DayShapeOnDemand& day,
                          const std::array<double, 25>& loadW) {
  MonthResult out;
  const MonthSolar& month = radiation.solar;
  out.clearnessIndex = month.clearnessIndex;
  const double nk = mp.daysFactor;

  double area = mp.areaM2;
  double solar = 0;   // Q_m [kWh]
  double output = 0;  // P_m [kWh]
  for (int t = 1; t <= 24; ++t) {
    const auto i = static_cast<std::size_t>(t);
    const double L = loadW[i];
    const HourRadiation& rad = radiation.hours[i];
    const double ambient = rad.incident > 0
                               ? ambientTemperatureC(climate.meanTemperature, month.clearnessIndex,
                                                     day.temperature(t), climate.units)
                               : 0.0;
    const HourResult h =
        simulateHour(mp, rad, radiation.modifier[i], radiation.curves[i], ambient, L, area);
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

namespace {

/// The calculation, with the radiation steps of month m in the slot `slotOf(m)` gives.
template <typename SlotOf>
void calcPerformance(model::ProgramState& state, const SlotOf& slotOf, DayShapeOnDemand& day) {
  const SystemKind system = calculatedSystemKind(state);
  const ArrayKind array = currentArrayKind(state);
  checkLocation(state);
  const int kind = static_cast<int>(system);
  const UnitSystemType units = state.Units;
  const Site site = makeSite(state.CurrentDataRec.Latitude.toDouble());

  std::array<MonthResult, 13> months;
  std::array<double, 13> fraction{};  // f_m, the month's final solar fraction
  {
    MonthlyValuesInStore monthly(state);
    // The system row is read once; from month to month only the items with monthly values
    // change, and only those are read again.
    std::array<int, model::ParamBlock::kItems> monthlyItems{};
    int monthlyCount = 0;
    for (int item = 1; item < model::ParamBlock::kItems; ++item) {
      if (monthly.supplies(1, kind, item))
        monthlyItems[static_cast<std::size_t>(monthlyCount++)] = item;
    }
    ParamVector p{};
    for (int m = 1; m <= 12; ++m) {
      const auto mi = static_cast<std::size_t>(m);
      monthly.apply(m);
      if (m == 1) {
        p = readSlot(state.Params, 1, kind);
      } else {
        for (int k = 0; k < monthlyCount; ++k) {
          const int item = monthlyItems[static_cast<std::size_t>(k)];
          p[static_cast<std::size_t>(item)] = state.Params.get(1, kind, item);
        }
      }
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

      const MonthRadiation& radiation =
          radiationOfMonth(slotOf(m), site, climate.sun, mp.array, day);
      MonthResult& r = months[mi];
      r = simulateMonth(mp, climate, radiation, day, state.Load[mi]);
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

}  // namespace

void CalcPerformance(model::ProgramState& state) {
  // One slot serves every month: each month brings its own sun, and the surface is prepared
  // again only when the array's geometry differs from the month before.
  MonthRadiation slot;
  DayShapeOnDemand day;
  calcPerformance(
      state, [&slot](int) -> MonthRadiation& { return slot; }, day);
}

void CalcPerformance(model::ProgramState& state, RadiationSteps& steps) {
  calcPerformance(
      state,
      [&steps](int m) -> MonthRadiation& { return steps.months[static_cast<std::size_t>(m)]; },
      steps.day);
}

}  // namespace pvo::calc
