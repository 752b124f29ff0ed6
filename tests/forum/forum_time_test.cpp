#include "forum/forum_time.h"

#include <gtest/gtest.h>

namespace tieba::forum {
namespace {

TEST(ForumTime, ShownTimesBecomeIsoInTheForumsZone) {
    struct Case {
        const char* shown;
        const char* iso;
    };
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
