// The plain reference of the performance calculation (see literal_method.h): one function per
// step, the step's quantities as local variables or as fields of Calc (the values a step
// leaves for the next one), each formula in the order of its terms. Nothing is computed ahead
// of its use.
#include "core/calc/literal_method.h"

#include <cmath>
#include <cstddef>

namespace pvo::testing {
namespace {

using model::UnitSystemType;

constexpr double kDegreeFactor = 0.017453;  // degrees -> radians (multiply), back (divide)
constexpr double kPi = 3.1415927;
constexpr int kDeclination[13] = {0, -21, -13, -2, 9, 19, 23, 21, 13, 2, -10, -19, -23};
constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kBeamTable[10] = {1.0, 0.999, 0.998, 0.995, 0.986, 0.964, 0.91, 0.781, 0.49, 0.0};

/// The quantities one step leaves for the next, as the calculation keeps them between steps.
struct Calc {
  const model::ProgramState* state = nullptr;
  bool english = false;
  int arrayKind = 1;
  int systemKind = 1;
  int nSys = 8;
  double p[31] = {};  // the month's parameter vector, p[2 ..]

  // Start of the calculation.
  double latitude = 0;  // phi [degrees]
  double cosPhi = 1;
  double sinPhi = 0;

  // Month: its number, the array parameters, the month step's state.
  int m = 1;
  double C = 1;  // concentration ratio
  double flatCosBeta = 1, flatSinBeta = 0, flatGamma = 0;
  bool noSunrise = false;
  double H0 = 1e-5, KT = 0, E0 = 0, ws = 0, a = 0, b = 0;

