#pragma once
// Moist-air relations used when weather data is derived from hourly observations.
//
// Saturation pressure follows the Hyland-Wexler correlations as given in the ASHRAE Handbook -
// Fundamentals (2009, chapter 1, eqs. 5 and 6); the humidity ratio is eq. 20 of the same
// chapter with the ratio of the molar masses of water and dry air, 0.621945.

namespace pvo::weather {

/// Saturation pressure of water vapour [Pa] at a temperature [°C]: over ice below 0 °C,
/// over liquid water from 0 °C up. Valid from -100 °C to 200 °C.
double saturationPressurePa(double temperatureC);

/// Humidity ratio [kg water / kg dry air] of moist air whose water vapour has the partial
/// pressure `vapourPressurePa` in air at the total pressure `pressurePa` (both [Pa]).
/// At the dew point the partial pressure is the saturation pressure at the dew point.
double humidityRatio(double vapourPressurePa, double pressurePa);

/// Humidity ratio [kg/kg] from the dew-point temperature [°C] and the total pressure [Pa].
double humidityRatioFromDewPoint(double dewPointC, double pressurePa);

/// Pressure of the standard atmosphere [Pa] at an elevation [m] above sea level
/// (ASHRAE Handbook - Fundamentals 2009, chapter 1, eq. 3).
double standardPressurePa(double elevationM);

}  // namespace pvo::weather
