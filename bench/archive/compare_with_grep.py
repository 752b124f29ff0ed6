#!/usr/bin/env python3
"""Runs archive_bench over a generated archive of 1,000,000 posts and times grep -c for the same
targets over the same posts exported as JSON lines, in the same run.

Usage: compare_with_grep.py <archive_bench executable> --data DIR [--repetitions N] [--posts N]

DIR holds the generated data (archive.sqlite, posts.jsonl, targets.txt); it is made when missing,
which takes minutes, and kept for the next run: keep it out of the source tree (a build folder).
Every figure is a median of wall times, the files in the page cache on both sides (one run of
each before the timed ones):
  search       PostArchive::search for a target, the first page of 50, newest first;
  grep -c      LC_ALL=C grep -c TARGET posts.jsonl, as a person would count the same posts;
  write        100,000 posts in pages of 20, one transaction a page, into a new archive, against
               the jsonl writer writing them with a flush a page.
The last line holds the figures as JSON, for bench/report/report.py.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def make_data(executable, folder, posts):
    if all(os.path.exists(os.path.join(folder, name)) for name in ("archive.sqlite", "posts.jsonl", "targets.txt")):
        return
    sys.stderr.write(f"making {posts:,} posts in {folder} (minutes)\n")
    subprocess.run([executable, f"--make-data={folder}", f"--posts={posts}"], check=True,
                   stdout=sys.stderr)


def real_time_medians(executable, folder, repetitions):
    """{benchmark name: (median wall ms, hits counter)}."""
    output = subprocess.run(
        [executable, f"--data={folder}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[entry["time_unit"]]
            name = "/".join(part for part in entry["run_name"].split("/")
                            if part != "real_time" and not part.startswith("iterations:"))
            medians[name] = (entry["real_time"] * scale, entry.get("hits"))
    return medians


def grep_count(target, path, repetitions):
    """(median wall ms, count) of grep -c over the file."""
    command = ["grep", "-c", target, path]
    environment = dict(os.environ, LC_ALL="C")
    subprocess.run(command, capture_output=True, env=environment)  # into the page cache
    times = []
    count = 0
    for _ in range(repetitions):
        start = time.perf_counter()
        result = subprocess.run(command, capture_output=True, text=True, env=environment)
        times.append((time.perf_counter() - start) * 1000)
        count = int(result.stdout.strip() or 0)
    return statistics.median(times), count


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--data", required=True)
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--posts", type=int, default=1000000)
    args = parser.parse_args()

    make_data(args.executable, args.data, args.posts)
    with open(os.path.join(args.data, "targets.txt"), encoding="utf-8") as f:
        targets = [line.rstrip("\n") for line in f]
    ours = real_time_medians(args.executable, args.data, args.repetitions)
    jsonl = os.path.join(args.data, "posts.jsonl")
    figures = {"posts": args.posts}
    for key, name, target in zip(("three", "two", "one"),
                                 ("three_characters", "two_characters", "one_character"), targets):
        search_ms, hits = ours[f"search/{name}"]
        grep_ms, grep_lines = grep_count(target, jsonl, args.repetitions)
        figures.update({f"{key}_target": target, f"{key}_ms": search_ms, f"{key}_hits": hits,
                        f"{key}_grep_ms": grep_ms, f"{key}_grep_lines": grep_lines})
        print(f"{name:18} {target}: search {search_ms:8.2f} ms ({hits:,.0f} posts hold it), "
              f"grep -c {grep_ms:8.1f} ms ({grep_lines:,} lines), ratio {search_ms / grep_ms:.4f}")
    figures["archive_bytes_per_post"] = os.path.getsize(os.path.join(args.data, "archive.sqlite")) / args.posts
    figures["jsonl_bytes_per_post"] = os.path.getsize(jsonl) / args.posts
    figures["write_archive_ms"] = ours["write/archive"][0]
    figures["write_jsonl_ms"] = ours["write/jsonl"][0]
    print(f"size per post: archive {figures['archive_bytes_per_post']:.0f} B, "
          f"JSON lines {figures['jsonl_bytes_per_post']:.0f} B")
    print(f"writing 100,000 posts: archive {figures['write_archive_ms']:.0f} ms, "
          f"JSON lines {figures['write_jsonl_ms']:.0f} ms")
    print(json.dumps(figures, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
