/*
 * Turns the forum's zoneless times, either its shown "YYYY-MM-DD HH:MM[:SS]" text or Unix seconds,
 * into ISO 8601 text with a fixed +08:00 offset. Both paths validate first, answer the empty text
 * for anything they cannot represent, and never consult the machine's zone.
 */
#include "forum/forum_time.h"

#include <chrono>
#include <cstdio>

namespace tieba::forum {
namespace {

using namespace std::chrono;

constexpr seconds kForumOffset = hours{8};
// The bounds are the UTC instants of the first and last local seconds of years 1 to 9999 at UTC+8,
// so after the offset is added the year fits four digits.
constexpr sys_seconds kEarliest = sys_days{year{1} / January / 1} - kForumOffset;
constexpr sys_seconds kLatest = sys_days{year{10000} / January / 1} - kForumOffset - seconds{1};

// The value of `width` ASCII digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    // There is no bounds check; callers have already fixed the text's length, so each read falls
    // inside it.
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string isoTimeOfForumTime(std::string_view shown) {
    // "YYYY-MM-DD HH:MM" with ":SS" or without
    if (shown.size() != 16 && shown.size() != 19) {
        return {};
    }
    const bool withSeconds = shown.size() == 19;
    if (shown[4] != '-' || shown[7] != '-' || shown[10] != ' ' || shown[13] != ':' ||
        (withSeconds && shown[16] != ':')) {
        return {};
    }
    const int year = digitsAt(shown, 0, 4);
    const int month = digitsAt(shown, 5, 2);
    const int day = digitsAt(shown, 8, 2);
    const int hour = digitsAt(shown, 11, 2);
    const int minute = digitsAt(shown, 14, 2);
    const int second = withSeconds ? digitsAt(shown, 17, 2) : 0;
    // Only the clock fields get ranges here, and the -1 from digitsAt marks a non-digit; whether
    // the day exists is left to year_month_day.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return {};
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return {};
    }
    // The text's own date and clock are copied rather than reformatted: "1999-12-31 23:59:58"
    // becomes "1999-12-31T23:59:58+08:00".
    std::string iso(shown.substr(0, 10));
    iso += 'T';
    iso += shown.substr(11, 5);
    iso += withSeconds ? shown.substr(16, 3) : std::string_view(":00");
    iso += "+08:00";
    return iso;
}

std::string forumTimeOfUnixSeconds(long long unixSeconds) {
    // Compared as counts first, so that adding the offset cannot overflow.
    if (unixSeconds < kEarliest.time_since_epoch().count() ||
        unixSeconds > kLatest.time_since_epoch().count()) {
        return {};
    }
    // Shifting the instant by eight hours and reading its calendar as UTC gives the forum's wall
    // time, so 0 becomes 1970-01-01T08:00:00.
    const sys_seconds local = sys_seconds{seconds{unixSeconds}} + kForumOffset;
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    char text[64]; // room for any int the compiler thinks a field might be
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d+08:00",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

} // namespace tieba::forum
