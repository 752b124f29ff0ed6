/*
 * Checks PostArchive::search and count against answers worked out in memory from the same posts.
 * SetUp stores 300 generated posts into a fresh archive in pages of 20. allPids then walks every
 * result page of a query, seven posts at a time, while expected filters the in-memory posts with a
 * predicate, and the two pid lists must match once sorted. contains folds only the ASCII letters A
 * to Z, so the expected substring test ignores their case and matches every other character
 * exactly. Later tests check ordering by time and by relevance, and that quotes and operator words
 * in a target match as plain text.
 */
#include "archive/post_archive.h"
#include "forum/forum_time_point.h"
#include "tests/archive/archive_test_posts.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tieba::archive {
namespace {

using testing::postWith;
using testing::secondsSinceEpoch;

// Few characters, so that one- and two-character targets hit many posts and miss some; "Ab" and
// a space for case folding and targets with a space.
const std::vector<std::string> alphabet = {"贴", "吧", "中", "文", "搜", "索", "A", "b", " "};

// Each character is picked as random() modulo the alphabet's size and appended whole, so
// characters counts characters rather than bytes. The same seed always gives the same text.
std::string randomText(std::mt19937& random, std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        text += alphabet[random() % alphabet.size()];
    }
    return text;
}

// Builds a time at the top of the hour with a +08:00 offset, e.g. (3, 14) gives
// 2024-08-03T14:00:00+08:00. The result fits well inside the 32-byte buffer.
std::string timeText(int dayOfAugust, int hour) {
    char text[32];
    std::snprintf(text, sizeof text, "2024-08-%02dT%02d:00:00+08:00", dayOfAugust, hour);
    return text;
}

// 300 posts over three bars, three authors and ten days of August 2024; every tenth has no time.
// Posts 0..99 come from a threads-only search.
class ArchiveSearch : public ::testing::Test {
protected:
    // Post i gets tid 1000 + i / 3, so three neighbours share a thread, and pid 5000 + i, so a pid
    // maps back to its index as pid - 5000. The seed is fixed, so every run stores the same texts.
    void SetUp() override {
        std::mt19937 random(23);
        for (int i = 0; i < 300; ++i) {
            // The title is six characters and the snippet 1 to 20. The time is day 1 + i % 10 at
            // hour i % 24, e.g. post 12 is the 3rd at 12:00, and post 19, with i % 10 == 9, has
            // none.
            auto post = postWith(1000 + i / 3, 5000 + i, std::nullopt, randomText(random, 6),
                                 randomText(random, 1 + random() % 20),
                                 i % 10 == 9 ? "" : timeText(1 + i % 10, i % 24));
            post.bar = i % 3 == 0 ? "甲吧" : i % 3 == 1 ? "乙吧" : "Bar";
            // Authors cycle in fives, so 王五 gets three fifths of the posts and each of the other
            // two gets one fifth.
            post.author = i % 5 == 0 ? "张三" : i % 5 == 1 ? "李四" : "王五";
            posts.push_back(post);
        }
        // folder is declared before archive, so the archive is destroyed before its file's folder.
        archive.emplace(folder.file("a.sqlite"), ArchiveAccess::Collect);
        const SearchDescription threads{"x", "", "web", "--threads-only", true};
        const SearchDescription plain{"x", "", "web", "", false};
        // This makes fifteen pages of 20. The five pages starting below 100 hold posts 0..99 and
        // go under the threads-only description, which is what the threadsOnly filter is checked
        // against.
        for (std::size_t start = 0; start < posts.size(); start += 20) {
            const std::vector<forum::Post> page(posts.begin() + static_cast<long>(start),
                                                posts.begin() + static_cast<long>(start + 20));
            archive->storePage(page, start < 100 ? threads : plain, secondsSinceEpoch(1));
        }
    }

    // Every post a query finds over all its pages, as pids, in order.
    std::vector<std::int64_t> allPids(ArchiveQuery query) {
        std::vector<std::int64_t> pids;
        // Seven divides few of the hit counts, so the last page is usually partial and page
        // boundaries get exercised.
        query.pageSize = 7;
        // Pages count from 1. Each found post must carry the archive's result page in post.page,
        // and every page before the last must be full.
        for (query.page = 1;; ++query.page) {
            const ArchivePage page = archive->search(query);
            for (const ArchivedPost& found : page.posts) {
                EXPECT_EQ(found.post.page, query.page);
                pids.push_back(*found.post.pid);
            }
            if (!page.morePages) {
                break;
            }
            EXPECT_EQ(page.posts.size(), 7u);
        }
        return pids;
    }

