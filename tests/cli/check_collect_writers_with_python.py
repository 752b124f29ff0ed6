#!/usr/bin/env python3
"""Reads our xlsx back with openpyxl and our Atom feed with xml.etree, readers independent of
ours, and compares every cell and element with the raw post it came from.

Usage: check_collect_writers_with_python.py <collect_writers_dump executable>

The field names come from the dump, so a new field is checked as it arrives. Texts lose escape
sequences and controls as in CSV (the rule is check_post_writers_with_python.CONTROLS), and the
two characters XML cannot hold, U+FFFE and U+FFFF. What Excel shows of a cell is what openpyxl
reads with OOXML's own escapes ("_x0041_") undone, as Excel undoes them.
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_post_writers_with_python import CONTROLS  # noqa: E402

import openpyxl  # noqa: E402
from openpyxl.utils import get_column_letter  # noqa: E402
from openpyxl.utils.escape import unescape  # noqa: E402

FREE_TEXT = {"title", "bar", "author", "snippet"}
ATOM = "{http://www.w3.org/2005/Atom}"
FIELDS_NS = "{urn:x-tieba-search:post-fields}"
FORUM_ZONE = datetime.timezone(datetime.timedelta(hours=8))
RFC3339 = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)$")
FEED_UPDATED = datetime.datetime(2024, 8, 6, tzinfo=datetime.timezone.utc)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read_fields(path):
    with open(path, encoding="ascii") as f:
        names = f.readline().split()
        posts = []
        for line in f:
            values = line.split()
            posts.append({name: ("" if value == "-" else bytes.fromhex(value).decode("utf-8", "replace"))
                          for name, value in zip(names, values)})
    return names, posts


def clean(text):
    return CONTROLS.sub("", text).replace("\ufffe", "").replace("\uffff", "")


def forum_time(text):
    try:
        point = datetime.datetime.fromisoformat(text)
    except ValueError:
        return None
    if point.tzinfo is None:
        point = point.replace(tzinfo=FORUM_ZONE)
    return point


def whole_number(text):
    if re.fullmatch(r"-?[1-9]\d{0,14}|0", text):
        return int(text)
    return None


def display_width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def expected_cell(name, text):
    """(kind, value) of the cell Excel should show for the field."""
    if name == "time" and forum_time(text):
        return "time", forum_time(text).astimezone(FORUM_ZONE).replace(tzinfo=None)
    if name == "address" and re.match(r"https?://", text):
        return "link", text
    if name not in FREE_TEXT and whole_number(text) is not None:
        return "number", whole_number(text)
    shown = clean(text)[:32767]
    return "text", shown or None


def check_sheet_header(sheet, names, where):
    header = [cell.value for cell in sheet[1]]
    check(header == names, f"{where}: header {header}")
    check(all(cell.font.b for cell in sheet[1]), f"{where}: header not bold")
    check(sheet.freeze_panes == "A2", f"{where}: frozen at {sheet.freeze_panes}")


def check_xlsx(directory, names, posts):
    book = openpyxl.load_workbook(f"{directory}/posts.xlsx")
    sheet = book.worksheets[0]
    check_sheet_header(sheet, names, "xlsx")
    rows = list(sheet.iter_rows(min_row=2))
    check(len(rows) == len(posts), f"xlsx: {len(rows)} rows for {len(posts)} posts")
    widest = {name: display_width(name) for name in names}
    for number, (row, post) in enumerate(zip(rows, posts), 1):
        for name, cell in zip(names, row):
            where = f"xlsx row {number} {name}"
            kind, want = expected_cell(name, post[name])
            check(cell.data_type != "f", f"{where}: a formula")
            value = cell.value
            if kind == "text":
                got = unescape(value) if isinstance(value, str) else value
                check(got == want, f"{where}: {got!r} != {want!r}")
                if want:
                    widest[name] = max(widest[name], display_width(want))
            elif kind == "number":
                check(type(value) is int and value == want, f"{where}: {value!r} != {want!r}")
            elif kind == "time":
                check(cell.is_date and value == want, f"{where}: {value!r} != {want!r}")
                check(cell.number_format == "yyyy-mm-dd hh:mm", f"{where}: shown as {cell.number_format}")
                widest[name] = max(widest[name], 16)
            elif kind == "link":
                check(value == want, f"{where}: {value!r} != {want!r}")
                check(cell.hyperlink is not None and cell.hyperlink.target == want,
                      f"{where}: link {cell.hyperlink and cell.hyperlink.target!r}")
    for index, name in enumerate(names, 1):
        width = sheet.column_dimensions[get_column_letter(index)].width
        need = min(80, widest[name])
        check(need <= width <= 82 + 2, f"xlsx column {name}: width {width} for text {widest[name]} wide")

    empty = openpyxl.load_workbook(f"{directory}/empty.xlsx").worksheets[0]
    check_sheet_header(empty, names, "empty xlsx")
    check(empty.max_row == 1, f"empty xlsx: {empty.max_row} rows")


def read_feed(path):
    with open(path, "rb") as f:
        data = f.read()
    data.decode("utf-8")  # strict: ill-formed output fails here
    return ET.fromstring(data)


def check_feed_head(feed, where):
    check(feed.tag == f"{ATOM}feed", f"{where}: root {feed.tag}")
    title = feed.findtext(f"{ATOM}title")
    check(title is not None and "搜索 & <目标>" in title and "李毅" in title, f"{where}: title {title!r}")
    check(bool(feed.findtext(f"{ATOM}id")), f"{where}: no id")
    updated = feed.findtext(f"{ATOM}updated") or ""
    check(RFC3339.match(updated) and datetime.datetime.fromisoformat(updated) == FEED_UPDATED,
          f"{where}: updated {updated!r}")
    check(feed.find(f"{ATOM}author/{ATOM}name") is not None, f"{where}: no feed author")


def check_atom(directory, names, posts):
    feed = read_feed(f"{directory}/posts.atom")
    check_feed_head(feed, "atom")
    entries = feed.findall(f"{ATOM}entry")
    check(len(entries) == len(posts), f"atom: {len(entries)} entries for {len(posts)} posts")
    ids = set()
    for number, (entry, post) in enumerate(zip(entries, posts), 1):
        where = f"atom entry {number}"
        check(entry.findtext(f"{ATOM}title") == clean(post["title"]), f"{where}: title")
        check(entry.findtext(f"{ATOM}summary") == clean(post["snippet"]), f"{where}: summary")
        link = entry.find(f"{ATOM}link")
        if re.match(r"https?://", post["address"]):
            check(link is not None and link.get("href") == post["address"], f"{where}: link")
        entry_id = entry.findtext(f"{ATOM}id")
        check(bool(entry_id) and entry_id not in ids, f"{where}: id {entry_id!r}")
        ids.add(entry_id)
        updated = entry.findtext(f"{ATOM}updated") or ""
        want = forum_time(post["time"]) or FEED_UPDATED
        check(RFC3339.match(updated) and datetime.datetime.fromisoformat(updated) == want,
              f"{where}: updated {updated!r}")
        author = entry.findtext(f"{ATOM}author/{ATOM}name")
        check(author == (clean(post["author"]) or None), f"{where}: author {author!r}")
        for name in names:
            got = entry.findtext(f"{FIELDS_NS}{name}")
            check(got == clean(post[name]), f"{where}: field {name} {got!r}")
    empty = read_feed(f"{directory}/empty.atom")
    check_feed_head(empty, "empty atom")
    check(not empty.findall(f"{ATOM}entry"), "empty atom: entries")


def main():
    with tempfile.TemporaryDirectory() as directory:
        subprocess.run([sys.argv[1], directory], check=True)
        names, posts = read_fields(f"{directory}/posts.fields")
        check(len(posts) >= 5, "the dump wrote too few posts")
        for reader in (check_xlsx, check_atom):
            try:
                reader(directory, names, posts)
            except Exception as error:  # a file the reader cannot open at all
                failures.append(f"{reader.__name__}: {type(error).__name__}: {error}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(failures)} failures over {len(posts)} posts in 2 formats")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
