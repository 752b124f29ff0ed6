/*
 * Checks the two conversions into the forum's time text. forumTimeOfUnixSeconds turns Unix seconds
 * into ISO text at +08:00, and isoTimeOfForumTime turns the forum's shown "YYYY-MM-DD HH:MM[:SS]"
 * into the same form. Both return an empty string for any input they reject. The first runs under
 * three machine zones set through TZ, so a result that borrowed the machine's zone would differ
 * from zone to zone.
 */
#include "forum/forum_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tieba::forum {
namespace {

// Puts the process in another time zone for one test: a conversion that consulted the machine's
// zone would then be hours off.
class MachineTimeZone {
public:
    // Saves the old TZ, if there is one, before replacing it; tzset makes the C library read the
    // variable again.
    explicit MachineTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the old value, or removes TZ if there was none, so later tests see the machine's
    // own zone again.
    ~MachineTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    MachineTimeZone(const MachineTimeZone&) = delete;
    MachineTimeZone& operator=(const MachineTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(ForumTime, UnixSecondsInChinaTimeWhateverTheMachinesZone) {
    struct Case {
        long long seconds;
        const char* time;
    };
    // The range is years 0001 to 9999: 253402271999 is the last second kept and -62135625600 the
    // first. One second beyond either end gives empty text, and so do both extremes of long long.
    const Case cases[] = {
        {1722847500, "2024-08-05T16:45:00+08:00"},
        {0, "1970-01-01T08:00:00+08:00"},
        {-1, "1970-01-01T07:59:59+08:00"},
        {1704038400, "2024-01-01T00:00:00+08:00"}, // still 2023 in UTC
        {1709222399, "2024-02-29T23:59:59+08:00"},
        {1709251199, "2024-03-01T07:59:59+08:00"},
        {253402271999, "9999-12-31T23:59:59+08:00"},
        {253402272000, ""},
        {-62135625600, "0001-01-01T00:00:00+08:00"},
        {-62135625601, ""},
        {LLONG_MAX, ""},
        {LLONG_MIN, ""},
    };
    for (const char* zone : {"UTC0", "America/Los_Angeles", "Pacific/Kiritimati"}) {
        const MachineTimeZone machineZone(zone);
        for (const Case& c : cases) {
            EXPECT_EQ(forumTimeOfUnixSeconds(c.seconds), c.time) << zone << ' ' << c.seconds;
        }
    }
}

TEST(ForumTime, ShownTimesBecomeIsoInTheForumsZone) {
    struct Case {
        const char* shown;
        const char* iso;
    };
    // Every field is fixed width, seconds are optional but must be two digits, and the date must
    // exist. 24:00 and a 60th second are both rejected here.
    const Case cases[] = {
        {"2024-08-05 16:45", "2024-08-05T16:45:00+08:00"},
        {"2024-08-05 16:45:07", "2024-08-05T16:45:07+08:00"},
        {"2024-02-29 00:00", "2024-02-29T00:00:00+08:00"}, // leap day
        {"1999-12-31 23:59:59", "1999-12-31T23:59:59+08:00"},
        {"2023-02-29 10:00", ""}, // no leap day that year
        {"2024-04-31 10:00", ""},
        {"2024-13-01 10:00", ""},
        {"2024-00-10 10:00", ""},
        {"2024-08-05 24:00", ""},
        {"2024-08-05 16:60", ""},
        {"2024-08-05 16:45:60", ""},
        {"2024-8-5 16:45", ""},
        {"2024/08/05 16:45", ""},
        {"2024-08-05T16:45", ""},
        {"2024-08-05 16:45:7", ""},
        {"2024-08-05 16:4a", ""},
        {"2024-08-05", ""},
        {"16:45", ""},
        {"昨天 16:45", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isoTimeOfForumTime(c.shown), c.iso) << c.shown;
    }
}

} // namespace
} // namespace tieba::forum
