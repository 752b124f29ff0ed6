#!/usr/bin/env python3
"""Compares readResultPage with a reading of the same pages by lxml.html and XPath, a parser and
a query language independent of gumbo and of our walk.

Usage: check_reader_against_lxml.py <write_rich_pages> <result_page_dump> <folder> [page...]

Writes the fake forum's rich pages into <folder>, adds the given pages, and compares every field
of every hit, and each page's last page, as result_page_dump prints them with what read_page()
below finds. The pages are valid GBK, where Python's codec and ours agree.

read_page() is also the baseline of bench/forum/compare_with_python.py.
"""
import datetime
import glob
import json
import os
import re
import subprocess
import sys
import urllib.parse

import lxml.html
from lxml import etree

BASE = "http://127.0.0.1:8080"
PAGE_NUMBER = 3


def has_class(name):
    return f"contains(concat(' ', normalize-space(@class), ' '), ' {name} ')"


HITS = etree.XPath(f"//div[{has_class('s_post')}]")
TITLE_LINK = etree.XPath(f".//span[{has_class('p_title')}]/a[{has_class('bluelink')}]")
SNIPPET = etree.XPath(f".//div[{has_class('p_content')}]")
BAR = etree.XPath(f".//a[{has_class('p_forum')}]/font[{has_class('p_violet')}]")
AUTHOR = etree.XPath(f".//a[starts-with(@href, '/home/main?un=')]/font[{has_class('p_violet')}]")
DATE = etree.XPath(f".//font[{has_class('p_green')} and {has_class('p_date')}]")
LAST_PAGE_LINK = etree.XPath(f"//a[{has_class('last')}]/@href")

SPACES = re.compile(r"[ \t\n\r\f]+")
SHOWN_TIME = re.compile(r"([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?")
FORUM_ZONE = datetime.timezone(datetime.timedelta(hours=8))


def text_of(elements):
    if not elements:
        return ""
    return SPACES.sub(" ", elements[0].text_content()).strip(" ")


def number(text, limit=2**63):
    if text is None or not re.fullmatch(r"[0-9]+", text) or int(text) >= limit:
        return None
    return int(text)


def query_value(href, key):
    for name, value in urllib.parse.parse_qsl(urllib.parse.urlsplit(href).query, keep_blank_values=True):
        if name == key:
            return value
    return None


def iso_time(shown):
    match = SHOWN_TIME.fullmatch(shown)
    if not match:
        return ""
    year, month, day, hour, minute, second = (int(part or 0) for part in match.groups())
    try:
        return datetime.datetime(year, month, day, hour, minute, second, tzinfo=FORUM_ZONE).isoformat()
    except ValueError:
        return ""


def read_hit(hit, base, page):
    links = TITLE_LINK(hit)
    href = links[0].get("href", "") if links else ""
    path = re.fullmatch(r"/p/([0-9]+)(?:/.*)?", urllib.parse.urlsplit(href).path)
    tid = number(path.group(1)) if path else None
    if tid is None and links:
        tid = number(links[0].get("data-tid"))
    return {
        "title": text_of(links),
        "address": urllib.parse.urljoin(base + "/", href) if href else "",
        "bar": text_of(BAR(hit)),
        "author": text_of(AUTHOR(hit)),
        "time": iso_time(text_of(DATE(hit))),
        "snippet": text_of(SNIPPET(hit)),
        "tid": tid,
        "pid": number(query_value(href, "pid")),
        "page": page,
    }


def read_page(gbk_page, base=BASE, page=PAGE_NUMBER):
    """Every hit's fields and the last page, from the page's GBK bytes."""
    document = lxml.html.document_fromstring(gbk_page.decode("gbk"))
    last_links = LAST_PAGE_LINK(document)
    last_page = number(query_value(last_links[0], "pn"), 2**31) if last_links else None
    return [read_hit(hit, base, page) for hit in HITS(document)], last_page


def main():
    writer, dump, folder, *extra_pages = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "*.html")):
        os.remove(old)
    subprocess.run([writer, folder], check=True)
    pages = sorted(glob.glob(os.path.join(folder, "*.html"))) + extra_pages
    output = subprocess.run([dump, BASE, str(PAGE_NUMBER), *pages], check=True, capture_output=True).stdout
    ours = [json.loads(line) for line in output.decode("utf-8").splitlines()]

    failures = []
    compared = 0
    for page_path, reading in zip(pages, ours):
        with open(page_path, "rb") as page_file:
            posts, last_page = read_page(page_file.read())
        name = os.path.basename(page_path)
        if not posts and "no_result" not in name:
            failures.append(f"{name}: lxml finds no hits; the page tests nothing")
        if reading["lastPage"] != last_page:
            failures.append(f"{name}: last page {reading['lastPage']}, lxml {last_page}")
        if len(reading["posts"]) != len(posts):
            failures.append(f"{name}: {len(reading['posts'])} hits, lxml {len(posts)}")
        for index, (mine, theirs) in enumerate(zip(reading["posts"], posts), start=1):
            for field, expected in theirs.items():
                compared += 1
                if mine[field] != expected:
                    failures.append(f"{name} hit {index} {field}: ours {mine[field]!r}, lxml {expected!r}")
    if len(ours) != len(pages):
        failures.append(f"the dump read {len(ours)} of {len(pages)} pages")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(pages)} pages, {compared} fields compared, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
