/*
 * Checks the helpers a collecting run leans on. rangeEndOfText turns --since and --until text into
 * a UTC instant, and keepsPost and keptPosts apply an author and that range to posts. allOlderThan
 * tells when a newest-first run may stop, and SeenPosts drops posts already written. Each test
 * walks a table of cases and names the failing case in its message, so adding a case means adding
 * one more row.
 */
#include "cli/post_filter.h"
#include "cli/post_time_range.h"
#include "cli/seen_posts.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

using namespace std::chrono;

// Builds a UTC instant from calendar fields so expected values read as wall-clock times; for
// example, utc(2024, 8, 4, 16, 0, 0) is the first second of 2024-08-05 at UTC+8.
sys_seconds utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(RangeEnds, DatesAndTimesAsTheUserMeansThem) {
    struct Case {
        const char* text;
        RangeEnd end;
        std::optional<sys_seconds> point;
    };
    // Worked: 2024-08-05T16:45 carries no offset and is read at UTC+8, so it is 08:45 UTC; 00:00
    // at -05:00 is 05:00 UTC. 2023-02-29 fails because 2023 is not a leap year, and a single-digit
    // month or day fails the fixed layout.
    const Case cases[] = {
        // A date is the forum's day, UTC+8: its first second, or for --until its last.
        {"2024-08-05", RangeEnd::Since, utc(2024, 8, 4, 16, 0, 0)},
        {"2024-08-05", RangeEnd::Until, utc(2024, 8, 5, 15, 59, 59)},
        {"2024-12-31", RangeEnd::Until, utc(2024, 12, 31, 15, 59, 59)},
        {"2024-02-29", RangeEnd::Until, utc(2024, 2, 29, 15, 59, 59)},
        // A time is that time, whichever end it closes.
        {"2024-08-05T16:45", RangeEnd::Until, utc(2024, 8, 5, 8, 45, 0)},
        {"2024-08-05T16:45:30+08:00", RangeEnd::Since, utc(2024, 8, 5, 8, 45, 30)},
        {"2024-08-05T08:45:30Z", RangeEnd::Until, utc(2024, 8, 5, 8, 45, 30)},
        {"2024-08-05T00:00:00-05:00", RangeEnd::Since, utc(2024, 8, 5, 5, 0, 0)},
        // Bad dates.
        {"2023-02-29", RangeEnd::Since, std::nullopt},
        {"2024-8-5", RangeEnd::Since, std::nullopt},
        {"05/08/2024", RangeEnd::Until, std::nullopt},
        {"yesterday", RangeEnd::Since, std::nullopt},
        {"2024-08-05T25:00", RangeEnd::Since, std::nullopt},
        {"", RangeEnd::Until, std::nullopt},
    };
    // The message names the text and the end it was parsed as, since the same date gives a
    // different instant for each end.
    for (const Case& c : cases) {
        EXPECT_EQ(rangeEndOfText(c.text, c.end), c.point)
            << c.text << (c.end == RangeEnd::Since ? " as --since" : " as --until");
    }
}

// A post with only its time and author set; the author has a default so that cases which don't
// filter on author can leave it out.
forum::Post postAt(std::string time, std::string author = "张三") {
    forum::Post post;
    post.time = std::move(time);
    post.author = std::move(author);
    return post;
}

