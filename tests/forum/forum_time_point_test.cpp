/*
 * Checks that timePointOfIsoTime maps each accepted spelling of one instant to the same
 * sys_seconds, and that dateOfIsoDate accepts only strict calendar dates. A missing zone is read
 * as +08:00, as the cases show. Fractions of a second are dropped, and second 60 rolls into the
 * next minute, here into the next day.
 */
#include "forum/forum_time_point.h"

#include <gtest/gtest.h>

#include <optional>

namespace tieba::forum {
namespace {

using namespace std::chrono;

TEST(ForumTimePoint, IsoTimesInEveryZoneFormAreOnePoint) {
    // 2024-08-05 16:45 in Beijing is 08:45 UTC.
    const sys_seconds point = sys_days{2024y / August / 5} + 8h + 45min;
    struct Case {
        const char* text;
        std::optional<sys_seconds> point;
    };
    // Offsets may be written +hh:mm, +hhmm or +hh, but not +hh:m, and must be below 24 hours. A
    // space before the zone, an empty fraction, a one-digit month or hour 24 all fail.
    const Case cases[] = {
        {"2024-08-05T16:45:00+08:00", point},
        {"2024-08-05T16:45", point}, // no zone: the forum's
        {"2024-08-05 16:45:00", point},
        {"2024-08-05T08:45:00Z", point},
        {"2024-08-05T08:45:00.999Z", point},
        {"2024-08-05T04:15:00-0430", point},
        {"2024-08-05T09:45:00+01", point},
        {"2024-08-05T16:45:07+08:00", point + 7s},
        {"2024-08-05T23:59:60+08:00", sys_days{2024y / August / 5} + 16h}, // a leap second
        {"2024-02-29T00:00:00Z", sys_days{2024y / February / 29}},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-08-05", std::nullopt}, // a date alone is not a time
        {"2024-08-05T24:00:00Z", std::nullopt},
        {"2024-08-05T16:60Z", std::nullopt},
        {"2024-08-05T16:45:00+08:0", std::nullopt},
        {"2024-08-05T16:45:00+24:00", std::nullopt},
        {"2024-08-05T16:45:00.Z", std::nullopt},
        {"2024-08-05T16:45:00 +08:00", std::nullopt},
        {"2024-8-05T16:45:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timePointOfIsoTime(c.text), c.point) << c.text;
    }
}

TEST(ForumTimePoint, DatesAreCalendarDatesOnly) {
    EXPECT_EQ(dateOfIsoDate("2024-02-29"), 2024y / February / 29);
    // Rejected inputs: a day or month that does not exist, unpadded fields, missing dashes, a time
    // suffix, and full-width digits.
    for (const char* text : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-01", "20240101",
                             "2024-01-01T00:00", "２０２４-01-01"}) {
        EXPECT_EQ(dateOfIsoDate(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace tieba::forum
