#pragma once
// Monthly battery-storage correction: how much of a month's excess array energy a battery of
// given capacity shifts to the hours of deficit, raising the month's solar fraction.

namespace pvo::calc {

/// One month of a battery-storage system after its hourly calculation.
struct StorageInput {
  double directFraction = 1;          // f_d: load fraction met directly by the array [-]
  double loadKWh = 0;                 // L_m: the month's load [kWh]
  double excessKWh = 0;               // E_S: the month's output in excess of the load [kWh]
  double conditioningEfficiency = 1;  // eta_pc [-]
  double capacityWh = 0;              // C_b: effective battery capacity [Wh]
  int days = 30;                      // N_m: days of the month
  double clearnessIndex = 0;          // K-bar_T of the month [-]
  double batteryEfficiency = 1;       // eta_b: fraction of stored energy delivered back [-]
};

struct StorageResult {
  double fraction = 1;   // f_m: the month's final solar fraction [-]
  double excessKWh = 0;  // the month's excess left after storage, never negative [kWh]
};

/// The storage correction of month m:
///   C_s = eta_pc C_b (N_m / 1000) / L_m, X = min(1 - f_d, C_s), Y = eta_b E_S / L_m,
///   D = 1.315 - 0.1059 f_d / C_s - 0.1847 / K-bar_T, D' = (1 - e^(-0.1 C_s²))(1 - D) + D,
///   delta-f = the smaller root of D' d² - (X + Y) d + XY = 0,
/// then f_m = f_d + delta-f and E_S reduced by delta-f L_m.
/// delta-f is at most 1 - f_d: storage cannot cover more than the load. A battery that holds
/// nothing (C_s = 0) or a month without radiation (K-bar_T = 0, hence no excess) shifts
/// nothing: delta-f = 0, the limit of the correlation there. A month without load keeps
/// f_m = 1 and its excess.
StorageResult storageCorrection(const StorageInput& in);

/// The smaller root of D' d² - (X + Y) d + XY = 0 in the form
/// ((X + Y) - sqrt((X + Y)² - 4 D' X Y)) / (2 D'), a negative discriminant taken as 0.
/// For D' = 0 the equation is linear and its root X Y / (X + Y) (0 when X + Y = 0) is the
/// limit of the smaller root.
double storageFractionGain(double deficit, double storable, double dPrime);

}  // namespace pvo::calc
