#pragma once
// The performance calculation: twelve average days of 24 hours. Each hour the radiation on the
// array becomes electrical output through a cell-temperature-dependent efficiency; the part of
// the output above the hour's load (the hourly utilizability averaged over the load's spread)
// is sold or dumped, the rest serves the load directly. Battery-storage months are then
// corrected by the storage correlation; the year is summed from the months.

#include <array>

#include "core/calc/calc_inputs.h"
#include "core/calc/solar.h"
#include "core/calc/storage.h"
#include "core/calc/utilizability.h"
#include "core/model/state.h"

namespace pvo::calc {

/// The parameters of one month in the units the calculation works in (W/m², °C, m², W, kWh).
struct MonthParams {
  int month = 1;              // 1..12
  double daysFactor = 0.031;  // N' = N_m / 1000 [days / 1000]: W per hour of day -> kWh
  ArrayGeometry array;
  double areaM2 = 0;                  // array area [m²]
  double noctRatio = 0;               // E_N: irradiance per cell temperature rise [W/m² per °C]
  double temperatureRiseFactor = 0;   // beta / E_N [1/(W/m²)]; 0 when NOCT is the reference
                                      // ambient (no temperature rise)
  double refEfficiency = 0;           // eta_r [-]
  double refTemperatureC = 25;        // T_r [°C]
  double tempCoeffPerC = 0;           // beta [1/°C]
  double trackingEfficiency = 1;      // eta_pt [-]
  double conditioningEfficiency = 1;  // eta_pc [-]
  double loadStdDevPercent = 0;       // sigma [%]
  double batteryCapacityWh = 0;       // C_b [Wh] (battery storage)
  double batteryEfficiency = 1;       // eta_b [-] (battery storage)
};

/// Month constants from the month's system row (items as stored, in `units`).
/// In English units: temperatures in °F become °C, the coefficient per °F becomes per °C and
/// the area in ft² becomes m² (factor 0.0929); E_N = (200 + 600 C) u / (NOCT - T_N) with
/// u = 1.8, T_N = 68 °F (English) or u = 1, T_N = 20 °C (SI).
MonthParams monthParams(const ParamVector& p, SystemKind system, ArrayKind array,
                        model::UnitSystemType units, int month);

/// The daily course of ambient temperature: four harmonics of the time of day,
/// 0.4632 cos(t* - 3.805) + 0.0984 cos(2t* - 0.36) + 0.0168 cos(3t* - 0.822)
/// + 0.0138 cos(4t* - 3.513) with t* = 2 pi (t - 1) / 24, the start of hour t [-].
double temperatureShape(int hour);

/// Ambient temperature of an hour [°C]: T-bar + (25.8 K-bar_T - 5.21) x shape, with T-bar the
/// month's mean in `units` (the swing grows with the month's clearness index). In English
/// units the swing is added in °F before the conversion to °C.
double ambientTemperatureC(double monthlyMeanTemp, double clearnessIndex, double shape,
                           model::UnitSystemType units);

/// What is the same for the hours of every month, computed once per calculation.
struct DayShape {
  std::array<HourAngle, 25> hourAngles{};     // [1..24] hour angle of the hour's middle
  std::array<double, 25> temperatureShape{};  // [1..24] temperatureShape(t)
};
DayShape makeDayShape();

/// The radiation steps of one month: the month step and, in every sunlit hour, the sun's
/// position, the radiation on the array and what the array output takes from the radiation
/// alone (the incidence-angle modifier and the utilizability curve). They depend on the
/// latitude, the month's sun input (declination, horizontal radiation, solar constant,
/// reflectance) and the array's geometry, and on nothing else of the design.
///
/// A MonthRadiation is kept from one calculation to the next: radiationOfMonth() reuses what
/// still belongs to the inputs it is given (the sun's side while the latitude and the sun
/// input are bit for bit the same, the array's side while the geometry is too) and computes the
/// rest, so that every value is the one a calculation from scratch would give.
struct MonthRadiation {
  // What the sun's side belongs to.
  bool sunKnown = false;
  double latitudeDeg = 0;  // [degrees]
  MonthSunInput sunInput;
  // The sun's side.
  MonthSolar solar;
  std::array<bool, 25> lit{};               // [1..24] the hour is sunlit
  std::array<SunPosition, 25> positions{};  // [1..24] in the sunlit hours
  // What the array's side belongs to (besides the sun's side).
  bool surfaceKnown = false;
  ArrayGeometry geometry;
  ArraySurface surface;
  // The hours on the array, for the sun's side and the surface above.
  bool hoursKnown = false;
  std::array<HourRadiation, 25> hours{};        // [1..24]
  std::array<double, 25> modifier{};            // [1..24] overallModifier where incident > 0
  std::array<UtilizabilityCurve, 25> curves{};  // [1..24] where incident > 0
};

/// The hour angles and temperature shape of the average day, computed for an hour when a
/// calculation first needs them (the hours of night never do).
struct DayShapeOnDemand {
  std::array<bool, 25> angleKnown{};
  std::array<bool, 25> temperatureKnown{};
  DayShape day;
  const HourAngle& angle(int hour);  // hourAngle(hour)
  double temperature(int hour);      // temperatureShape(hour)
};

/// The radiation steps of month `climate` with array `geometry` at `site` in `slot`, reusing
/// what the slot holds for the same inputs.
const MonthRadiation& radiationOfMonth(MonthRadiation& slot, const Site& site,
                                       const MonthSunInput& sunInput, const ArrayGeometry& geometry,
                                       DayShapeOnDemand& day);

/// What a series of calculations of one design can share between them: the twelve months'
/// radiation steps and the average day. A study or a search that varies rows which do not
/// enter the radiation (area, efficiencies, load, battery, economics) calculates each month's
/// radiation once; a row that does (slope, azimuth, axis, concentration) has its months
/// computed again, as the inputs they belong to show. Keep one per program state that is
/// calculated (one per thread).
struct RadiationSteps {
  std::array<MonthRadiation, 13> months;  // [1..12]
  DayShapeOnDemand day;
};

/// One hour of one month.
struct HourResult {
  bool sunlit = false;  // the array received radiation (I_T > 0)
  double solarKWh = 0;  // Q: incident energy on the aperture over the month's days [kWh]
  double outputW = 0;   // P: array output after power tracking [W]
  double excessW = 0;   // E_s: conditioned output in excess of the load [W]
  double directW = 0;   // E_d: conditioned output used by the load [W]
  double fraction = 1;  // f_h: fraction of the load met [-]
  double areaM2 = 0;    // the array area for the rest of the month [m²]
};

/// The hour with radiation `rad`, ambient temperature `ambientC` and load `loadW`, for an array
/// of area `areaM2`. The output used directly never exceeds the load: the rest of the
/// conditioned output is excess (sold or dumped), so f_h <= 1 and nothing is bought in an hour
/// without load. An area of 0 or less is taken as 1e-6 m² from the hour on (after the hour's
/// output is found), keeping the critical level finite.
HourResult simulateHour(const MonthParams& mp, const MonthSolar& month, const HourRadiation& rad,
                        double ambientC, double loadW, double areaM2);

/// simulateHour with the hour's incidence-angle modifier `modifier` (overallModifier(rad)) and
/// utilizability curve `curve` (utilizabilityCurve(rad, cos delta)) found beforehand; both are
/// read only when rad.incident > 0.
HourResult simulateHour(const MonthParams& mp, const HourRadiation& rad, double modifier,
                        const UtilizabilityCurve& curve, double ambientC, double loadW,
                        double areaM2);

/// Results of one month.
struct MonthResult {
  std::array<model::PerfResultRec, 25> rows{};  // [0] month totals, [1..24] hours of the day
  std::array<double, 25> soldKWh{};             // [0] sum, [1..24] hours
  std::array<double, 25> boughtKWh{};           // [0] sum, [1..24] hours
  double loadKWh = 0;                           // the month's load [kWh]
  double directKWh = 0;                         // E_D [kWh]
  double excessKWh = 0;                         // E_S [kWh]
  double directFraction = 1;                    // f_d [-]
  double clearnessIndex = 0;                    // K-bar_T [-]
  double areaM2 = 0;                            // the area at the end of the month [m²]
};

/// Inputs of one month besides its parameters.
struct MonthClimate {
  MonthSunInput sun;           // declination, horizontal radiation, reflectance
  double meanTemperature = 0;  // T-bar of the month in the current unit system
  model::UnitSystemType units = model::UnitSystemType::SI;
};

/// The month loop's steps 5 to 8: the 24 hours of the month with its radiation steps
/// `radiation`, and the month totals. `loadW` is the month's load row, [1..24] in W.
MonthResult simulateMonth(const MonthParams& mp, const MonthClimate& climate,
                          const MonthRadiation& radiation, DayShapeOnDemand& day,
                          const std::array<double, 25>& loadW);

/// Runs the performance calculation for the system kind `CalcSystemType` and the array kind
/// `ArrayType` of `state`, with the current location and the load table, and fills
/// PerfResults (months 1..12 with their hours, the year in [13][0]), SoldTable and
/// BoughtTable (months 1..12), Load column 0 (the months' load in kWh), AnnualLoad,
/// AnnualBought and ArrayArea (the last month's area in m²).
///
/// Monthly values are put into the store month by month and the store holds what it held
/// before when the calculation ends. An input the calculation cannot use throws
/// pvo::InputError before any table is changed (see checkSystemRow, checkLocation).
void CalcPerformance(model::ProgramState& state);

/// CalcPerformance reusing the radiation steps kept in `steps` where they belong to this
/// calculation's inputs, and keeping this calculation's there: the same results to the bit.
void CalcPerformance(model::ProgramState& state, RadiationSteps& steps);

}  // namespace pvo::calc
