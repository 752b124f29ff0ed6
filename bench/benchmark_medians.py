"""The medians a Google Benchmark program reports, for the scripts that set them beside Python's."""
import json
import subprocess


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
