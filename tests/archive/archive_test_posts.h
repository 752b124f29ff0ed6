#pragma once

#include "forum/post.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// Posts for the archive's tests, made up; only the fields a test cares about are set.
namespace tieba::archive::testing {

inline forum::Post postWith(std::int64_t tid, std::optional<std::int64_t> pid,
                            std::optional<std::int64_t> cid, std::string title,
                            std::string snippet = "", std::string time = "") {
    forum::Post post;
    post.tid = tid;
    post.pid = pid;
    post.cid = cid;
    post.title = std::move(title);
    post.snippet = std::move(snippet);
    post.time = std::move(time);
    post.address = "http://tieba.example/p/" + std::to_string(tid);
    post.bar = "测试";
    post.author = "作者";
    post.page = 1;
    return post;
}

inline std::chrono::sys_seconds secondsSinceEpoch(std::int64_t seconds) {
    return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
}

} // namespace tieba::archive::testing
