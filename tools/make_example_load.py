#!/usr/bin/env python3
"""Writes the example measured load series data/example-household-load.csv and the table and
spread it must import to, data/example-household-load.expected.tsv.

The series is generated, not measured. Assumptions:

- a household in Denver CO (time zone America/Denver), the calendar year 2023, hourly meter
  readings of the energy used in each hour in kWh, time stamps in clock time with their UTC
  offset (-07:00 in winter, -06:00 while daylight saving is on), each marking the start of its
  hour;
- the household's average day of month m, hour h (local standard time), is B[m][h] in W:
  a base load of 576 W (fridge, freezer, standby, ventilation, water heating spread over the
  day); a morning peak at 7 h and an evening peak at 19 h (local standard
  time; people keep to the clock, which runs an hour ahead in summer, so in summer the peaks
  come an hour earlier in standard time); air conditioning in the afternoons of June to
  September; longer lighting and heating fans in the mornings and evenings of November to
  February; the whole profile scaled to about 9,700 kWh a year, a little below the average US
  home's 10,800 kWh. Every B is a multiple of 4 W;
- from day to day, hour h of a day of month m uses B[m][h] * (1 + c[h] * z), with c[h] = 1/2
  from 17 to 22 h (cooking, laundry and television come and go) and 1/4 otherwise, and z = +1
  on half of the days, -1 on the other half and 0 on the middle day of a month with an odd
  number of days, the days drawn for each month and hour by a fixed pseudo-random shuffle.

So each reading is a whole number of Wh, the month's mean of hour h is exactly B[m][h], and
the root-mean-square deviation of the days from it is c[h] * B[m][h] * sqrt(k/D) (D days in
the month, k of them with z = +-1). The "% standard deviation of load" follows in closed form:

    sigma = 100 * sum_m N_m sum_h c[h] B[m][h] sqrt(k_m/D_m) / sum_m N_m sum_h B[m][h]

with N_m the days of month m (31, 28, 31, ...). The expected file holds B (12 lines of 24
values, W) and sigma.
"""

import datetime as dt
import math
import pathlib
import random
import sys
from zoneinfo import ZoneInfo

YEAR = 2023
ZONE = ZoneInfo("America/Denver")
STANDARD = dt.timezone(dt.timedelta(hours=-7))
DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def base_profile(m, h):
    """B[m][h] in W for month m (1..12) and hour h (1..24, the hour h-1 to h)."""
    t = h - 0.5  # the hour's middle, local standard time
    summer = m in (4, 5, 6, 7, 8, 9, 10)  # daylight saving months, roughly
    shift = 1.0 if summer else 0.0
    w = 240.0
    w += 420.0 * math.exp(-(((t + shift) - 7.5) / 1.2) ** 2)   # morning
    w += 780.0 * math.exp(-(((t + shift) - 19.5) / 2.0) ** 2)  # evening
    if m in (6, 7, 8, 9):
        heat = {6: 0.6, 7: 1.0, 8: 0.9, 9: 0.4}[m]
        w += heat * 900.0 * math.exp(-((t - 16.0) / 3.0) ** 2)  # air conditioning
    if m in (11, 12, 1, 2):
        cold = {11: 0.5, 12: 1.0, 1: 1.0, 2: 0.7}[m]
        w += cold * 260.0 * (math.exp(-((t - 7.0) / 1.5) ** 2) + math.exp(-((t - 20.0) / 2.5) ** 2))
    w *= 2.4  # to about 9,700 kWh a year, near the average US home's use
    return 4 * round(w / 4)


def spread(h):
    return 0.5 if 18 <= h <= 22 else 0.25


def main():
    out_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "data"
    rng = random.Random(20230101)
    B = [[base_profile(m, h) for h in range(1, 25)] for m in range(1, 13)]
    # z[m][h] is the list of day factors of the month's days.
    z = []
    for m in range(12):
        d = DAYS[m]
        row = []
        for h in range(24):
            factors = [1] * (d // 2) + [-1] * (d // 2)
            rng.shuffle(factors)
            if d % 2:
                factors.insert(d // 2, 0)
            row.append(factors)
        z.append(row)

    lines = ["timestamp,energy (kWh)"]
    start = dt.datetime(YEAR, 1, 1, tzinfo=STANDARD)
    for i in range(365 * 24):
        t = start + dt.timedelta(hours=i)  # local standard time
        m, d, h = t.month - 1, t.day - 1, t.hour
        wh = B[m][h] * (1 + spread(h + 1) * z[m][h][d])
        assert wh == int(wh)
        clock = t.astimezone(ZONE)
        off = clock.utcoffset()
        sign = "-" if off < dt.timedelta(0) else "+"
        minutes = abs(int(off.total_seconds())) // 60
        stamp = clock.strftime("%Y-%m-%dT%H:%M") + f"{sign}{minutes // 60:02d}:{minutes % 60:02d}"
        lines.append(f"{stamp},{int(wh) // 1000}.{int(wh) % 1000:03d}")

    num = den = 0.0
    for m in range(12):
        k = 2 * (DAYS[m] // 2)
        for h in range(24):
            num += DAYS[m] * spread(h + 1) * B[m][h] * math.sqrt(k / DAYS[m])
            den += DAYS[m] * B[m][h]
    sigma = 100 * num / den

    (out_dir / "example-household-load.csv").write_text("\n".join(lines) + "\n", newline="\n")
    expected = ["# month\tB[h = 1..24] (W)"]
    for m in range(12):
        expected.append(str(m + 1) + "\t" + "\t".join(str(v) for v in B[m]))
    expected.append(f"sigma\t{sigma:.17g}")
    (out_dir / "example-household-load.expected.tsv").write_text("\n".join(expected) + "\n", newline="\n")
    print(f"sigma {sigma:.17g} %, {sum(DAYS[m] * sum(B[m]) for m in range(12)) / 1000:.1f} kWh a year")


if __name__ == "__main__":
    main()