    // Adds 32 only to the bytes A to Z. Every byte of a multi-byte UTF-8 character lies outside
    // that range and is left as it is.
    static std::string asciiLower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        return text;
    }

    // What the query should find, worked out from the posts in memory, sorted as pids.
    std::vector<std::int64_t> expected(const std::function<bool(std::size_t)>& keep) {
        // Walks the posts in index order. Pids rise with the index, so the list comes out sorted
        // and compares directly with sorted(allPids(...)).
        std::vector<std::int64_t> pids;
        for (std::size_t i = 0; i < posts.size(); ++i) {
            if (keep(i)) {
                pids.push_back(*posts[i].pid);
            }
        }
        return pids;
    }

    bool contains(std::size_t i, const std::string& target) const {
        // The target is folded like the texts, so "B" finds "b", and a hit in either the title or
        // the snippet counts.
        const std::string folded = asciiLower(target);
        return asciiLower(posts[i].title).find(folded) != std::string::npos ||
               asciiLower(posts[i].snippet).find(folded) != std::string::npos;
    }

    static std::vector<std::int64_t> sorted(std::vector<std::int64_t> pids) {
        std::sort(pids.begin(), pids.end());
        return pids;
    }

    tieba::testing::ScratchFolder folder;
    std::vector<forum::Post> posts;
    std::optional<PostArchive> archive;
};

TEST_F(ArchiveSearch, AnySubstringOfTitleOrSnippetIsFound) {
    // Targets run from one to four characters and mix case and spaces. "没有" uses characters
    // outside alphabet, so it must find nothing.
    const char* const targets[] = {"贴",   "吧",    "a",    "B",         " ",      "贴吧",
                                   "中文", "Ab",    "b ",   "文搜",      "搜索中", "贴吧中文",
                                   "aB贴", "吧 吧", "没有", "索索索索索"};
    for (const char* target : targets) {
        const auto found = sorted(allPids({.target = target}));
        const auto want = expected([&](std::size_t i) { return contains(i, target); });
        EXPECT_EQ(found, want) << "target '" << target << "'";
    }
    // The table must have had hits and misses for the short targets to mean anything.
    EXPECT_GT(expected([&](std::size_t i) { return contains(i, "中文"); }).size(), 10u);
    EXPECT_LT(expected([&](std::size_t i) { return contains(i, "中文"); }).size(), 250u);
}

TEST_F(ArchiveSearch, FiltersNarrowTheHits) {
    // posted gives no value for a post whose time text is empty. Each time predicate demands a
    // value first, so timeless posts never pass since or until.
    const auto posted = [&](std::size_t i) { return forum::timePointOfIsoTime(posts[i].time); };
    const auto since = forum::timePointOfIsoTime("2024-08-03T00:00:00+08:00").value();
    // Post 4 has exactly this time (day 1 + 4 % 10, hour 4 % 24), so the bound's own second is
    // tested.
    const auto until = forum::timePointOfIsoTime("2024-08-05T04:00:00+08:00").value();
    struct Case {
        const char* name;
        ArchiveQuery query;
        std::function<bool(std::size_t)> keep;
    };
    const Case cases[] = {
        {"bar", {.bar = "乙吧"}, [&](std::size_t i) { return posts[i].bar == "乙吧"; }},
        {"author and target",
         {.target = "中", .author = "张三"},
         [&](std::size_t i) { return posts[i].author == "张三" && contains(i, "中"); }},
        {"since",
         {.since = since},
         [&](std::size_t i) { return posted(i) && *posted(i) >= since; }},
        {"until, its second included",
         {.until = until},
         [&](std::size_t i) { return posted(i) && *posted(i) <= until; }},
        {"range, bar and a long target",
         {.target = "贴吧", .bar = "Bar", .since = since, .until = until},
         [&](std::size_t i) {
             return posted(i) && *posted(i) >= since && *posted(i) <= until &&
                    posts[i].bar == "Bar" && contains(i, "贴吧");
         }},
        {"threads only", {.threadsOnly = true}, [&](std::size_t i) { return i < 100; }},
        {"unknown author", {.author = "nobody"}, [&](std::size_t) { return false; }},
    };
    // Each case is checked twice, by paging through search and by count, and both must agree with
    // the in-memory answer.
    for (const Case& c : cases) {
        const auto want = expected(c.keep);
        EXPECT_EQ(sorted(allPids(c.query)), want) << c.name;
        EXPECT_EQ(archive->count(c.query), static_cast<std::int64_t>(want.size())) << c.name;
    }
    // The until bound is one post's exact time: that post is in.
    EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [&](const forum::Post& p) {
        return forum::timePointOfIsoTime(p.time) == until;
    }));
}

