#pragma once

#include "forum/post.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An offline search over the archive and the page of posts it gives.
namespace tieba::archive {

enum class ArchiveOrder { Newest, Oldest, Relevance };

struct ArchiveQuery {
    // Any substring of the title or the snippet, of any length; case folds. Empty: every post.
    std::string target{};
    std::optional<std::string> bar{};    // the bar's name, exactly
    std::optional<std::string> author{}; // the author's name, exactly
    // Both ends included. With either set, posts without a time are left out.
    std::optional<std::chrono::sys_seconds> since{};
    std::optional<std::chrono::sys_seconds> until{};
    // Only posts a threads-only search found: a hit's fields do not tell a thread's first post
    // from a reply, but such a search gives nothing else.
    bool threadsOnly = false;
    // Newest and oldest by the post's time, posts without one last; relevance by FTS5's bm25
    // (newest first among equals, and for an empty target).
    ArchiveOrder order = ArchiveOrder::Newest;
    std::int64_t page = 1; // from 1
    int pageSize = 50;     // above 0
};

struct ArchivedPost {
    // Every field as stored, but `page`, which is the archive's result page it stands on.
    forum::Post post;
    int forumPage = 0; // the forum's result page it came from when last seen
    std::chrono::sys_seconds firstSeen;
    std::chrono::sys_seconds lastSeen;
};

struct ArchivePage {
    std::vector<ArchivedPost> posts;
    bool morePages = false; // another page holds more
};

} // namespace tieba::archive
