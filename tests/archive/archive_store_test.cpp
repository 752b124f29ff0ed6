/*
 * Checks what PostArchive keeps when pages are stored. This covers field-for-field round trips,
 * how storePage tells new posts from ones already held, first and last sighting times with the
 * searches that found a post, matching on changed text, and refusal of files that are not
 * archives. everyPost reads the whole archive back as one oldest-first page. Each test opens its
 * own scratch folder, so no archive is shared between tests.
 */
#include "archive/post_archive.h"
#include "tests/archive/archive_test_posts.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace tieba::archive {
namespace {

using namespace std::string_literals;
using testing::postWith;
using testing::secondsSinceEpoch;

const SearchDescription someSearch{"目标", "", "web", "--sort newest", false};

// A page of 1000 holds everything these tests store, so a single search returns the whole archive.
ArchivePage everyPost(PostArchive& archive) {
    ArchiveQuery query;
    query.pageSize = 1000;
    query.order = ArchiveOrder::Oldest;
    return archive.search(query);
}

TEST(ArchiveStore, EveryFieldComesBackAsStored) {
    tieba::testing::ScratchFolder folder;
    forum::Post full;
    // Quotes, a comma, a leading equals sign and CJK text check that text comes back exactly as
    // given.
    full.title = "say \"hi\", =1+1 'quoted' 标题";
    full.address = "http://tieba.baidu.com/p/7?pid=8&cid=9#9";
    full.bar = "李毅";
    full.author = "中文作者，全角";
    full.time = "2024-08-05T16:45:00+08:00";
    // The s suffix keeps the embedded NUL. A plain literal would end the string there.
    full.snippet = "line one\nline two, nul\0byte, tab\t"s;
    full.tid = 9007199254740993; // past a double's exact integers
    // Zero is a real pid, distinct from having no pid.
    full.pid = 0;
    full.cid = 9;
    // This forum page comes back as forumPage, while post.page on the way back is the archive's
    // own result page.
    full.page = 37;
    forum::Post bare; // no numbers, no time, every text empty
    bare.page = 2;
    {
        // The collecting archive closes at the end of this block before the file is reopened for
        // searching, so everything must survive a reopen.
        PostArchive archive(folder.file("a.sqlite"), ArchiveAccess::Collect);
        archive.storePage({full, bare}, someSearch, secondsSinceEpoch(1000));
    }
    PostArchive archive(folder.file("a.sqlite"), ArchiveAccess::Search);
    const ArchivePage page = everyPost(archive);
    ASSERT_EQ(page.posts.size(), 2u);
    EXPECT_FALSE(page.morePages);
    // Oldest first puts the post without a time last.
    const forum::Post& back = page.posts[0].post;
    EXPECT_EQ(back.title, full.title);
    EXPECT_EQ(back.address, full.address);
    EXPECT_EQ(back.bar, full.bar);
    EXPECT_EQ(back.author, full.author);
    EXPECT_EQ(back.time, full.time);
    EXPECT_EQ(back.snippet, full.snippet);
    EXPECT_EQ(back.tid, full.tid);
    EXPECT_EQ(back.pid, full.pid);
    EXPECT_EQ(back.cid, full.cid);
    EXPECT_EQ(back.page, 1); // the archive's result page
    EXPECT_EQ(page.posts[0].forumPage, 37);
    EXPECT_EQ(page.posts[0].firstSeen, secondsSinceEpoch(1000));
    const forum::Post& empty = page.posts[1].post;
    EXPECT_EQ(empty.tid, std::nullopt);
    EXPECT_EQ(empty.pid, std::nullopt);
    EXPECT_EQ(empty.cid, std::nullopt);
    EXPECT_EQ(empty.title, "");
    EXPECT_EQ(page.posts[1].forumPage, 2);
}

TEST(ArchiveStore, NewPostsAreToldApartByTidPidAndCid) {
    tieba::testing::ScratchFolder folder;
    PostArchive archive(folder.file("a.sqlite"), ArchiveAccess::Collect);
    const auto floor = postWith(1, 10, std::nullopt, "floor");
    const auto reply = postWith(1, 10, 11, "reply in the floor");
    const auto otherReply = postWith(1, 10, 12, "another reply");
    const auto otherThread = postWith(2, 10, std::nullopt, "same pid, other thread");
    const auto noPid = postWith(1, std::nullopt, std::nullopt, "no pid");
    const auto pidZero = postWith(1, 0, std::nullopt, "pid zero is not no pid");

    // storePage returns one flag per input post, true where the post was new. In the second call,
    // otherReply's second copy is false because its first copy on the same page was just stored.
    // otherThread shares pid 10 but not the tid, and pidZero is told apart from noPid.
    EXPECT_EQ(archive.storePage({floor, reply}, someSearch, secondsSinceEpoch(100)),
              (std::vector<bool>{true, true}));
    // Seen again, new ones beside them, one twice on the same page.
    EXPECT_EQ(archive.storePage({reply, otherReply, floor, otherReply, otherThread, noPid, pidZero},
                                someSearch, secondsSinceEpoch(200)),
              (std::vector<bool>{false, true, false, false, true, true, true}));
    // An empty page stores nothing and gives an empty flag list.
    EXPECT_EQ(archive.storePage({}, someSearch, secondsSinceEpoch(300)), std::vector<bool>{});
    // --new-only over two runs: the second run's page gives only what the first did not hold.
    const std::vector<forum::Post> page = {floor, postWith(3, 30, std::nullopt, "newer"), reply};
    // newPostsOf keeps the posts flagged true. floor and reply were already held, so only the
    // thread-3 post remains.
    const auto fresh =
        newPostsOf(page, archive.storePage(page, someSearch, secondsSinceEpoch(400)));
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].title, "newer");
    // Seven distinct posts are held: floor, reply, otherReply, otherThread, noPid, pidZero and the
    // newer one.
    EXPECT_EQ(everyPost(archive).posts.size(), 7u);
}

