#pragma once

#include "forum/post.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The exported fields of a post, named and ordered once for every format.
namespace tieba::cli {

inline constexpr std::size_t postFieldCount = 10;

// JSON keys and the CSV and TSV header, in output order.
inline constexpr std::array<std::string_view, postFieldCount> postFieldNames = {
    "title", "address", "bar", "author", "time", "snippet", "tid", "pid", "cid", "page"};

// The fields as text in the same order; an absent tid, pid or cid is empty.
std::array<std::string, postFieldCount> postFieldTexts(const forum::Post& post);

} // namespace tieba::cli
