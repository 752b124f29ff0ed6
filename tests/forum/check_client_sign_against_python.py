#!/usr/bin/env python3
"""Recomputes the client search's digests, signs and form bodies with Python's hashlib and urllib,
an implementation independent of ours.

Usage: check_client_sign_against_python.py <client_search_sign_dump executable>

A sign is the MD5 of every name=value of the other fields, sorted by name as bytes, run together,
then "tiebaclient!!!". A body is the fields in the order the client sends them, each value
percent-encoded with only RFC 3986's unreserved characters kept, then the sign.
"""
import hashlib
import subprocess
import sys
from urllib.parse import quote

SUFFIX = b"tiebaclient!!!"
CLIENT_VERSION = b"22.5.1.0"
POSTS_PER_PAGE = b"20"


def unhex(field):
    return b"" if field == "-" else bytes.fromhex(field)


def sign(fields):
    joined = b"".join(name + b"=" + value for name, value in sorted(fields, key=lambda f: f[0]))
    return hashlib.md5(joined + SUFFIX).hexdigest()


def expected_body(bar, target, page, sort, threads_only):
    fields = [(b"_client_version", CLIENT_VERSION), (b"kw", bar), (b"only_thread", threads_only),
              (b"pn", page), (b"rn", POSTS_PER_PAGE), (b"sm", sort), (b"word", target)]
    pairs = [name.decode() + "=" + quote(value, safe="") for name, value in fields]
    return "&".join(pairs) + "&sign=" + sign(fields)


def check(line):
    kind, ours, *rest = line.split(" ")
    if kind == "digest":
        expected = hashlib.md5(unhex(rest[0])).hexdigest()
    elif kind == "sign":
        expected = sign([tuple(unhex(part) for part in field.split("=")) for field in rest])
    elif kind == "query":
        bar, target = unhex(rest[0]), unhex(rest[1])
        expected = expected_body(bar, target, *(value.encode() for value in rest[2:]))
    else:
        return f"unknown line: {line}"
    return None if ours == expected else f"{kind}: ours {ours}, Python {expected} ({line[:200]})"


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout.decode("ascii")
    lines = output.splitlines()
    failures = [failure for failure in map(check, lines) if failure]
    example = sign([(b"a", b"1"), (b"b", "中".encode())])
    if example != hashlib.md5("a=1b=中tiebaclient!!!".encode()).hexdigest():
        failures.append(f"the documented example signs as {example}")
    for failure in failures:
        print(failure)
    print(f"{len(lines)} lines, {len(failures)} failures")
    return 1 if failures or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
