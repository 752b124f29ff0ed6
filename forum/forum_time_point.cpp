/*
 * Parses ISO dates and date-times into calendar dates and UTC instants, so that posts can be
 * compared across zones. timePointOfIsoTime checks the date through dateOfIsoDate, then reads the
 * clock, the optional seconds and an optional fraction. It hands the rest to zoneOffset, which
 * treats an empty tail as the forum's UTC+8, and subtracts that offset to reach UTC.
 */
#include "forum/forum_time_point.h"

#include <cstddef>
#include <string>

namespace tieba::forum {
namespace {

using namespace std::chrono;

// The value of `width` ASCII digits at `at`, or nullopt (also when the text is too short).
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    // Checked before the loop, so a short text such as the zone "+0" or "2024-08-05T16:45:" fails
    // instead of being read past its end.
    if (at + width > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "Z", "+HH:MM", "+HHMM", "+HH" (or with "-"), or nothing for the forum's zone: the offset east
// of UTC.
std::optional<seconds> zoneOffset(std::string_view zone) {
    if (zone.empty()) {
        return forumUtcOffset;
    }
    if (zone == "Z" || zone == "z") {
        return seconds{0};
    }
    if (zone[0] != '+' && zone[0] != '-') {
        return std::nullopt;
    }
    // Hours are read before the zone's length is checked, which relies on digitsAt's bounds guard;
    // a three-character zone such as "+05" keeps minutes at 0.
    const auto hours = digitsAt(zone, 1, 2);
    std::optional<int> minutes = 0;
    if (zone.size() == 6 && zone[3] == ':') {
        minutes = digitsAt(zone, 4, 2);
    } else if (zone.size() == 5) {
        minutes = digitsAt(zone, 3, 2);
    } else if (zone.size() != 3) {
        return std::nullopt;
    }
    if (!hours || !minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    // "-05:30" gives (5*60+30)*60 = 19800 seconds, which is then negated to -19800.
    const seconds offset{(*hours * 60 + *minutes) * 60};
    return zone[0] == '-' ? -offset : offset;
}

} // namespace

std::optional<year_month_day> dateOfIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto y = digitsAt(text, 0, 4);
    const auto m = digitsAt(text, 5, 2);
    const auto d = digitsAt(text, 8, 2);
    if (!y || !m || !d) {
        return std::nullopt;
    }
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

std::optional<sys_seconds> timePointOfIsoTime(std::string_view text) {
    // Index 13 is read only after the size check, since a shorter text cannot hold
    // "YYYY-MM-DDTHH:MM".
    if (text.size() < 16 || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
        text[13] != ':') {
        return std::nullopt;
    }
    const auto date = dateOfIsoDate(text.substr(0, 10));
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    if (!date || !hour || !minute || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    std::size_t at = 16;
    int second = 0;
    // Seconds are optional; without them `at` stays at 16 and the zone starts right after the
    // minutes.
    if (at < text.size() && text[at] == ':') {
        const auto shown = digitsAt(text, at + 1, 2);
        // 60 is a leap second; it is read as the next minute's first.
        if (!shown || *shown > 60) {
            return std::nullopt;
        }
        second = *shown;
        at += 3;
        // The fraction's digits are skipped and dropped, but at least one must follow the
        // separator, so "16:45:07." is refused.
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            const std::size_t digitsStart = ++at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
            if (at == digitsStart) {
                return std::nullopt;
            }
        }
    }
    const auto offset = zoneOffset(text.substr(at));
    if (!offset) {
        return std::nullopt;
    }
    // Subtracting the offset turns local time into UTC: "2024-08-05T08:45-05:00" gives 13:45 UTC.
    return sys_days{*date} + hours{*hour} + minutes{*minute} + seconds{second} - *offset;
}

} // namespace tieba::forum
