/*
 * Moist-air relations: saturation pressure from two exponential fits that meet at 0 °C, humidity
 * ratio from the partial and total pressures, and the standard atmosphere's pressure at an
 * elevation. humidityRatioFromDewPoint chains the first two, taking the saturation pressure at the
 * dew point as the vapour pressure.
 */
#include "core/weather/psychrometrics.h"

#include <cmath>

namespace pvo::weather {

namespace {
constexpr double kZeroCelsiusK = 273.15;
// Ratio of the molar mass of water to that of dry air.
constexpr double kMolarMassRatio = 0.621945;
}  // namespace

double saturationPressurePa(double temperatureC) {
  // Both fits take absolute temperature in kelvin.
  const double t = temperatureC + kZeroCelsiusK;
  if (temperatureC < 0.0) {
    // Over ice, -100..0 °C (eq. 5).
    constexpr double c1 = -5.6745359e3, c2 = 6.3925247, c3 = -9.6778430e-3, c4 = 6.2215701e-7,
                     c5 = 2.0747825e-9, c6 = -9.4840240e-13, c7 = 4.1635019;
    return std::exp(c1 / t + c2 + c3 * t + c4 * t * t + c5 * t * t * t + c6 * t * t * t * t +
                    c7 * std::log(t));
  }
  // Over liquid water, 0..200 °C (eq. 6).
  constexpr double c8 = -5.8002206e3, c9 = 1.3914993, c10 = -4.8640239e-2, c11 = 4.1764768e-5,
                   c12 = -1.4452093e-8, c13 = 6.5459673;
  return std::exp(c8 / t + c9 + c10 * t + c11 * t * t + c12 * t * t * t + c13 * std::log(t));
}

double humidityRatio(double vapourPressurePa, double pressurePa) {
  // The denominator is the partial pressure of the dry air alone.
  return kMolarMassRatio * vapourPressurePa / (pressurePa - vapourPressurePa);
}

double humidityRatioFromDewPoint(double dewPointC, double pressurePa) {
  return humidityRatio(saturationPressurePa(dewPointC), pressurePa);
}

double standardPressurePa(double elevationM) {
  // At elevation 0 the factor is 1, giving exactly 101325 Pa.
  return 101325.0 * std::pow(1.0 - 2.25577e-5 * elevationM, 5.2559);
}

}  // namespace pvo::weather
