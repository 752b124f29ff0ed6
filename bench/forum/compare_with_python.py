#!/usr/bin/env python3
"""Runs forum_bench and times lxml.html with XPath reading the same fields of the same page in the
same run.

Usage: compare_with_python.py <forum_bench executable> [--repetitions N] [--keep-page FILE]

Needs python3-lxml: run it with /usr/bin/python3 on Debian. forum_bench writes its 2,000-hit page
of the fake forum; both sides then read every field of every hit, timed as median CPU time of the
same number of repetitions:
  ours         readResultPage: GBK to UTF-8, libxml2's HTML parser in SAX mode with the fields
               read as it goes, the fields made;
  lxml         read_page() below: decoding the GBK, lxml's parse (libxml2 building its tree),
               compiled XPath queries per hit and the same fields made (the goal's baseline);
  lxml parse   decoding and parsing alone, for scale.
The last line holds the figures as JSON, for bench/report/report.py.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from benchmark_medians import cpu_median, run_bench  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "forum"))
import lxml.html  # noqa: E402
from lxml import etree  # noqa: E402
from reference_fields import BASE, PAGE_NUMBER, hit_fields, last_page  # noqa: E402


def has_class(name):
    return f"contains(concat(' ', normalize-space(@class), ' '), ' {name} ')"


HITS = etree.XPath(f"//div[{has_class('s_post')}]")
TITLE_LINK = etree.XPath(f".//span[{has_class('p_title')}]/a[{has_class('bluelink')}]")
SNIPPET = etree.XPath(f".//div[{has_class('p_content')}]")
BAR = etree.XPath(f".//a[{has_class('p_forum')}]/font[{has_class('p_violet')}]")
AUTHOR = etree.XPath(f".//a[starts-with(@href, '/home/main?un=')]/font[{has_class('p_violet')}]")
DATE = etree.XPath(f".//font[{has_class('p_green')} and {has_class('p_date')}]")
LAST_PAGE_LINK = etree.XPath(f"//a[{has_class('last')}]/@href")


def first_text(elements):
    return elements[0].text_content() if elements else None


def read_hit(hit, base, page):
    links = TITLE_LINK(hit)
    return hit_fields(first_text(links), links[0].get("href", "") if links else "",
                      links[0].get("data-tid") if links else None, first_text(BAR(hit)),
                      first_text(AUTHOR(hit)), first_text(DATE(hit)), first_text(SNIPPET(hit)), base, page)


def read_page(gbk_page, base=BASE, page=PAGE_NUMBER):
    """Every hit's fields and the last page, from the page's GBK bytes, the way a Python program
    would: lxml.html and XPath."""
    document = lxml.html.document_fromstring(gbk_page.decode("gbk"))
    last_links = LAST_PAGE_LINK(document)
    # A plain str: lxml's result string holds its whole tree, and urlsplit's cache would keep the
    # page alive into the next reading, making lxml a quarter slower.
    last = last_page(str(last_links[0]) if last_links else None)
    return [read_hit(hit, base, page) for hit in HITS(document)], last


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--keep-page", help="write the page here instead of a temporary file")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        page_path = args.keep_page or os.path.join(folder, "rich_page.html")
        subprocess.run([args.executable, f"--write-page={page_path}"], check=True)
        with open(page_path, "rb") as page_file:
            page = page_file.read()
    ours = run_bench(args.executable, args.repetitions)

    posts, _ = read_page(page)
    lxml_all = cpu_median(lambda: read_page(page), args.repetitions)
    lxml_parse = cpu_median(lambda: lxml.html.document_fromstring(page.decode("gbk")), args.repetitions)
    mine, my_hits = ours["ReadResultPage"]
    if my_hits is None or int(my_hits) != len(posts):
        print(f"hit counts differ: ours {my_hits}, lxml {len(posts)}")
        return 1

    print(f"page: {len(page):,} bytes GBK, {len(posts)} hits; medians of {args.repetitions} runs, CPU time")
    print()
    print(f"{'reading':<34} {'ms':>8} {'lxml / ours':>12}")
    print(f"{'ours, readResultPage':<34} {mine * 1e3:>8.2f}")
    print(f"{'lxml.html + XPath, same fields':<34} {lxml_all * 1e3:>8.2f} {lxml_all / mine:>11.1f}x")
    print(f"{'  of which lxml decode + parse':<34} {lxml_parse * 1e3:>8.2f}")
    for step, label in (("ConvertPage", "  of ours GBK to UTF-8"), ("ParsePage", "  of ours libxml2 SAX parse")):
        if step in ours:
            print(f"{label:<34} {ours[step][0] * 1e3:>8.2f}")
    print(json.dumps({"ours_ms": mine * 1e3, "lxml_ms": lxml_all * 1e3, "hits": len(posts),
                      "page_bytes": len(page)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
