#include "core/hourly/hourly_sim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/hourly/hourly_sun.h"

namespace pvo::hourly {

HourlySystem hourlySystem(model::ProgramState& state) {
  HourlySystem out;
  out.system = calc::calculatedSystemKind(state);
  const calc::ArrayKind array = calc::currentArrayKind(state);
  const int kind = static_cast<int>(out.system);
  calc::MonthlyValuesInStore monthly(state);
  for (int m = 1; m <= 12; ++m) {
    const auto mi = static_cast<std::size_t>(m);
    monthly.apply(m);
    const calc::ParamVector p = calc::readSlot(state.Params, 1, kind);
    calc::checkSystemRow(p, monthly, out.system, array, m);
    out.months[mi] = calc::monthParams(p, out.system, array, state.Units, m);
    out.surfaces[mi] = calc::prepareSurface(out.months[mi].array);
  }
  out.loadW = state.Load;
  return out;
}

namespace {

/// Array output of one hour [Wh] from the irradiance on the aperture plane, the ambient
/// temperature and the month's parameters: the calculation's efficiency relation with the
/// hour's own irradiance on the cells in the cell-temperature term.
struct ArrayHour {
  double solarWh = 0;
  double outputWh = 0;
};

ArrayHour arrayHour(const calc::MonthParams& mp, const PlaneIrradiance& p, double ambientC) {
  ArrayHour r;
  const double flat = p.total();
  if (flat <= 0 || mp.areaM2 <= 0) return r;
  const double C = mp.array.kind == calc::ArrayKind::FlatPlate ? 1.0 : mp.array.concentrationRatio;
  // On the cells: the beam concentrated C times, the diffuse and ground-reflected parts spread
  // over C times the aperture's share (the flat plate: the plane-of-array irradiance, as in the
  // average-day hour step). The beam takes the table modifier at the hour's incidence angle;
  // every diffuse part, the Perez circumsolar part included, takes kDiffuseModifier. The cell
  // temperature rise uses this irradiance on the cells, the hour's own.
  const double diffuse = p.sky + p.ground;
  const double onCells = C * p.beam + diffuse / C;
  if (onCells <= 0) return r;
  const double modifier =
      (calc::beamModifier(p.cosIncidence) * C * p.beam + calc::kDiffuseModifier * diffuse / C) /
      onCells;
  const double etaRefPt = mp.refEfficiency * mp.trackingEfficiency;
  const double eta = etaRefPt * modifier *
                     (1 - mp.tempCoeffPerC * (ambientC - mp.refTemperatureC) -
                      mp.temperatureRiseFactor * (1 - etaRefPt) * onCells);
  r.solarWh = flat * mp.areaM2 * C;
  if (eta > 0) r.outputWh = onCells * mp.areaM2 * eta;
  return r;
}

struct YearRun {
  EnergyTable table{};
  double endChargeWh = 0;
};

YearRun runYear(const HourlySystem& sys, const EpwYear& year, const YearSun& sun, SkyModel sky,
                const std::array<int, 13>& shifts, double startChargeWh,
                std::vector<HourFlow>* flows) {
  YearRun run;
  double charge = startChargeWh;
  for (std::size_t i = 0; i < year.hours.size(); ++i) {
    const EpwHour& h = year.hours[i];
    const auto mi = static_cast<std::size_t>(h.month);
    const calc::MonthParams& mp = sys.months[mi];
    HourFlow f;
    f.month = h.month;
    f.day = h.day;
    f.hour = h.hour;
    const EpwHourSun& hourSun = sun.byShift[static_cast<std::size_t>(shifts[mi] + 1)][i];
    if (h.ghiWh > 0 || h.dniWh > 0 || h.dhiWh > 0) {
      if (hourSun.sun.up) {
        const PlaneIrradiance p =
            transpose(sys.surfaces[mi], hourSun.sun, h.dniWh, h.dhiWh, h.ghiWh, h.albedo, sky,
                      hourSun.extraterrestrialNormalW);
        const ArrayHour a = arrayHour(mp, p, h.dryBulbC);
        f.planeWhM2 = p.total();
        f.solarWh = a.solarWh;
        f.arrayWh = a.outputWh;
      }
    }
    f.conditionedWh = mp.conditioningEfficiency * f.arrayWh;
    f.loadWh = sys.hourlyLoadW.empty() ? sys.loadW[mi][static_cast<std::size_t>(h.hour)]
                                       : sys.hourlyLoadW[i];
    f.directWh = std::min(f.conditionedWh, f.loadWh);
    double excess = f.conditionedWh - f.directWh;
    double shortfall = f.loadWh - f.directWh;
    if (sys.system == calc::SystemKind::BatteryStorage) {
      const double room = std::max(0.0, mp.batteryCapacityWh - charge);
      const double eff = mp.batteryEfficiency;
      f.chargeWh = eff > 0 ? std::min(excess, room / eff) : 0.0;
      charge += f.chargeWh * eff;
      excess -= f.chargeWh;
      f.dischargeWh = std::min(shortfall, charge);
      charge -= f.dischargeWh;
      shortfall -= f.dischargeWh;
    }
    f.sellWh = excess;
    f.buyWh = shortfall;
    f.storedWh = charge;
    // Empty or full to a part in a million of the capacity: the balance reaches either end
    // through a subtraction, which may leave the last bits.
    const double capacity = mp.batteryCapacityWh;
    const bool battery = sys.system == calc::SystemKind::BatteryStorage && capacity > 0;
    const bool empty = battery && charge <= 1e-6 * capacity;
    const bool full = battery && charge >= (1 - 1e-6) * capacity;

    for (const std::size_t k : {std::size_t{0}, mi}) {
      Energy& e = run.table[k];
      e.solarKWh += f.solarWh / 1000;
      e.arrayKWh += f.arrayWh / 1000;
      e.directKWh += (f.loadWh - f.buyWh) / 1000;
      e.sellKWh += f.sellWh / 1000;
      e.buyKWh += f.buyWh / 1000;
      e.loadKWh += f.loadWh / 1000;
      e.conditionedKWh += f.conditionedWh / 1000;
      e.chargeKWh += f.chargeWh / 1000;
      e.dischargeKWh += f.dischargeWh / 1000;
      e.emptyHours += empty ? 1 : 0;
      e.fullHours += full ? 1 : 0;
    }
    if (flows != nullptr) flows->push_back(f);
  }
  run.endChargeWh = charge;
  return run;
}

}  // namespace

YearSun yearSun(const EpwYear& year) {
  YearSun out;
  const EpwSunSite site = makeEpwSunSite(year.location);
  const std::size_t n = year.hours.size();
  const auto lit = [&](std::size_t i) {
    const EpwHour& h = year.hours[i];
    return h.ghiWh > 0 || h.dniWh > 0 || h.dhiWh > 0;
  };
  const auto sunOf = [&](EpwSunCursor& cursor, std::size_t i, int shiftH) {
    const EpwHour& h = year.hours[i];
    return epwHourSun(site, cursor, h.year, h.month, h.day, h.hour, shiftH);
  };
  // The unshifted sun of every lit hour and of its neighbours, in one pass: the cursor moves a
  // day at a time.
  std::vector<EpwHourSun> unshifted(n);
  std::vector<bool> known(n, false);
  EpwSunCursor cursor;
  for (std::size_t i = 0; i < n; ++i) {
    if (lit(i) || (i > 0 && lit(i - 1)) || (i + 1 < n && lit(i + 1))) {
      unshifted[i] = sunOf(cursor, i, 0);
      known[i] = true;
    }
  }
  // A stamp moved by +1 h is the next record's hour when that record is the next hour of the
  // same year (the month's ΔT aside, a few 1e-7°); at the splices of a typical year and at its
  // ends the shifted sun is computed.
  const auto nextHour = [&](std::size_t i, std::size_t j) {
    const EpwHour& a = year.hours[i];
    const EpwHour& b = year.hours[j];
    if (a.year != b.year) return false;
    const double jdA = julianDay(a.year, a.month, a.day + a.hour / 24.0);
    const double jdB = julianDay(b.year, b.month, b.day + b.hour / 24.0);
    return std::abs(jdB - jdA - 1.0 / 24.0) < 1e-6;
  };
  for (auto& suns : out.byShift) suns.resize(n);
  EpwSunCursor spare;  // for the few shifted hours computed on their own
  for (std::size_t i = 0; i < n; ++i) {
    if (!lit(i)) continue;
    out.byShift[1][i] = unshifted[i];
    out.byShift[0][i] =
        i > 0 && known[i - 1] && nextHour(i - 1, i) ? unshifted[i - 1] : sunOf(spare, i, -1);
    out.byShift[2][i] =
        i + 1 < n && known[i + 1] && nextHour(i, i + 1) ? unshifted[i + 1] : sunOf(spare, i, 1);
  }
  return out;
}

EnergyTable SimulateHourly(const HourlySystem& system, const EpwYear& year, SkyModel sky,
                           const std::array<int, 13>& shifts, std::vector<HourFlow>* flows) {
  return SimulateHourly(system, year, yearSun(year), sky, shifts, flows);
}

EnergyTable SimulateHourly(const HourlySystem& system, const EpwYear& year, const YearSun& sun,
                           SkyModel sky, const std::array<int, 13>& shifts,
                           std::vector<HourFlow>* flows) {
  if (!system.hourlyLoadW.empty() && system.hourlyLoadW.size() != year.hours.size()) {
    throw std::invalid_argument("SimulateHourly: the hourly load does not cover the year");
  }
  double start = 0;
  if (system.system == calc::SystemKind::BatteryStorage)
    start = runYear(system, year, sun, sky, shifts, 0, nullptr).endChargeWh;
  if (flows != nullptr) {
    flows->clear();
    flows->reserve(year.hours.size());
  }
  return runYear(system, year, sun, sky, shifts, start, flows).table;
}

std::array<std::array<double, 3>, 13> closureErrors(const EpwYear& year) {
  return closureErrors(year, yearSun(year));
}

std::array<std::array<double, 3>, 13> closureErrors(const EpwYear& year, const YearSun& sun) {
  std::array<std::array<double, 3>, 13> err{};
  for (std::size_t i = 0; i < year.hours.size(); ++i) {
    const EpwHour& h = year.hours[i];
    if (h.ghiWh <= 0) continue;
    for (std::size_t s = 0; s < 3; ++s) {
      const HourSun& hs = sun.byShift[s][i].sun;
      // The hour's direct-normal energy already counts only the sunlit part of the hour.
      const double beam = hs.up ? h.dniWh * hs.cosZenith : 0.0;
      err[static_cast<std::size_t>(h.month)][s] += std::abs(h.ghiWh - beam - h.dhiWh);
    }
  }
  return err;
}

std::array<int, 13> detectShifts(const EpwYear& year) {
  return detectShifts(year, yearSun(year));
}

std::array<int, 13> detectShifts(const EpwYear& year, const YearSun& sun) {
  std::array<int, 13> shifts{};
  const auto err = closureErrors(year, sun);
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& e = err[m];
    // A shift is taken only when it fits clearly better: it halves the closure error.
    const int best = e[0] < e[2] ? -1 : 1;
    const double shifted = e[static_cast<std::size_t>(best + 1)];
    if (shifted < 0.5 * e[1]) shifts[m] = best;
  }
  return shifts;
}

