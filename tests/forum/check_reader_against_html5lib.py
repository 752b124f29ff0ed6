#!/usr/bin/env python3
"""Compares readResultPage with a reading of the same pages by html5lib, a parser of the HTML5
standard's algorithm in pure Python: no code shared with libxml2, the parser under our reader.

Usage: check_reader_against_html5lib.py <write_rich_pages> <result_page_dump> <folder> [page...]

Writes the fake forum's rich pages into <folder>, adds the given pages, and compares every field
of every hit, and each page's last page, as result_page_dump prints them with what read_page()
below finds. A page's file <page>.content-type beside <page>.html, if there is one, holds the
Content-Type header it comes with. html5lib finds the page's code page by the HTML standard's own rules (the header's
charset, then a <meta> in the page's first 1024 bytes), GBK when it names none; the pages are
valid in their code page, where Python's codecs and ours agree.

read_page() walks html5lib's tree itself: a hit is a div with class s_post, and an element's
fields go to the innermost hit around it; the first element of a field in document order counts.
"""
import email.message
import glob
import json
import os
import re
import subprocess
import sys
import urllib.parse

import html5lib

from reference_fields import BASE, PAGE_NUMBER, hit_fields, last_page

# HTML's white space, which alone separates class names.
CLASS_SEPARATORS = re.compile(r"[ \t\n\f\r]+")
# Not text that a reader sees.
HIDDEN = {"script", "style"}


def classes(element):
    return [name for name in CLASS_SEPARATORS.split(element.get("class", "")) if name]


def text_of(element):
    """The element's text as shown, comments, scripts and styles left out."""
    parts = []
    pending = [element]
    while pending:
        item = pending.pop()
        if isinstance(item, str):
            parts.append(item)
            continue
        if not isinstance(item.tag, str) or item.tag in HIDDEN:
            continue
        # Children and their tails, in reverse for the stack.
        following = []
        for child in item:
            following.append(child)
            if child.tail:
                following.append(child.tail)
        pending.extend(reversed(following))
        if item.text:
            pending.append(item.text)
    return "".join(parts)


def query_keys(href):
    return {name for name, _ in urllib.parse.parse_qsl(urllib.parse.urlsplit(href).query, keep_blank_values=True)}


def charset_of(content_type):
    """The charset parameter of a Content-Type value, by the standard library's header parser."""
    if content_type is None:
        return None
    message = email.message.Message()
    message["Content-Type"] = content_type
    return message.get_param("charset")


def field_of(element, parent):
    """Which field `element` holds where it stands, or None."""
    tag = element.tag
    own = classes(element)
    parent_tag = parent.tag if parent is not None else None
    parent_classes = classes(parent) if parent is not None else []
    if tag == "a" and "bluelink" in own and parent_tag == "span" and "p_title" in parent_classes:
        return "title"
    if tag == "div" and "p_content" in own:
        return "snippet"
    if tag == "font" and "p_violet" in own and parent_tag == "a":
        if "p_forum" in parent_classes:
            return "bar"
        if "p_forum" not in parent_classes and "un" in query_keys(parent.get("href", "")):
            return "author"
    if tag == "font" and "p_green" in own and "p_date" in own:
        return "time"
    return None


def read_page(page_bytes, content_type=None, base=BASE, page=PAGE_NUMBER):
    """Every hit's fields and the last page, from the page's bytes as sent with content_type."""
    document = html5lib.parse(page_bytes, treebuilder="etree", namespaceHTMLElements=False,
                              transport_encoding=charset_of(content_type), default_encoding="gbk",
                              useChardet=False)
    hits = []  # per hit: field name -> its first element
    last_link = None
    # Document order, each element with its parent and the innermost hit around it.
    pending = [(document, None, None)]
    while pending:
        element, parent, hit = pending.pop()
        if not isinstance(element.tag, str):
            continue
        if element.tag == "div" and "s_post" in classes(element):
            hits.append({})
            hit = hits[-1]
        elif hit is not None:
            field = field_of(element, parent)
            if field is not None:
                hit.setdefault(field, element)
        if last_link is None and element.tag == "a" and "last" in classes(element):
            last_link = element.get("href", "")
        pending.extend((child, element, hit) for child in reversed(list(element)))

    def text(found, field):
        return text_of(found[field]) if field in found else None

    posts = []
    for found in hits:
        link = found.get("title")
        posts.append(hit_fields(
            text(found, "title"), link.get("href", "") if link is not None else "",
            link.get("data-tid") if link is not None else None, text(found, "bar"), text(found, "author"),
            text(found, "time"), text(found, "snippet"), base, page))
    return posts, last_page(last_link)


def content_type_beside(page_path):
    try:
        with open(os.path.splitext(page_path)[0] + ".content-type", encoding="ascii") as sidecar:
            return sidecar.readline().strip()
    except FileNotFoundError:
        return None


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
            posts, expected_last_page = read_page(page_file.read(), content_type_beside(page_path))
        name = os.path.basename(page_path)
        if not posts and "no_result" not in name:
            failures.append(f"{name}: html5lib finds no hits; the page tests nothing")
        if reading["lastPage"] != expected_last_page:
            failures.append(f"{name}: last page {reading['lastPage']}, html5lib {expected_last_page}")
        if len(reading["posts"]) != len(posts):
            failures.append(f"{name}: {len(reading['posts'])} hits, html5lib {len(posts)}")
        for index, (mine, theirs) in enumerate(zip(reading["posts"], posts), start=1):
            for field, expected in theirs.items():
                compared += 1
                if mine[field] != expected:
                    failures.append(f"{name} hit {index} {field}: ours {mine[field]!r}, html5lib {expected!r}")
    if len(ours) != len(pages):
        failures.append(f"the dump read {len(ours)} of {len(pages)} pages")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(pages)} pages, {compared} fields compared, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
