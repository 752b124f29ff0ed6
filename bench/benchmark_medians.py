"""Medians for the scripts that set our benchmarks beside Python: what a Google Benchmark program
reports, and the CPU time of a Python action."""
import json
import statistics
import subprocess
import time


def run_bench(executable, repetitions, *arguments):
    """{run name: (median CPU seconds, its "hits" counter)} of `executable` run with `arguments`."""
    output = subprocess.run(
        [executable, *arguments, f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[entry["time_unit"]]
            medians[entry["run_name"]] = (entry["cpu_time"] * scale, entry.get("hits"))
    return medians


def cpu_median(action, repetitions):
    """The median CPU seconds of `action` over `repetitions` runs."""
    times = []
    for _ in range(repetitions):
        start = time.process_time()
        action()
        times.append(time.process_time() - start)
    return statistics.median(times)
