#pragma once

#include "archive/archive_error.h"
#include "archive/archive_query.h"
#include "forum/post.h"
#include "platform/sqlite_database.h"

#include <chrono>
#include <string>
#include <vector>

// The local archive of collected posts: an SQLite file with one row per post (tid, pid, cid),
// when it was first and last seen, and the searches that found it; searched offline with FTS5.
// Every method throws ArchiveError.
namespace tieba::archive {

// A search that collects, as the archive remembers it; options is the rest of its settings as
// one text (say "--sort newest --threads-only"), so that different runs stay apart.
struct SearchDescription {
    std::string target{};
    std::string bar{}; // empty: every bar
    std::string source{};
    std::string options{};
    bool threadsOnly = false; // its posts are then known to start threads

    bool operator==(const SearchDescription&) const = default;
};

enum class ArchiveAccess {
    Collect, // read and write; the file is made when missing
    Search,  // read only; the file must exist
};

// How long a write waits for a lock another process holds before it is refused as Busy.
inline constexpr std::chrono::milliseconds defaultLockWait{2000};

class PostArchive {
public:
    // Opens (or, to collect, makes) the archive at `path`. To collect, the write lock is taken
    // once here, so that an archive another run is writing is refused before any request.
    PostArchive(const std::string& path, ArchiveAccess access,
                std::chrono::milliseconds lockWait = defaultLockWait);

    // Keeps one page's posts in one transaction: a post already held gets the page's fields and
    // `seenAt` as its last sighting, a new one is added. Returns, for each post in order, whether
    // the archive did not hold it before (a post twice on the page is new the first time only).
    // Nothing of the page is kept when this throws.
    std::vector<bool> storePage(const std::vector<forum::Post>& posts,
                                const SearchDescription& search, std::chrono::sys_seconds seenAt);

    ArchivePage search(const ArchiveQuery& query);
    // How many posts the query finds on all its pages; its page and page size do not count.
    std::int64_t count(const ArchiveQuery& query);

    // The searches that found the post with this post's (tid, pid, cid), oldest first; empty
    // when the archive does not hold it.
    std::vector<SearchDescription> searchesThatFound(const forum::Post& post);

private:
    platform::sqlite::Database database_;
};

// The posts storePage() found new, in order: what --new-only writes.
std::vector<forum::Post> newPostsOf(const std::vector<forum::Post>& page,
                                    const std::vector<bool>& added);

// The page's posts as the writers take them.
std::vector<forum::Post> postsOf(const ArchivePage& page);

} // namespace tieba::archive
