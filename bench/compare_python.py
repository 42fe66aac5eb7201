#!/usr/bin/env python3
"""Times each benchmark program of bench/programs under `qor run` and its Python twin under CPython.

Builds the release tree (build-release/, only the qor target) unless --qor names a binary, checks that
both sides print the same result, runs both sides N times alternately and prints the median wall time
of each and their ratio, and the fastest run of each with its ratio (the run least disturbed by the
machine's other load). Each program's `qor run --vars` output is the result; the Python twin prints
the same lines.

    bench/compare_python.py [--runs N] [--qor PATH] [--headless PATH] [--python PATH] [PROGRAM ...]
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PROGRAMS = ROOT / "bench" / "programs"
PAIRS = ["zaehlschleife", "real_sinus", "rekursion", "farbe_methoden", "texte", "figuren_methoden"]
# Figure programs: their qor side runs without windows (bench_headless_run), so that the pair
# compares the interpreter and not the painting after every statement.
HEADLESS = {"figuren_methoden"}


def build_release(jobs, target="qor"):
    build = ROOT / "build-release"
    if not (build / "CMakeCache.txt").exists() or target != "qor":
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
             "-DQOR_BUILD_TESTS=OFF", f"-DQOR_BUILD_BENCH={'OFF' if target == 'qor' else 'ON'}"],
            check=True, stdout=subprocess.DEVNULL)
    # Ninja does nothing when the binary is up to date.
    subprocess.run(["cmake", "--build", str(build), "--target", target, "-j", str(jobs)], check=True,
                   stdout=subprocess.DEVNULL)
    if target == "qor":
        return build / "src" / "app" / "qor"
    return build / "bench" / "interpreter" / target


def default_python():
    # The distribution's interpreter, not a version manager's shim in front of it.
    return "/usr/bin/python3" if Path("/usr/bin/python3").exists() else shutil.which("python3")


def run_timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with status {done.returncode}:\n{done.stderr.decode()}")
    return elapsed, done.stdout


def compare(name, qor, headless, python, runs):
    program = str(PROGRAMS / f"{name}.qor")
    qor_command = [str(headless), program] if name in HEADLESS else [str(qor), "run", "--vars", program]
    python_command = [python, str(PROGRAMS / f"{name}.py")]
    qor_times, python_times = [], []
    for _ in range(runs):
        elapsed, qor_out = run_timed(qor_command)
        qor_times.append(elapsed)
        elapsed, python_out = run_timed(python_command)
        python_times.append(elapsed)
        if qor_out != python_out:
            sys.exit(f"{name}: the results differ\nqor run:\n{qor_out.decode()}python:\n{python_out.decode()}")
    return qor_times, python_times


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5, help="runs of each side (default 5)")
    parser.add_argument("--qor", help="the qor binary to time (default: build build-release/ and use it)")
    parser.add_argument("--headless", help="the bench_headless_run binary for figure programs (default: build it)")
    parser.add_argument("--python", default=default_python(), help="the Python interpreter")
    parser.add_argument("--jobs", type=int, default=2, help="build jobs (default 2)")
    parser.add_argument("programs", nargs="*", default=PAIRS, help="programs of bench/programs")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    qor = Path(args.qor) if args.qor else build_release(args.jobs)
    headless = None
    if HEADLESS.intersection(args.programs):
        headless = Path(args.headless) if args.headless else build_release(args.jobs, "bench_headless_run")
    python_version = subprocess.run([args.python, "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()
    print(f"{os.cpu_count()} cores, {cpu_model()}; {python_version} ({args.python}); {args.runs} runs "
          "of each side, alternately; median wall time")
    print(f"{'program':<16} {'qor run [s]':>12} {'python [s]':>11} {'ratio':>7}   "
          f"{'fastest: qor':>12} {'python':>7} {'ratio':>7}")
    worst = 0.0
    for name in args.programs:
        qor_times, python_times = compare(name, qor, headless, args.python, args.runs)
        qor_median, python_median = statistics.median(qor_times), statistics.median(python_times)
        ratio = qor_median / python_median
        worst = max(worst, ratio)
        print(f"{name:<16} {qor_median:>12.3f} {python_median:>11.3f} {ratio:>7.2f}   "
              f"{min(qor_times):>12.3f} {min(python_times):>7.3f} {min(qor_times) / min(python_times):>7.2f}",
              flush=True)
    print(f"largest ratio of the medians {worst:.2f}")


if __name__ == "__main__":
    main()
