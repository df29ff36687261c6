#!/usr/bin/env python3
"""Recomputes the README's table of the hourly check's error bars: the default design (data/
defaults.json: a 30 m2 flat plate facing south, utility interface) moved to four shipped sites
with the slope equal to the site's latitude, checked against each site's shipped EPW year with
both skies. Prints the table's rows as Markdown.

    tools/check_table.py [build/bin/pvorvano-cli]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "pvorvano-cli")
SITES = [  # record of USA.WEA, slope = latitude rounded to a degree
    ("Phoenix AZ", 33),
    ("Denver CO", 40),
    ("Seattle WA", 47),
    ("Anchorage AK", 61),
]


def epw_of(city):
    with open(os.path.join(ROOT, "data", "epw", "index.tsv"), encoding="utf-8") as index:
        for line in index:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[0] == "USA.WEA" and fields[1] == city:
                return os.path.join(ROOT, "data", "epw", fields[2])
    raise SystemExit(f"no EPW year for {city}")


def percent(x):
    return f"{x:+.1f} %".replace("+0.0 %", "0.0 %")


def main():
    with open(os.path.join(ROOT, "data", "defaults.json"), encoding="utf-8") as f:
        defaults = json.load(f)
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(ROOT, "data", "USA.WEA"), work)
        print("| site (slope) | isotropic sky: per month / year | Perez sky: per month / year |")
        print("|---|---|---|")
        for city, slope in SITES:
            design = json.loads(json.dumps(defaults))
            design["location"]["city"] = city
            design["systemParameters"]["utility interface"]["arrayRows"]["flat-plate"][
                "Array slope"] = float(slope)
            source = os.path.join(work, "design.json")
            pvo = os.path.join(work, "design.PVO")
            with open(source, "w", encoding="utf-8") as f:
                json.dump(design, f)
            subprocess.run([CLI, "make-defaults", source, pvo], check=True,
                           stdout=subprocess.DEVNULL)
            cells = []
            for sky in ("isotropic", "perez"):
                out = subprocess.run([CLI, "check", pvo, "--epw", epw_of(city), "--sky", sky,
                                      "--format", "json"], check=True, capture_output=True,
                                     text=True).stdout
                bar = json.loads(out)["errorBar"]
                cells.append(f"{percent(bar['minMonthPct'])} .. {percent(bar['maxMonthPct'])}"
                             f" / {percent(bar['yearPct'])}")
            print(f"| {city} ({slope}°) | {cells[0]} | {cells[1]} |")


if __name__ == "__main__":
    main()