TEST(ArchiveStore, FirstAndLastSeenAndTheSearchesThatFoundIt) {
    tieba::testing::ScratchFolder folder;
    PostArchive archive(folder.file("a.sqlite"), ArchiveAccess::Collect);
    const SearchDescription threads{"目标", "某吧", "client", "--threads-only", true};
    const auto post = postWith(5, 50, std::nullopt, "目标 in the title");
    // The post is seen at 1000, 2000 and 3000 under two searches. firstSeen keeps the earliest
    // time and lastSeen the latest.
    archive.storePage({post}, someSearch, secondsSinceEpoch(1000));
    archive.storePage({post}, threads, secondsSinceEpoch(2000));
    archive.storePage({post}, someSearch, secondsSinceEpoch(3000));

    const ArchivePage page = everyPost(archive);
    ASSERT_EQ(page.posts.size(), 1u);
    EXPECT_EQ(page.posts[0].firstSeen, secondsSinceEpoch(1000));
    EXPECT_EQ(page.posts[0].lastSeen, secondsSinceEpoch(3000));
    // Each description appears once, in the order it first found the post, though someSearch
    // stored the post twice.
    EXPECT_EQ(archive.searchesThatFound(post),
              (std::vector<SearchDescription>{someSearch, threads}));
    // A post that was never stored was found by no search.
    EXPECT_TRUE(archive.searchesThatFound(postWith(6, 1, std::nullopt, "")).empty());
}

TEST(ArchiveStore, ChangedTextIsFoundByItsNewWordsOnly) {
    tieba::testing::ScratchFolder folder;
    PostArchive archive(folder.file("a.sqlite"), ArchiveAccess::Collect);
    auto post = postWith(1, 2, std::nullopt, "旧标题", "旧的内容");
    archive.storePage({post}, someSearch, secondsSinceEpoch(1));
    // Both texts change under the same tid and pid, so the second store updates the held post
    // rather than adding one.
    post.title = "新标题";
    post.snippet = "新的内容";
    archive.storePage({post}, someSearch, secondsSinceEpoch(2));
    // The old words, whole or in part, must no longer find the post.
    for (const char* target : {"旧", "旧标", "旧标题", "旧的内容"}) {
        EXPECT_TRUE(archive.search({.target = target}).posts.empty()) << target;
    }
    for (const char* target : {"新", "新标", "新标题", "新的内容"}) {
        EXPECT_EQ(archive.search({.target = target}).posts.size(), 1u) << target;
    }
}

TEST(ArchiveStore, FilesThatAreNoArchiveAreRefusedUnchanged) {
    tieba::testing::ScratchFolder folder;
    // Over 200 bytes of plain text, long enough to be read as a database file and refused for its
    // content.
    const std::string text = folder.file("notes.txt");
    std::ofstream(text) << "not a database, long enough to be read as one and refused\n"
                        << std::string(200, 'x');
    const std::string other = folder.file("other.sqlite");
    {
        // A valid SQLite database whose only table is unknown to the archive.
        sqlite3* database = nullptr;
        sqlite3_open(other.c_str(), &database);
        sqlite3_exec(database, "CREATE TABLE things (name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    struct Case {
        std::string path;
        ArchiveAccess access;
        ArchiveErrorKind kind;
    };
    const Case cases[] = {
        {text, ArchiveAccess::Collect, ArchiveErrorKind::NotAnArchive},
        {text, ArchiveAccess::Search, ArchiveErrorKind::NotAnArchive},
        {other, ArchiveAccess::Collect, ArchiveErrorKind::NotAnArchive},
        {other, ArchiveAccess::Search, ArchiveErrorKind::NotAnArchive},
        {folder.file("missing.sqlite"), ArchiveAccess::Search, ArchiveErrorKind::CannotOpen},
        {folder.file("no/such/folder.sqlite"), ArchiveAccess::Collect,
         ArchiveErrorKind::CannotOpen},
    };
    for (const Case& c : cases) {
        // A missing path counts as size 0. Afterwards it must be absent or empty, so a failed open
        // may not leave a non-empty file behind.
        const auto sizeBefore =
            std::filesystem::exists(c.path) ? std::filesystem::file_size(c.path) : 0;
        try {
            PostArchive archive(c.path, c.access);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << c.path << " was opened";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.path << ": " << error.what();
        }
        EXPECT_EQ(std::filesystem::exists(c.path) ? std::filesystem::file_size(c.path) : 0,
                  sizeBefore)
            << c.path;
    }
}

} // namespace
} // namespace tieba::archive
