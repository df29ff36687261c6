#!/usr/bin/env python3
"""Rebuild the weather files that ship in data/ from a folder of EPW weather files.

Every EPW file of the folder (NAME.epw or NAME.epw.gz) becomes one location, through
`pvorvano-cli weather import-epw`. Sites whose LOCATION line names the country USA go to
USA.WEA, all others to WORLD.WEA. Within each file the locations are sorted by name
(case-insensitive), so that record numbers follow the alphabet.

The same run writes epw/index.tsv in the output folder: one line per location, the weather
file name, the record name and the EPW file name it came from, separated by tabs, in record
order. The program's hourly check finds the current location's EPW there (the EPW files
themselves ship in the epw/ folder beside the index, under the same names).

Usage: tools/build_weather.py [--epw-dir DIR] [--out-dir DIR] [--cli PATH]
Defaults: the EPW folder ../shared/weather/epw beside the project, the output folder data/,
and the newest pvorvano-cli found under build*/bin of the project.
Python 3 standard library only.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

PROJECT = Path(__file__).resolve().parent.parent
US_FILE = "USA.WEA"
WORLD_FILE = "WORLD.WEA"
# `weather list` prints: number, two blanks, the name padded to 32 characters, then "  lat".
LIST_LINE = re.compile(r"^\s*(\d+)  (.{32})  lat ")


def find_cli():
    candidates = [p for p in PROJECT.glob("build*/bin/pvorvano-cli") if os.access(p, os.X_OK)]
    if not candidates:
        sys.exit("build_weather: no pvorvano-cli under build*/bin; build it or pass --cli")
    return max(candidates, key=lambda p: p.stat().st_mtime)


def country_of(epw):
    """The country field of the LOCATION line (the file's first line)."""
    opener = gzip.open if epw.read_bytes()[:2] == b"\x1f\x8b" else open
    with opener(epw, "rt", encoding="latin-1") as f:
        fields = f.readline().split(",")
    if not fields or fields[0].strip().upper() != "LOCATION" or len(fields) < 4:
        sys.exit(f"build_weather: {epw}: the first line is not an EPW LOCATION line")
    return fields[3].strip().upper()


def run_cli(cli, *args):
    result = subprocess.run([str(cli), *map(str, args)], capture_output=True, text=True,
                            encoding="utf-8")
    if result.returncode != 0:
        sys.exit(f"build_weather: pvorvano-cli {' '.join(map(str, args[:2]))} failed:\n"
                 f"{result.stderr.strip()}")
    return result.stdout


def listed_names(cli, wea):
    names = []
    for line in run_cli(cli, "weather", "list", wea).splitlines():
        match = LIST_LINE.match(line)
        if not match:
            sys.exit(f"build_weather: unexpected line from 'weather list': {line!r}")
        names.append(match.group(2).rstrip())
    return names


def build(cli, epws, target):
    """Import `epws` into `target`, sorted by the names the import gives them."""
    with tempfile.TemporaryDirectory(dir=target.parent) as tmp:
        # First pass, in file-name order, only to learn each site's name. The names do not
        # depend on the order: a name shared by two sites becomes the name with the station
        # for both, whichever comes first.
        probe = Path(tmp) / "PROBE.WEA"
        run_cli(cli, "weather", "import-epw", probe, *epws)
        names = listed_names(cli, probe)
        if len(names) != len(epws):
            sys.exit(f"build_weather: {len(epws)} EPW files gave {len(names)} locations")
        order = sorted(range(len(epws)), key=lambda i: (names[i].casefold(), epws[i].name))

        final = Path(tmp) / target.name
        run_cli(cli, "weather", "import-epw", final, *[epws[i] for i in order])
        final_names = listed_names(cli, final)
        if final_names != [names[i] for i in order]:
            sys.exit("build_weather: site names changed with the order of import")
        os.replace(final, target)
    return final_names, [epws[i] for i in order]


INDEX_FILE = "index.tsv"
INDEX_HEADING = "# weather file\trecord name\tEPW file\n"


def write_index(path, rows):
    """The EPW each record came from, one tab-separated line per record."""
    path.parent.mkdir(parents=True, exist_ok=True)
    # Windows-1252, as the names are in the weather files, so that they compare byte for byte.
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        f.write(INDEX_HEADING)
        for wea, name, epw in rows:
            if "\t" in name or "\n" in name:
                sys.exit(f"build_weather: record name {name!r} cannot go in the index")
            f.write(f"{wea}\t{name}\t{epw}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--epw-dir", type=Path, default=PROJECT.parent / "shared/weather/epw")
    parser.add_argument("--out-dir", type=Path, default=PROJECT / "data")
    parser.add_argument("--cli", type=Path, default=None)
    args = parser.parse_args()
    cli = args.cli or find_cli()

    epws = sorted(p for p in args.epw_dir.iterdir()
                  if p.is_file() and re.search(r"\.epw(\.gz)?$", p.name, re.IGNORECASE))
    if not epws:
        sys.exit(f"build_weather: no EPW files in {args.epw_dir}")
    groups = {US_FILE: [], WORLD_FILE: []}
    for epw in epws:
        groups[US_FILE if country_of(epw) == "USA" else WORLD_FILE].append(epw)

    args.out_dir.mkdir(parents=True, exist_ok=True)
    total = 0
    index_rows = []
    for file_name, members in groups.items():
        target = args.out_dir / file_name
        if not members:
            if target.exists():
                target.unlink()
            continue
        names, ordered = build(cli, members, target)
        index_rows += [(file_name, name, epw.name) for name, epw in zip(names, ordered)]
        total += len(names)
        print(f"{target}: {len(names)} locations")
    index = args.out_dir / "epw" / INDEX_FILE
    write_index(index, index_rows)
    print(f"{index}: {len(index_rows)} locations")
    print(f"{total} locations from {len(epws)} EPW files in {args.epw_dir}")


if __name__ == "__main__":
    main()
