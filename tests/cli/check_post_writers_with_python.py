#!/usr/bin/env python3
"""Reads our jsonl, json, csv and tsv back with Python's json and csv modules, readers independent
of ours, and compares every field with the raw post it came from.

Usage: check_post_writers_with_python.py <post_writers_dump executable>

JSON keeps every character (escaped as JSON wants); CSV and TSV drop escape sequences and control
characters other than tab, CR and LF. The rule for that is written again here as a regular
expression, apart from the C++ one, so that the two must agree.
"""
import csv
import io
import json
import re
import subprocess
import sys
import tempfile

FIELDS = ["title", "address", "bar", "author", "time", "snippet", "tid", "pid", "cid", "page"]
TEXT_FIELDS = FIELDS[:6]

CONTROLS = re.compile(
    r"""
      [\x1b][\[] [\x20-\x3f]* [\x40-\x7e]?                    # CSI
    | [\x9b]     [\x20-\x3f]* [\x40-\x7e]?
    | [\x1b][\]PX^_] .*? (?: \x07 | \x1b\\ | \x9c | \Z )      # OSC, DCS and other strings
    | [\x9d\x90\x98\x9e\x9f] .*? (?: \x07 | \x1b\\ | \x9c | \Z )
    | [\x1b] [\x20-\x2f]* [\x30-\x7e]?                        # other escapes, a lone ESC
    | [\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]                   # C0 but tab, LF, CR; DEL; C1
    """,
    re.VERBOSE | re.DOTALL,
)
RAW_CONTROL = re.compile(r"[\x00-\x1f\x7f-\x9f\u2028\u2029]")
TSV_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read_raw_posts(path):
    posts = []
    with open(path, encoding="ascii") as f:
        for line in f:
            fields = line.split()
            post = {name: ("" if value == "-" else bytes.fromhex(value).decode("utf-8", "replace"))
                    for name, value in zip(TEXT_FIELDS, fields[:6])}
            post["tid"] = None if fields[6] == "none" else int(fields[6])
            post["pid"] = None if fields[7] == "none" else int(fields[7])
            post["cid"] = None if fields[8] == "none" else int(fields[8])
            post["page"] = int(fields[9])
            posts.append(post)
    return posts


def as_text_row(post):
    row = [CONTROLS.sub("", post[name]) for name in TEXT_FIELDS]
    row += ["" if post[n] is None else str(post[n]) for n in ("tid", "pid", "cid")]
    return row + [str(post["page"])]


def read_utf8(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.decode("utf-8")  # strict: ill-formed output fails here


def check_json_object(obj, post, where):
    check(list(obj.keys()) == FIELDS, f"{where}: keys {list(obj.keys())}")
    for name in FIELDS:
        check(obj.get(name) == post[name], f"{where}: {name} {obj.get(name)!r} != {post[name]!r}")
    check(type(obj["page"]) is int, f"{where}: page is not a number")


def check_jsonl(directory, posts):
    text = read_utf8(f"{directory}/posts.jsonl")
    lines = text.split("\n")
    check(lines[-1] == "", "jsonl: no line end after the last object")
    lines = lines[:-1]
    check(len(lines) == len(posts), f"jsonl: {len(lines)} lines for {len(posts)} posts")
    for number, (line, post) in enumerate(zip(lines, posts), 1):
        check(not RAW_CONTROL.search(line), f"jsonl line {number}: a raw control character")
        check_json_object(json.loads(line), post, f"jsonl line {number}")
    check(read_utf8(f"{directory}/empty.jsonl") == "", "jsonl: output without posts")


def check_json(directory, posts):
    text = read_utf8(f"{directory}/posts.json")
    check(not RAW_CONTROL.search(text.replace("\n", "")), "json: a raw control character")
    array = json.loads(text)
    check(isinstance(array, list) and len(array) == len(posts), "json: not one array of the posts")
    for number, (obj, post) in enumerate(zip(array, posts), 1):
        check_json_object(obj, post, f"json element {number}")
    check(json.loads(read_utf8(f"{directory}/empty.json")) == [], "json: no posts is not []")


def check_delimited(kind, text, rows, posts):
    check(not re.search(r"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]", text),
          f"{kind}: a raw control character")
    check(rows[0] == FIELDS, f"{kind}: header {rows[0]}")
    check(len(rows) == len(posts) + 1, f"{kind}: {len(rows) - 1} rows for {len(posts)} posts")
    for number, (row, post) in enumerate(zip(rows[1:], posts), 1):
        check(row == as_text_row(post), f"{kind} row {number}: {row!r} != {as_text_row(post)!r}")


def check_csv(directory, posts):
    text = read_utf8(f"{directory}/posts.csv")
    check(text.startswith(",".join(FIELDS) + "\r\n"), "csv: header line or its CRLF")
    check(text.endswith("\r\n"), "csv: last row without CRLF")
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    check_delimited("csv", text, rows, posts)
    check(read_utf8(f"{directory}/empty.csv") == ",".join(FIELDS) + "\r\n", "csv: no posts")


def unescaped_tsv(field):
    return re.sub(r"\\(.)", lambda m: TSV_ESCAPES.get(m.group(1), m.group(0)), field)


def check_tsv(directory, posts):
    text = read_utf8(f"{directory}/posts.tsv")
    check(text.endswith("\n") and "\r" not in text, "tsv: line ends")
    reader = csv.reader(io.StringIO(text, newline=""), delimiter="\t", quoting=csv.QUOTE_NONE)
    rows = [[unescaped_tsv(field) for field in row] for row in reader]
    check(all(len(row) == len(FIELDS) for row in rows), "tsv: a row without ten fields")
    check_delimited("tsv", text, rows, posts)
    check(read_utf8(f"{directory}/empty.tsv") == "\t".join(FIELDS) + "\n", "tsv: no posts")


def main():
    with tempfile.TemporaryDirectory() as directory:
        subprocess.run([sys.argv[1], directory], check=True)
        posts = read_raw_posts(f"{directory}/posts.hex")
        check(len(posts) >= 5, "the dump wrote too few posts")
        for reader in (check_jsonl, check_json, check_csv, check_tsv):
            try:
                reader(directory, posts)
            except (ValueError, csv.Error) as error:  # UnicodeDecodeError and JSON errors too
                failures.append(f"{reader.__name__}: {error}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(failures)} failures over {len(posts)} posts in 4 formats")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
