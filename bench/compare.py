#!/usr/bin/env python3
"""Runs the key benchmarks and compares them with the committed baseline of this machine type.

    bench/compare.py [--build build] [--repetitions 5] [--instructions]
    bench/compare.py --write-baseline        # after a deliberate change of speed
    bench/compare.py --markdown              # the README's performance table

Each benchmark's median CPU time over the repetitions is divided by the baseline's: a ratio
above --tolerance (default 1.25) is reported as SLOWER and the script exits with status 1 (the
wall-clock time, which shows the optimiser's gain from threads on an idle machine, is kept in
the baseline but not compared: on a shared machine it follows the load). Timings depend on what
else the machine runs; the load average is printed, and --instructions adds a count that does
not depend on it: the instructions of one run of each workload under valgrind --tool=callgrind
(pvorvano_bench_count run once and eleven times, the difference over ten).

Python 3 standard library only.
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BASELINE = os.path.join(HERE, "baseline.json")

# The benchmarks the guard watches, with what the README calls them.
KEY_BENCHMARKS = [
    ("BM_CalcPerformance/system:1/array:1", "CalcPerformance, flat plate, utility"),
    ("BM_CalcPerformance/system:1/array:3", "CalcPerformance, one-axis tracking, utility"),
    ("BM_CalcPerformance/system:2/array:1", "CalcPerformance, flat plate, battery storage"),
    ("BM_WeatherCheck/new_latitude:0", "Weather check, latitude seen before"),
    ("BM_WeatherCheck/new_latitude:1", "Weather check, new latitude"),
    ("BM_CalcEconomics/system:1", "CalcEconomics, utility"),
    ("BM_ParametricSweep", "Ten-point study of the array area"),
    ("BM_ParametricStudy/system:1", "Ten-point study of the slope (whole study)"),
    ("BM_Optimize/rows:2/lcs:0/threads:1/real_time", "Two-row optimiser, one thread"),
    ("BM_Optimize/rows:2/lcs:0/threads:2/real_time", "Two-row optimiser, two threads"),
    ("BM_HourlyYear/system:1/perez:0", "Hourly check, utility, isotropic sky"),
    ("BM_HourlyYear/system:1/perez:1", "Hourly check, utility, Perez sky"),
]

WORKLOADS = ["calc-flat-plate", "calc-one-axis", "study-area", "study-slope",
             "optimize-two-rows", "hourly-utility"]


def machine():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores"


def run_benchmarks(binary, repetitions):
    pattern = "^(" + "|".join(re.escape(name) for name, _ in KEY_BENCHMARKS) + ")$"
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([binary, f"--benchmark_filter={pattern}",
                        f"--benchmark_repetitions={repetitions}",
                        "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name, encoding="utf-8"))
    medians = {}
    for b in report["benchmarks"]:
        # The median of the repetitions; a single repetition reports its one run.
        wanted = "median" if repetitions > 1 else None
        if b.get("aggregate_name") != wanted:
            continue
        medians[b["run_name"]] = {"time": b["cpu_time"], "wall": b["real_time"],
                                  "unit": b["time_unit"]}
    return medians


def callgrind_instructions(binary, workload, repeats):
    with tempfile.NamedTemporaryFile() as out:
        run = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                              binary, workload, str(repeats)],
                             capture_output=True, text=True, check=True)
    match = re.search(r"I\s+refs:\s+([\d,]+)", run.stderr)
    return int(match.group(1).replace(",", ""))


def count_instructions(binary):
    counts = {}
    for w in WORKLOADS:
        once = callgrind_instructions(binary, w, 1)
        eleven = callgrind_instructions(binary, w, 11)
        counts[w] = (eleven - once) // 10
    return counts


def to_microseconds(entry, key="time"):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["unit"]]
    return entry[key] * scale


def shown(us):
    return f"{us / 1000:.3g} ms" if us >= 1000 else f"{us:.3g} µs"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"),
                        help="the build folder (bin/pvorvano_bench in it)")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--tolerance", type=float, default=1.25,
                        help="the largest ratio to the baseline that passes")
    parser.add_argument("--instructions", action="store_true",
                        help="also count instructions under callgrind (slow, load-independent)")
    parser.add_argument("--write-baseline", action="store_true",
                        help="store this run as the baseline of this machine type")
    parser.add_argument("--markdown", action="store_true",
                        help="print the README's performance table from the baseline")
    args = parser.parse_args()

    if args.markdown:
        base = json.load(open(BASELINE, encoding="utf-8"))
        print(f"Measured {base['date']} on {base['machine']} (load average "
              f"{base['load']:.2f}); medians of {base['repetitions']} repetitions.\n")
        print("| benchmark | CPU time | wall-clock time |")
        print("|---|---|---|")
        for name, label in KEY_BENCHMARKS:
            entry = base["benchmarks"].get(name)
            if entry is None:
                continue
            print(f"| {label} (`{name}`) | {shown(to_microseconds(entry))} | "
                  f"{shown(to_microseconds(entry, 'wall'))} |")
        print("\n| workload (`pvorvano_bench_count`) | instructions per run |")
        print("|---|---|")
        for w, n in base.get("instructions", {}).items():
            print(f"| `{w}` | {n:,} |")
        return 0

    bench = os.path.join(args.build, "bin", "pvorvano_bench")
    count = os.path.join(args.build, "bin", "pvorvano_bench_count")
    load = os.getloadavg()[0]
    print(f"machine: {machine()}; load average {load:.2f}")
    if load > (os.cpu_count() or 1):
        print("warning: the machine is busy; timings will be slow and noisy "
              "(--instructions gives a count that does not depend on it)")
    medians = run_benchmarks(bench, args.repetitions)
    counts = count_instructions(count) if args.instructions else {}

    if args.write_baseline:
        with open(BASELINE, "w", encoding="utf-8") as f:
            json.dump({"machine": machine(), "date": datetime.date.today().isoformat(),
                       "load": load, "repetitions": args.repetitions, "benchmarks": medians,
                       "instructions": counts}, f, indent=2, sort_keys=True)
            f.write("\n")
        print(f"baseline written: {BASELINE}")
        return 0

    base = json.load(open(BASELINE, encoding="utf-8"))
    print(f"baseline: {base['machine']}, {base['date']} (load average {base['load']:.2f})")
    slower = []
    print(f"{'benchmark':58} {'baseline':>10} {'now':>10} {'ratio':>7}")
    for name, _ in KEY_BENCHMARKS:
        if name not in medians or name not in base["benchmarks"]:
            print(f"{name:58} {'':>10} {'':>10}  missing")
            slower.append(name)
            continue
        then = to_microseconds(base["benchmarks"][name])
        now = to_microseconds(medians[name])
        ratio = now / then
        flag = "  SLOWER" if ratio > args.tolerance else ""
        if flag:
            slower.append(name)
        print(f"{name:58} {shown(then):>10} {shown(now):>10} {ratio:7.2f}{flag}")
    for w, n in counts.items():
        then = base.get("instructions", {}).get(w)
        if not then:
            print(f"{'instructions ' + w:58} {'':>10} {n:>10,}")
            continue
        ratio = n / then
        flag = "  MORE" if ratio > 1.02 else ""
        if flag:
            slower.append(w)
        print(f"{'instructions ' + w:58} {then:>10,} {n:>10,} {ratio:7.3f}{flag}")
    if slower:
        print(f"{len(slower)} above the baseline or missing: " + ", ".join(slower))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
