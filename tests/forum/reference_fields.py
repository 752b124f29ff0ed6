"""What a hit's fields are once a reading has found their elements: the texts made one-spaced,
the numbers taken from the link, the shown time made ISO 8601. Standard library only.

Shared by check_reader_against_html5lib.py and the lxml baseline of
bench/forum/compare_with_python.py, which differ only in how they find the elements.
"""
import datetime
import re
import urllib.parse

BASE = "http://127.0.0.1:8080"
PAGE_NUMBER = 3

SPACES = re.compile(r"[ \t\n\r\f]+")
SHOWN_TIME = re.compile(r"([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?")
FORUM_ZONE = datetime.timezone(datetime.timedelta(hours=8))


def one_spaced(text):
    return SPACES.sub(" ", text).strip(" ")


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


def hit_fields(title, href, data_tid, bar, author, shown_time, snippet, base, page):
    """One hit as result_page_dump prints it. Texts as found (None: no such element), href and
    data_tid the title link's attributes ("" and None without a link)."""
    path = re.fullmatch(r"/p/([0-9]+)(?:/.*)?", urllib.parse.urlsplit(href).path)
    tid = number(path.group(1)) if path else None
    if tid is None:
        tid = number(data_tid)
    return {
        "title": one_spaced(title or ""),
        "address": urllib.parse.urljoin(base + "/", href) if href else "",
        "bar": one_spaced(bar or ""),
        "author": one_spaced(author or ""),
        "time": iso_time(one_spaced(shown_time or "")),
        "snippet": one_spaced(snippet or ""),
        "tid": tid,
        "pid": number(query_value(href, "pid")),
        "cid": number(query_value(href, "cid")) or None,  # 0: the floor itself
        "page": page,
    }


def last_page(href):
    """The pager's last page from its link's href, None without a link."""
    return None if href is None else number(query_value(href, "pn"), 2**31)