TEST_F(ArchiveSearch, OrdersByTimeOrRelevance) {
    // Undoes the 5000 offset from SetUp to reach the post. An empty time text gives no value.
    const auto timeOf = [&](std::int64_t pid) {
        return forum::timePointOfIsoTime(posts[static_cast<std::size_t>(pid - 5000)].time);
    };
    for (const ArchiveOrder order : {ArchiveOrder::Newest, ArchiveOrder::Oldest}) {
        const auto pids = allPids({.target = "吧", .order = order});
        ASSERT_GT(pids.size(), 20u);
        bool timeless = false;
        // Once a timeless post is seen, every later one must be timeless too. Between timed
        // neighbours, the times must not rise for Newest and must not fall for Oldest.
        for (std::size_t i = 1; i < pids.size(); ++i) {
            const auto before = timeOf(pids[i - 1]);
            const auto after = timeOf(pids[i]);
            // Posts without a time come last either way.
            timeless = timeless || !before;
            if (timeless) {
                EXPECT_FALSE(after) << "a timed post after one without time";
                continue;
            }
            // Equal times are allowed, because posts i and i + 120 share a day and an hour.
            if (after) {
                EXPECT_TRUE(order == ArchiveOrder::Newest ? *before >= *after : *before <= *after);
            }
        }
    }
    // The default order is newest first.
    EXPECT_EQ(allPids({.target = "吧"}), allPids({.target = "吧", .order = ArchiveOrder::Newest}));

    // Relevance: a post that is nothing but the target comes before one that holds it once in
    // a long text.
    tieba::testing::ScratchFolder other;
    // A separate archive holds just these two posts. Post 1 names the target once in a long title
    // and is the newer of the two, so a newest-first order would put it first. Relevance must
    // instead put post 2 first, whose text is almost all target.
    PostArchive ranked(other.file("r.sqlite"), ArchiveAccess::Collect);
    ranked.storePage(
        {postWith(1, 1, std::nullopt, "长长的标题里只有一次目标目字样和很多别的字", "",
                  "2024-08-09T00:00:00+08:00"),
         postWith(2, 2, std::nullopt, "目标目标目标", "目标", "2024-08-01T00:00:00+08:00")},
        {}, secondsSinceEpoch(1));
    // Targets of one, two and three characters must all rank post 2 first.
    for (const char* target : {"目", "目标", "目标目"}) {
        const auto page = ranked.search({.target = target, .order = ArchiveOrder::Relevance});
        ASSERT_EQ(page.posts.size(), 2u) << target;
        EXPECT_EQ(page.posts[0].post.pid, 2) << target;
    }
}

TEST_F(ArchiveSearch, QuotesAndOperatorsInTargetsAreText) {
    const SearchDescription search{};
    // The title holds double quotes, AND, NOT, OR, an asterisk, parentheses and a colon. Each
    // target must match them literally and find exactly this post, so none of them may act as an
    // operator.
    archive->storePage({postWith(9, 9000, std::nullopt, "say \"hi\" AND NOT * (x) OR y:z")}, search,
                       secondsSinceEpoch(2));
    for (const char* target : {"\"", "\"hi\"", "AND NOT *", "(x)", "y:z", "*", "OR"}) {
        const auto page = archive->search({.target = target});
        ASSERT_EQ(page.posts.size(), 1u) << target;
        EXPECT_EQ(page.posts[0].post.pid, 9000) << target;
    }
}

} // namespace
} // namespace tieba::archive
