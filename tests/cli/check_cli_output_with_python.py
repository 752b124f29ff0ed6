#!/usr/bin/env python3
"""Reads tieba-search-cli's json, jsonl, csv and tsv output back with Python's own json and csv
modules and compares every field of every hit with what the fake forum's pages hold.

Usage: check_cli_output_with_python.py <expected.jsonl> <out.json> <out.jsonl> <out.csv> <out.tsv>

The expected file holds one JSON object a hit, written by the test from the fake forum's own
description of its pages, in the order the pages list them.
"""
import csv
import io
import json
import sys

FIELDS = ["title", "address", "bar", "author", "time", "snippet", "tid", "pid", "cid", "page"]
TSV_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}


def tsv_field(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in TSV_ESCAPES:
            out.append(TSV_ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def as_text_row(post):
    """A hit as the delimited formats carry it: numbers as digits, a missing number empty."""
    return {k: "" if post[k] is None else str(post[k]) for k in FIELDS}


def main():
    expected_path, json_path, jsonl_path, csv_path, tsv_path = sys.argv[1:6]
    with open(expected_path, encoding="utf-8") as f:
        expected = [json.loads(line) for line in f if line.strip()]
    failures = []

    def compare(name, got, want):
        if len(got) != len(want):
            failures.append(f"{name}: {len(got)} hits, expected {len(want)}")
            return
        for i, (g, w) in enumerate(zip(got, want)):
            for key in FIELDS:
                if g.get(key) != w.get(key):
                    failures.append(f"{name} hit {i} {key}: {g.get(key)!r} != {w.get(key)!r}")

    with open(json_path, encoding="utf-8") as f:
        compare("json", json.load(f), expected)
    with open(jsonl_path, encoding="utf-8") as f:
        compare("jsonl", [json.loads(line) for line in f], expected)
    for line_number, line in enumerate(open(jsonl_path, encoding="utf-8")):
        if list(json.loads(line).keys()) != FIELDS:
            failures.append(f"jsonl line {line_number}: keys out of order")

    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != FIELDS:
        failures.append(f"csv header {rows[0]}")
    compare("csv", [dict(zip(FIELDS, row)) for row in rows[1:]],
            [as_text_row(post) for post in expected])

    with open(tsv_path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if lines[0].split("\t") != FIELDS:
        failures.append(f"tsv header {lines[0]!r}")
    compare("tsv", [dict(zip(FIELDS, map(tsv_field, line.split("\t")))) for line in lines[1:]],
            [as_text_row(post) for post in expected])

    for failure in failures[:20]:
        print(failure)
    print(f"{len(expected)} hits in 4 formats, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
