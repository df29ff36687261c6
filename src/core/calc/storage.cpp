#include "core/calc/storage.h"

#include <algorithm>
#include <cmath>

namespace pvo::calc {

double storageFractionGain(double deficit, double storable, double dPrime) {
  const double sum = storable + deficit;
  if (dPrime == 0) return sum != 0 ? deficit * storable / sum : 0.0;
  double q = sum * sum - 4 * dPrime * storable * deficit;
  if (q < 0) q = 0;
  return (sum - std::sqrt(q)) * (0.5 / dPrime);
}

StorageResult storageCorrection(const StorageInput& in) {
  StorageResult out;
  out.fraction = 1;
  out.excessKWh = in.excessKWh;
  if (!(in.loadKWh > 0)) return out;

  const double L = in.loadKWh;
  const double fd = in.directFraction;
  // Usable capacity in units of the month's load.
  const double cs = in.conditioningEfficiency * in.capacityWh * (in.days / 1000.0) / L;
  // The storage covers at most the deficit and at most its own capacity.
  double x = 1 - fd;
  if (cs < x) x = cs;
  // Excess available for storage after battery losses, relative to the load.
  const double y = in.batteryEfficiency * in.excessKWh / L;

  double gain = 0;
  if (cs != 0 && in.clearnessIndex != 0) {
    const double d = 1.315 - 0.1059 * fd / cs - 0.1847 / in.clearnessIndex;
    // C_s² is formed first, as in every square of the calculation (last bits).
    const double dPrime = (1 - std::exp(-0.1 * (cs * cs))) * (1 - d) + d;
    gain = storageFractionGain(x, y, dPrime);
  }
  // Storage cannot meet more than the part of the load the array left unmet.
  gain = std::min(gain, 1 - fd);

  out.fraction = fd + gain;
  out.excessKWh = std::max(0.0, in.excessKWh - gain * L);
  return out;
}

}  // namespace pvo::calc