  // Hour step outputs.
  double IT = 0, ITflat = 0, V = 0, kt = 0, d = 0, Rb = 0, R = 0, Rflat = 0, I0h = 0;
  double cosTheta = 0, cosBeta = 1, F = 1, D = 0, E = 0;
};

double cosDecl(int m) {
  return std::cos(kDegreeFactor * kDeclination[m]);
}
double sinDecl(int m) {
  return std::sin(kDegreeFactor * kDeclination[m]);
}

/// Arcsine as arctan(x / sqrt(1 - x²)).
double arcsine(double x) {
  // Program rule: a sine a hair past +-1 from rounding is taken as +-1 (the square root of a
  // negative number has no value).
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  return std::atan(x / std::sqrt(1 - x * x));
}

/// arctan(y / x). Program rule: 0 / 0 is taken as an angle of 0.
double arctanOf(double y, double x) {
  if (y == 0 && x == 0) return 0;
  return std::atan(y / x);
}

/// cos theta = cos(gamma - gamma_s) sin theta_z sin beta + cos theta_z cos beta; 1 or more
/// becomes 0.9999.
double incidence(double gamma, double gammaS, double sinZ, double cosZ, double sinBeta,
                 double cosBeta) {
  const double c = std::cos(gamma - gammaS) * sinZ * sinBeta + cosZ * cosBeta;
  if (c >= 1) return 0.9999;
  return c;
}

void monthStep(Calc& c) {
  const int dm = kDeclination[c.m];
  const double cd = cosDecl(c.m);
  const double sd = sinDecl(c.m);
  c.H0 = 1e-5;
  c.KT = 0;
  c.E0 = 0;
  double x = (sd / cd) * (c.sinPhi / c.cosPhi);
  if (x < -1) {
    c.noSunrise = true;
    return;
  }
  c.noSunrise = false;
  if (x > 1) x = 0.9999;
  c.ws = std::acos(-x);
  c.E0 = 1 - 0.033 * dm / 23.45;
  const double Isc = c.english ? 428.0 : 4871.0;
  c.H0 = (24 / kPi) * Isc * c.E0 * (c.cosPhi * cd * std::sin(c.ws) + c.ws * c.sinPhi * sd);
  const double H = c.state->CurrentDataRec.H9[static_cast<std::size_t>(c.m)].toDouble();
  c.KT = H / c.H0;
  c.a = 0.409 + 0.5016 * std::sin(c.ws - 1.047);
  c.b = 0.661 - (c.a - 0.409) * 0.9503588516746411;
}

void hourStep(Calc& c, int t) {
  const double w = (t - 12.5) * 15 * kDegreeFactor;
  if (c.noSunrise || std::abs(w) > c.ws) {
    c.IT = 0;
    return;
  }
  const int dm = kDeclination[c.m];
  const double cd = cosDecl(c.m);
  const double sd = sinDecl(c.m);
  const double cosZ = cd * c.cosPhi * std::cos(w) + sd * c.sinPhi;
  const double thetaZ = std::acos(cosZ);
  const double sinZ = std::sin(thetaZ);

  // Solar azimuth.
  const double gammaPrime = arcsine(std::sin(w) * cd / sinZ);
  int C1 = 1;
  const double q = (c.cosPhi / c.sinPhi) * (sd / cd);
  if (std::abs(q) <= 1 && std::abs(w) > std::acos(q)) C1 = -1;
  int C2 = 1;
  if (c.latitude * (c.latitude - dm) < 0) C2 = -1;
  const int C3 = w >= 0 ? 1 : -1;
  const double gammaS = C1 * C2 * gammaPrime + (1 - C1 * C2) / 2.0 * C3 * kPi;

  c.I0h = 4871.0 / 3.6 * c.E0 * cosZ;
  c.kt = (c.a + c.b * std::cos(w)) * c.KT;
  c.d = ((-1.76 * c.kt + 3.372) * c.kt - 3.023) * c.kt + 1.317;

  const int n = c.nSys;
  double cosTheta = 0;
  double cosBeta = 1;
  double F = 1;
  switch (c.arrayKind) {
    case 1:
      cosBeta = c.flatCosBeta;
      cosTheta = incidence(c.flatGamma, gammaS, sinZ, cosZ, c.flatSinBeta, c.flatCosBeta);
      break;
    case 2: {
      const double slope = c.p[n + 2];
      const double gamma = kDegreeFactor * c.p[n + 3];
      const double beta = kDegreeFactor * slope;
      cosBeta = std::cos(beta);
      cosTheta = incidence(gamma, gammaS, sinZ, cosZ, std::sin(beta), std::cos(beta));
      const double alphaNS =
          arctanOf(std::cos(gamma - gammaS) * sinZ, cosZ) / kDegreeFactor - slope;
      const double alphaEW = arctanOf(std::sin(gamma - gammaS) * sinZ, cosTheta) / kDegreeFactor;
      const double tested = c.p[n + 4] == 2 ? alphaEW : alphaNS;
      F = c.p[n + 6] >= std::abs(tested) ? 1 : 0;
      break;
    }
    case 3: {
      const double axisSlope = c.p[n + 2] == 0 ? 0.1 : c.p[n + 2];
      const double betaA = kDegreeFactor * axisSlope;
      const double gammaA = kDegreeFactor * c.p[n + 3];
      const double cosThetaAxis =
          incidence(gammaA, gammaS, sinZ, cosZ, std::sin(betaA), std::cos(betaA));
      double gamma =
          gammaA + arctanOf(std::sin(gammaS - gammaA) * sinZ, cosThetaAxis * std::sin(betaA));
      const int C1a = (gamma - gammaA) * (gammaS - gammaA) < 0 ? 1 : 0;
      const int C2a = gammaS - gammaA >= 0 ? 1 : -1;
      gamma = gamma + C1a * C2a * kPi;
      double beta = std::atan(std::tan(betaA) / std::cos(gamma - gammaA));
      if (beta < 0) beta = beta + kPi;
      cosBeta = std::cos(beta);
      cosTheta = incidence(gamma, gammaS, sinZ, cosZ, std::sin(beta), std::cos(beta));
      break;
    }
    case 4:
      cosBeta = cosZ;
      cosTheta = 1;
      break;
  }
  c.cosTheta = cosTheta;
  c.cosBeta = cosBeta;
  c.F = F;

  const double C = c.C;
  c.Rb = F * cosTheta / cosZ;
  if (c.Rb < 0) c.Rb = 0;
  c.D = (1 + cosBeta) / (2 * C) - c.Rb;
  const double rho = c.state->CurrentDataRec.rho[static_cast<std::size_t>(c.m)].toDouble();
  c.E = rho * (1 - cosBeta) / (2 * C);
  c.R = c.Rb + (c.d * c.D + c.E) / C;
  c.IT = c.kt * c.I0h * c.R * C;
  c.Rflat = (1 - c.d) * c.Rb + c.d * (1 + cosBeta) / 2 + c.E * C;
  c.ITflat = c.Rflat * c.kt * c.I0h;
  if (c.IT > 0 && c.I0h > 0) {
    const double Rb = c.Rb, D = c.D, E = c.E, kt = c.kt;
    c.V = ((0.0544 * std::log(kt) + 0.1456) * (2 * Rb * D + 2 * D * E) +
           (Rb * Rb + 2 * E * Rb + E * E) * (0.9226 * kt - 0.1551) +
           D * D * kt * (0.2769 - 0.3184 * kt)) *
          (c.I0h * c.I0h) / c.IT / C;
  } else {
    c.V = 0;
  }
}

double beamModifier(double cosTheta) {
  if (cosTheta < 0 || cosTheta > 1) return 0;
  const double theta = std::acos(cosTheta) / kDegreeFactor;
  const int i = static_cast<int>(std::trunc(theta / 10));
  if (i >= 9) return kBeamTable[9];
  return kBeamTable[i] + (theta / 10 - i) * (kBeamTable[i + 1] - kBeamTable[i]);
}

double overallModifier(const Calc& c) {
  return (0.91 * c.d * (1 + c.cosBeta) / (2 * c.C) + (1 - c.d) * c.Rb * beamModifier(c.cosTheta) +
          0.91 * c.E) /
         c.R;
}

/// The excess fraction at the critical level I.
double excessFraction(const Calc& c, double I) {
  const double cd = cosDecl(c.m);
  const double Xm =
      1.85 + (0.169 * c.Rflat - 0.0696 * c.cosBeta) / (c.kt * c.kt) - 0.981 * c.kt / (cd * cd);
  const double Xc = I / (c.I0h * c.kt * c.R);
  if (Xc < 0) return 1;
  if (Xc >= Xm) return 0;
  const double s = 1 - Xc / Xm;
  // Program rule: at X_m = 2, where g is unbounded, the curve's limit s².
  if (Xm == 2) return s * s;
  const double g = (Xm - 1) / (2 - Xm);
  return std::abs(std::abs(g) - std::sqrt(g * g + (1 + 2 * g) * (s * s)));
}

double loadAveragedExcess(const Calc& c, double Ic, double sigma) {
  const double phi0 = excessFraction(c, Ic);
  if (sigma < 0) return phi0;
  const double weight[4] = {0, 1.0 / 6, 1.0 / 6, 1.0 / 12};
  double phi = phi0 / 6;
  for (int k = 1; k <= 3; ++k) {
    phi = phi + weight[k] * (excessFraction(c, Ic * (1 + k * sigma / 300)) +
                             excessFraction(c, Ic * (1 - k * sigma / 300)));
  }
  // Program rule: the weights' rounding may leave 1 + 2e-16; a fraction stays at most 1.
  if (phi > 1) phi = 1;
  return phi;
}

double ambientTemperature(const Calc& c, int t) {
  const double ts = 6.2831854 * (t - 1) / 24;
  const double A = 25.8 * c.KT - 5.21;
  const double T9 = c.state->CurrentDataRec.T9[static_cast<std::size_t>(c.m)].toDouble();
  double Ta = T9 + A * (0.4632 * std::cos(ts - 3.805) + 0.0984 * std::cos(2 * ts - 0.36) +
                        0.0168 * std::cos(3 * ts - 0.822) + 0.0138 * std::cos(4 * ts - 3.513));
  if (c.english) Ta = (Ta - 32) / 1.8;
  return Ta;
}

/// Writes month m's monthly values into `params`.
void putMonthlyValues(const model::ProgramState& s, model::ParamBlock& params, int m) {
  for (int r = 1; r <= 18; ++r) {
    const auto& record = s.MonthData[static_cast<std::size_t>(r)];
    if (!record) continue;
    const double code = (*record)[0].toDouble();
    if (code == 0) continue;
    const int W = static_cast<int>(std::trunc(code / 1000));
    if (W != 1 && W != 2) continue;
    const int e =
        static_cast<int>(std::trunc(code - 1000 * W - 100 * std::trunc((code - 1000 * W) / 100)));
    if (e < 0 || e > 30) continue;
    const int T = static_cast<int>(std::trunc((code - 1000 * W) / 100));
    // Program rule: kind 0 names no slot and item 0 is a slot's unit system; neither is
    // written.
    if (T < 1 || T > 9 || e == 0) continue;
    params.raw(W, T, e) = (*record)[static_cast<std::size_t>(m)];
  }
}

/// The storage correction of a battery month: the final fraction f_m and the excess left.
void storageCorrection(const Calc& c, double fd, double Lm, double& ES, double& fm) {
  const double etaPc = c.p[7];
  const double Cb = c.p[9] * 1000;
  const double etaB = c.p[10];
  fm = 1;
  double df = 0;
  if (Lm > 0) {
    const double Cs = etaPc * Cb * (kDays[c.m] / 1000.0) / Lm;
    double X = 1 - fd;
    if (Cs < X) X = Cs;
    const double Y = etaB * ES / Lm;
    if (Cs == 0 || c.KT == 0) {
      // Program rule: no capacity (X = 0) or no radiation (hence Y = 0) stores nothing,
      // where the correlation's terms f_d / C_s and 1 / K_T have no value.
      df = 0;
    } else {
      const double D = 1.315 - 0.1059 * fd / Cs - 0.1847 / c.KT;
      const double Dp = (1 - std::exp(-0.1 * (Cs * Cs))) * (1 - D) + D;
      if (Dp == 0) {
        // Program rule: the linear equation's root, the limit of the smaller root.
        df = X + Y != 0 ? X * Y / (X + Y) : 0;
      } else {
        double q = (Y + X) * (Y + X) - 4 * Dp * Y * X;
        if (q < 0) q = 0;
        df = ((Y + X) - std::sqrt(q)) * (0.5 / Dp);
      }
    }
    // Program rule: storage cannot meet more than the load the array left unmet.
    if (df > 1 - fd) df = 1 - fd;
    fm = fd + df;
  }
  ES = ES - df * Lm;
  if (ES < 0) ES = 0;
}

}  // namespace

LiteralResults literalCalcPerformance(const model::ProgramState& state) {
  LiteralResults out;
  Calc c;
  c.state = &state;
  c.english = state.Units == UnitSystemType::Eng;
  c.systemKind = state.CalcSystemType;
  c.arrayKind = state.ArrayType;
  c.nSys = c.systemKind == 2 ? 10 : 8;
  const int nArr = c.arrayKind == 1 ? 3 : c.arrayKind == 2 ? 6 : c.arrayKind == 3 ? 4 : 2;
  c.latitude = state.CurrentDataRec.Latitude.toDouble();
  c.cosPhi = std::cos(kDegreeFactor * c.latitude);
  c.sinPhi = std::sin(kDegreeFactor * c.latitude);

  model::ParamBlock params = state.Params;
  double arrayArea = 0;
  double fm[13] = {};

  for (int m = 1; m <= 12; ++m) {
    const auto mi = static_cast<std::size_t>(m);
    c.m = m;
    // 1, 2: monthly values, then the parameter vector.
    putMonthlyValues(state, params, m);
    const int n = c.nSys;
    for (int i = 2; i <= n + nArr; ++i) c.p[i] = params.get(1, c.systemKind, i);

    // 3: array parameters.
    arrayArea = c.p[n + 1];
    if (c.arrayKind == 1) {
      c.C = 1;
      c.flatCosBeta = std::cos(kDegreeFactor * c.p[n + 2]);
      c.flatSinBeta = std::sin(kDegreeFactor * c.p[n + 2]);
      c.flatGamma = kDegreeFactor * c.p[n + 3];
    } else if (c.arrayKind == 2) {
      c.C = c.p[n + 5];
    } else if (c.arrayKind == 3) {
      c.C = c.p[n + 4];
    } else {
      c.C = c.p[n + 2];
    }

    // 4: month constants.
    const double Nk = kDays[m] / 1000.0;
    const double u = c.english ? 1.8 : 1.0;
    const double TN = c.english ? 68 : 20;
    const double EN = (200 + 600 * c.C) * u / (c.p[2] - TN);
    const double etaR = c.p[3];
    const double Tr = c.english ? (c.p[4] - 32) / 1.8 : c.p[4];
    double beta = c.p[5] * 0.001;
    if (c.english) beta = beta * 1.8;
    if (c.english) arrayArea = arrayArea * 0.0929;
    const double etaPt = c.p[6];
    const double etaPc = c.p[7];
    const double sigma = c.p[8];

    // 5: accumulators.
    double ES = 0, ED = 0, Qm = 0, Pm = 0;
    out.soldTable[mi][0] = 0;
    out.boughtTable[mi][0] = 0;
    double loadColumn0 = 0;

    // 6: month step.
    monthStep(c);

    // 7: hours.
    for (int t = 1; t <= 24; ++t) {
      const auto ti = static_cast<std::size_t>(t);
      const double L = state.Load[mi][ti];
      double phi = 0;
      hourStep(c, t);
      double Q = 0;
      double P = 0;
      if (c.IT > 0) {
        const double Kta = overallModifier(c);
        const double Ta = ambientTemperature(c, t);
        double eta =
            etaR * etaPt * Kta * (1 - beta * (Ta - Tr) - (beta / EN) * (1 - etaR * etaPt) * c.V);
        if (eta <= 0) {
          eta = 0;
          P = 0;
          phi = 0;
        } else {
          P = c.IT * arrayArea * eta;
          Q = c.ITflat * arrayArea * c.C * Nk;
          if (Q < 0) Q = 0;
          if (arrayArea <= 0) arrayArea = 1e-6;
          const double Ic = L / (c.C * arrayArea * etaPc * eta);
          phi = loadAveragedExcess(c, Ic, sigma);
        }
      }
      double Es = P * phi * etaPc;
      double Ed = etaPc * P * (1 - phi);
      // Program rule: the load uses at most what it draws; the rest of the conditioned output
      // is excess.
      if (Ed > L) {
        Ed = L;
        Es = etaPc * P - L;
      }
      const double fh = L > 0 ? Ed / L : 1;

      loadColumn0 = loadColumn0 + Nk * L;
      ES = ES + Es * Nk;
      ED = ED + Ed * Nk;
      Qm = Qm + Q;
      Pm = Pm + P * Nk;

      model::PerfResultRec& row = out.perfResults[mi][ti];
      row.Load = Nk * L;
      row.Buy = (1 - fh) * L * Nk;
      if (c.IT > 0) {
        row.Solar = Q;
        row.Efficiency = Q > 0 ? P * Nk / Q * 100 : 0;
        row.f = fh * 100;
        row.Sell = Es * Nk;
      } else {
        row.Solar = 0;
        row.Efficiency = 0;
        row.f = 0;
        row.Sell = 0;
      }
      out.soldTable[mi][ti] = Es * Nk;
      out.boughtTable[mi][ti] = row.Buy;
      out.soldTable[mi][0] = out.soldTable[mi][0] + out.soldTable[mi][ti];
      out.boughtTable[mi][0] = out.boughtTable[mi][0] + out.boughtTable[mi][ti];
    }

    // 8: month results.
    model::PerfResultRec& month = out.perfResults[mi][0];
    month.Solar = Qm;
    month.Efficiency = Qm > 0 ? Pm / Qm * 100 : 0;
    month.Load = loadColumn0;
    const double fd = loadColumn0 > 0 ? ED / loadColumn0 : 1;
    month.f = fd * 100;
    month.Sell = out.soldTable[mi][0];
    month.Buy = out.boughtTable[mi][0];
    out.loadKWh[mi] = loadColumn0;

    // 9: storage.
    if (c.systemKind == 2) {
      double f = 1;
      storageCorrection(c, fd, loadColumn0, ES, f);
      month.Sell = ES;
      month.f = f * 100;
      month.Buy = (1 - f) * loadColumn0;
      fm[m] = f;
    } else {
      fm[m] = fd;
    }
  }

  // The year.
  model::PerfResultRec& year = out.perfResults[13][0];
  double solar = 0, effSolar = 0, load = 0, sell = 0, unmet = 0;
  for (int m = 1; m <= 12; ++m) {
    const model::PerfResultRec& r = out.perfResults[static_cast<std::size_t>(m)][0];
    solar = solar + r.Solar;
    effSolar = effSolar + r.Efficiency * r.Solar;
    load = load + r.Load;
    sell = sell + r.Sell;
    unmet = unmet + (1 - fm[m]) * r.Load;
  }
  year.Solar = solar;
  year.Efficiency = solar == 0 ? 0 : effSolar / solar;
  year.Load = load;
  year.Sell = sell;
  year.Buy = unmet;
  year.f = load > 0 ? (1 - unmet / load) * 100 : 100;
  out.annualLoad = year.Load;
  out.annualBought = year.Buy;
  out.arrayArea = arrayArea;
  return out;
}

}  // namespace pvo::testing
