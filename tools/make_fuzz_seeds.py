#!/usr/bin/env python3
"""Makes the seed corpora of the fuzz targets in fuzz/corpus/<target>/.

Parameter, weather, load and recent-file seeds are written by the program's own writers
(the fuzz_seed_writer executable of a fuzz build). EPW files are a format the program only
reads, so their seeds are made here: small synthetic typical years in the EPW layout, plain
and gzip-compressed, and a file cut short after two days.

    tools/make_fuzz_seeds.py [--build-dir build-fuzz] [--out fuzz/corpus]

Uses the Python standard library only. The output is deterministic.
"""

import argparse
import gzip
import math
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

HEADER = [
    "LOCATION,Testville,NM,USA,Synthetic,723650,35.05,-106.62,-7.0,1619.0",
    "DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,12,-7.5,-5.1,"
    "-16.3,0.9,-3.1,Cooling,7,14.3,35.1,16.2,33.9,16.1",
    "TYPICAL/EXTREME PERIODS,0",
    "GROUND TEMPERATURES,0",
    "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0",
    "COMMENTS 1,synthetic year for fuzzing",
    "COMMENTS 2,",
    "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31",
]

DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def hourly_line(month, day, hour, leap):
    """One hourly line with the fields the importer uses (month, day, hour, dry-bulb and
    dew-point temperature, station pressure, global horizontal radiation, albedo); the others
    are left empty, which the format reads as missing."""
    season = math.cos((month - 7) * math.pi / 6)  # 1 in July, -1 in January
    sun = max(0.0, math.sin((hour - 6.5) * math.pi / 13)) if 6 < hour < 20 else 0.0
    dry = round(14 + 12 * season + 6 * sun - 2 * ((day * 7 + hour) % 3))
    dew = dry - 6 - (day % 4)
    ghi = round((500 + 350 * season) * sun * (0.6 + 0.4 * ((day * 13) % 5) / 4))
    fields = [""] * 33
    fields[0] = "2000" if leap else "1999"
    fields[1], fields[2], fields[3] = str(month), str(day), str(hour)
    fields[6], fields[7] = str(dry), str(dew)
    fields[9] = "83500" if (day + hour) % 5 else ""  # now and then missing
    fields[13] = str(ghi)
    fields[32] = "0.18" if month in (6, 7, 8) else "0.3"
    return ",".join(fields)


def epw_text(leap=False, days_limit=None):
    lines = list(HEADER)
    count = 0
    for month, days in enumerate(DAYS, start=1):
        if leap and month == 2:
            days = 29
        for day in range(1, days + 1):
            if days_limit is not None and count >= days_limit:
                return "\r\n".join(lines) + "\r\n"
            count += 1
            for hour in range(1, 25):
                lines.append(hourly_line(month, day, hour, leap))
    return "\r\n".join(lines) + "\r\n"


def gz(data):
    # mtime 0 keeps the bytes the same from run to run
    return gzip.compress(data, compresslevel=9, mtime=0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=str(ROOT / "build-fuzz"),
                        help="fuzz build holding bin/fuzz_seed_writer")
    parser.add_argument("--out", default=str(ROOT / "fuzz" / "corpus"))
    args = parser.parse_args()

    writer = pathlib.Path(args.build_dir) / "bin" / "fuzz_seed_writer"
    if not writer.exists():
        sys.exit(f"{writer} not found: build the fuzz targets first "
                 "(cmake --build <build-dir> --target fuzz_seed_writer)")
    out = pathlib.Path(args.out)
    for target in ("param_file", "weather_file", "load_file", "recent_files", "epw_import",
                   "epw_gzip"):
        shutil.rmtree(out / target, ignore_errors=True)
    subprocess.run([str(writer), str(out)], check=True)

    year = epw_text().encode("ascii")
    leap_year = epw_text(leap=True).encode("ascii")
    two_days = epw_text(days_limit=2).encode("ascii")

    epw = out / "epw_import"
    epw.mkdir(parents=True, exist_ok=True)
    (epw / "year.epw.gz").write_bytes(gz(year))
    (epw / "leap.epw.gz").write_bytes(gz(leap_year))
    half = len(year) // 2
    (epw / "two_members.epw.gz").write_bytes(gz(year[:half]) + gz(year[half:]))
    (epw / "two_days.epw").write_bytes(two_days)

    # The gzip target compresses its input itself; the first byte chooses one or two gzip
    # members and how much of the stream to cut off (0 = a complete single member).
    gzip_target = out / "epw_gzip"
    gzip_target.mkdir(parents=True, exist_ok=True)
    (gzip_target / "year.txt").write_bytes(b"\x00" + year)
    (gzip_target / "two_days.txt").write_bytes(b"\x01" + two_days)

    total = sum(f.stat().st_size for f in out.rglob("*") if f.is_file())
    print(f"seed corpora in {out}: {total} bytes")
    if total > 1_000_000:
        sys.exit("seed corpora exceed 1 MB")


if __name__ == "__main__":
    main()
