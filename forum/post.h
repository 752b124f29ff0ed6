#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One search hit with every field the forum gives for it. Unlike the window's texts these are
// UTF-8: they are read for export, not shown in the GBK window.
namespace tieba::forum {

struct Post {
    std::string title;   // link text without markup, entities decoded
    std::string address; // the forum's address + the post's path: "http://host/p/1?pid=2&cid=0#2"
    std::string bar;     // the bar's name
    std::string author;  // the author's shown name
    std::string time;    // ISO 8601 in the forum's zone, "2024-08-05T16:45:00+08:00"; empty if none
    std::string snippet; // the post's text, white space runs made one space, trimmed
    std::optional<std::int64_t> tid; // thread number, from the address
    std::optional<std::int64_t> pid; // post number, from the address
    std::optional<std::int64_t> cid; // reply number inside a floor; nullopt when the hit is the floor itself
    int page = 0;                    // the result page it came from
};

} // namespace tieba::forum