TEST(PostFilter, AuthorAndRangeBothHold) {
    // No author, and a range covering the forum's day 2024-08-05, from 2024-08-04T16:00:00Z
    // through 2024-08-05T15:59:59Z inclusive.
    const PostFilter day{std::nullopt,
                         {rangeEndOfText("2024-08-05", RangeEnd::Since),
                          rangeEndOfText("2024-08-05", RangeEnd::Until)}};
    struct Case {
        const char* name;
        PostFilter filter;
        forum::Post post;
        bool kept;
    };
    // Both ends are inclusive. Once a range is set, a post with no time is dropped, while an empty
    // filter keeps it. The author match is exact: 张三丰 begins with 张三 and is still dropped.
    const Case cases[] = {
        {"no filter, no time", {}, postAt(""), true},
        {"first minute of the day", day, postAt("2024-08-05T00:00:00+08:00"), true},
        {"last second of the day", day, postAt("2024-08-05T23:59:59+08:00"), true},
        {"the next day", day, postAt("2024-08-06T00:00:00+08:00"), false},
        {"the day before", day, postAt("2024-08-04T23:59:59+08:00"), false},
        {"same instant in UTC", day, postAt("2024-08-04T16:00:00Z"), true},
        {"no time, with a range", day, postAt(""), false},
        {"author matches", {"张三", {}}, postAt("", "张三"), true},
        {"author differs", {"张三", {}}, postAt("", "张三丰"), false},
        {"author matches, outside the range",
         {"张三", day.range},
         postAt("2024-08-07T00:00:00+08:00", "张三"),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepsPost(c.filter, c.post), c.kept) << c.name;
    }
    // Two of the three posts are by 李四; postAt's default author fails the filter, so keptPosts
    // returns only those two.
    const auto kept = keptPosts({"李四", {}}, {postAt("", "李四"), postAt(""), postAt("", "李四")});
    EXPECT_EQ(kept.size(), 2u);
}

TEST(PostFilter, APageAllOlderThanSinceEndsANewestFirstRun) {
    // Dereferenced without a check because the first test shows that this date parses.
    const sys_seconds since = *rangeEndOfText("2024-08-05", RangeEnd::Since);
    const auto older = postAt("2024-08-04T10:00:00+08:00");
    const auto inRange = postAt("2024-08-05T00:00:00+08:00");
    EXPECT_TRUE(allOlderThan({older, older}, since));
    EXPECT_FALSE(allOlderThan({older, inRange}, since));
    EXPECT_FALSE(allOlderThan({older, postAt("")}, since)); // a post without time tells nothing
    // An empty page does not count as all older, so an empty page alone gives no reason to stop.
    EXPECT_FALSE(allOlderThan({}, since));
}

// A post keyed only by its ids; the cases below show that SeenPosts tells posts apart by tid, pid
// and cid together.
forum::Post keyed(std::optional<std::int64_t> tid, std::optional<std::int64_t> pid,
                  std::optional<std::int64_t> cid) {
    forum::Post post;
    post.tid = tid;
    post.pid = pid;
    post.cid = cid;
    return post;
}

TEST(SeenPosts, EachPostIsWrittenOnceAcrossShiftedPages) {
    SeenPosts seen;
    // Page 1, then page 2 after two new posts pushed the last two of page 1 onto it.
    const std::vector<forum::Post> first = {keyed(1, 10, {}), keyed(1, 10, 11), keyed(2, 20, {}),
                                            keyed(3, 30, {})};
    const std::vector<forum::Post> second = {keyed(2, 20, {}), keyed(3, 30, {}), keyed(4, 40, {}),
                                             keyed(1, 10, 12), keyed(std::nullopt, 30, {})};
    // All four are new, since (1,10) and (1,10,11) differ only in cid.
    EXPECT_EQ(seen.firstSightings(first).size(), 4u);
    // Of the five posts, (2,20) and (3,30) were on page 1. (4,40), (1,10,12) and the post lacking
    // a tid are new, and they come back in page order.
    const auto fresh = seen.firstSightings(second);
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[0].tid, 4);
    EXPECT_EQ(fresh[1].cid, 12);
    EXPECT_EQ(fresh[2].tid, std::nullopt);
    // A page that only repeats.
    EXPECT_TRUE(seen.firstSightings(second).empty());
    // The single-post form consults the same record that firstSightings filled, so a post already
    // seen on a page is not new again.
    EXPECT_FALSE(seen.firstSighting(keyed(1, 10, {})));
    EXPECT_TRUE(
        seen.firstSighting(keyed(1, 10, 0))); // cid 0 is a value here; the readers give nullopt
}

} // namespace
} // namespace tieba::cli
