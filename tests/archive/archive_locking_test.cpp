/*
 * Tests how PostArchive behaves under a SQLite write lock held by another process, and after a
 * process is killed partway through writing. OtherProcess forks a child that runs its work and
 * reports readiness with one byte on a pipe. The parent waits for that byte, checks the archive,
 * and then kills and reaps the child. While the lock is held, opening or storing must wait at
 * least the given time and then fail as Busy, and reading must still work. After a kill, the page
 * being written must be missing entirely, while earlier pages stay and the archive still accepts
 * writes.
 */
#include "archive/post_archive.h"
#include "tests/archive/archive_test_posts.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tieba::archive {
namespace {

using testing::postWith;
using testing::secondsSinceEpoch;
using Clock = std::chrono::steady_clock;

// Another process, forked: it runs `work` with the write end of a pipe, on which it says "ready"
// with one byte; then it waits to be killed or ends by itself.
class OtherProcess {
public:
    // Fork failure is reported only through pid_ being -1. kill() then does nothing, so
    // waitUntilReady reads the end-of-file on the pipe and returns false.
    template <typename Work>
    explicit OtherProcess(Work work) {
        int ends[2];
        if (::pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = ::fork();
        // The child closes its read end, runs the work and leaves through _exit, so none of the
        // parent's copied objects are destroyed twice.
        if (pid_ == 0) {
            ::close(ends[0]);
            work(ends[1]);
            ::_exit(0);
        }
        ::close(ends[1]);
        // The parent closes its write end, so if the child dies before writing, read returns 0
        // instead of blocking.
        readEnd_ = ends[0];
    }
    ~OtherProcess() {
        // Killing first means the read end is closed only after the child has been reaped.
        kill();
        ::close(readEnd_);
    }
    // True once the other process said it is ready.
    bool waitUntilReady() {
        char byte = 0;
        // A child that ends without writing gives end-of-file here, so the result is false.
        return ::read(readEnd_, &byte, 1) == 1;
    }
    void kill() {
        // pid_ is set to -1 after reaping, so a second call, for example from the destructor after
        // an explicit kill, does nothing.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int readEnd_ = -1;
};

void sayReady(int fd) {
    // The write's result is discarded on purpose: if the byte is lost, the parent's waitUntilReady
    // reports false.
    const char byte = 'r';
    (void)!::write(fd, &byte, 1);
}

const SearchDescription search{"目标", "", "web", "", false};

TEST(ArchiveLocking, AnArchiveAnotherProcessWritesIsWaitedForThenRefused) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("a.sqlite");
    PostArchive(path, ArchiveAccess::Collect)
        .storePage({postWith(1, 1, {}, "一")}, search, secondsSinceEpoch(1));
    // Both the opening and the storing attempts must take at least these 300 ms before they are
    // refused.
    const std::chrono::milliseconds wait{300};
    PostArchive mine(path, ArchiveAccess::Collect, wait);
    {
        // Another program holding the write lock, through SQLite's own interface.
        OtherProcess holder([&](int ready) {
            sqlite3* database = nullptr;
            sqlite3_open(path.c_str(), &database);
            // BEGIN IMMEDIATE takes the write lock at once and keeps it while the child sleeps in
            // pause, until it is killed.
            sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sayReady(ready);
            ::pause();
        });
        ASSERT_TRUE(holder.waitUntilReady());
        for (const bool opening : {true, false}) {
            const auto start = Clock::now();
            try {
                if (opening) {
                    PostArchive(path, ArchiveAccess::Collect, wait);
                } else {
                    mine.storePage({postWith(2, 2, {}, "二")}, search, secondsSinceEpoch(2));
                }
                ADD_FAILURE() << (opening ? "opened" : "stored") << " under another's lock";
            } catch (const ArchiveError& error) {
                EXPECT_EQ(error.kind(), ArchiveErrorKind::Busy) << error.what();
            }
            // The time check runs whether or not an error was thrown, so a refusal that came too
            // early also fails; the streamed value shows which attempt it was.
            EXPECT_GE(Clock::now() - start, wait) << opening;
        }
        // Reading goes on while another writes.
        EXPECT_EQ(PostArchive(path, ArchiveAccess::Search).search({}).posts.size(), 1u);
    }
    // Once the other lets go, the refused page goes in.
    EXPECT_EQ(mine.storePage({postWith(2, 2, {}, "二")}, search, secondsSinceEpoch(2)),
              std::vector<bool>{true});
}

TEST(ArchiveLocking, ARunKilledMidPageLosesThatPageOnly) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("a.sqlite");
    OtherProcess run([&](int ready) {
        PostArchive archive(path, ArchiveAccess::Collect);
        archive.storePage({postWith(1, 1, {}, "第一页"), postWith(1, 2, {}, "第一页")}, search,
                          secondsSinceEpoch(1));
        // A page so long that it is still being written when the kill comes.
        std::vector<forum::Post> longPage;
        // A million posts make the second page slow to store, and readiness is signalled only once
        // they are built, just before the store begins.
        for (int i = 0; i < 1'000'000; ++i) {
            longPage.push_back(postWith(2, i, {}, "第二页的帖子"));
        }
        sayReady(ready);
        archive.storePage(longPage, search, secondsSinceEpoch(2));
    });
    ASSERT_TRUE(run.waitUntilReady());
    // 200 ms after readiness, the store of the long page is under way when SIGKILL arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.kill();

    // Opening with a 100 ms wait succeeds only if the killed run left no lock behind.
    PostArchive archive(path, ArchiveAccess::Collect, std::chrono::milliseconds(100));
    // Both posts of the first page remain and nothing more, and a search for the second page's
    // text finds none of its posts.
    const ArchivePage page = archive.search({.pageSize = 10});
    ASSERT_EQ(page.posts.size(), 2u);
    EXPECT_FALSE(page.morePages);
    EXPECT_EQ(page.posts[0].post.title, "第一页");
    EXPECT_TRUE(archive.search({.target = "第二页"}).posts.empty());
    EXPECT_EQ(archive.storePage({postWith(3, 3, {}, "之后")}, search, secondsSinceEpoch(3)),
              std::vector<bool>{true});
}

} // namespace
} // namespace tieba::archive