std::string describeShifts(const std::array<int, 13>& shifts) {
  std::string out;
  for (const int s : {1, -1}) {
    std::string months;
    int count = 0;
    for (int m = 1; m <= 12; ++m) {
      if (shifts[static_cast<std::size_t>(m)] != s) continue;
      months += (count++ > 0 ? ", " : "") + std::to_string(m);
    }
    if (count == 0) continue;
    if (!out.empty()) out += "; ";
    out +=
        (count == 1 ? "month " : "months ") + months + " shifted by " + (s > 0 ? "+1 h" : "-1 h");
  }
  return out;
}

ShiftChoice chooseShifts(const std::array<int, 13>& months) {
  ShiftChoice choice;
  choice.shifts = months;
  int plus = 0, minus = 0;
  std::string still;
  for (std::size_t m = 1; m <= 12; ++m) {
    plus += months[m] > 0 ? 1 : 0;
    minus += months[m] < 0 ? 1 : 0;
  }
  if (plus > 0 && minus > 0) {
    choice.note = describeShifts(months);
    choice.disagreement = "the months disagree on the time stamps' shift (" + choice.note +
                          "): each month keeps its own";
    return choice;
  }
  const int sign = plus > 0 ? 1 : -1;
  if (plus + minus <= 6) {
    choice.note = describeShifts(months);
    return choice;
  }
  int unshifted = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    if (months[m] == 0) still += (unshifted++ > 0 ? ", " : "") + std::to_string(m);
    choice.shifts[m] = sign;
  }
  choice.note = std::string("the year shifted by ") + (sign > 0 ? "+1 h" : "-1 h");
  if (unshifted > 0)
    choice.note += std::string(" (") + (unshifted == 1 ? "month " : "months ") + still +
                   " showed no shift on " + (unshifted == 1 ? "its" : "their") + " own)";
  return choice;
}

}  // namespace pvo::hourly
