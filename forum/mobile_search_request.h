#pragma once

#include "forum/client_search_request.h"
#include "forum/search_request.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The forum's post search as its current mobile app asks it from a logged-in web view: a GET of
// /mo/q/search/thread that answers JSON, in one bar or in every bar. Everything here is UTF-8.
namespace tieba::forum {

// The "rn" the app asks for.
inline constexpr int kMobilePostsPerPage = 30;

struct MobileSearchQuery {
    std::string barName; // empty: every bar
    std::string target;
    std::int64_t page = 1; // from 1
    SortOrder sort = SortOrder::Newest;
    bool threadsOnly = false;
};

// What the mobile search cannot do: in one bar it has no oldest-first order, and in every bar it
// lists thread starts only.
enum class MobileSearchGap { OldestInOneBar, AllPostsInEveryBar };

// nullopt when the mobile search has the combination:
//   (one bar, Oldest, any) => OldestInOneBar; (every bar, any, false) => AllPostsInEveryBar
std::optional<MobileSearchGap> mobileSearchGap(bool everyBar, SortOrder sort, bool threadsOnly);

// The query's fields in the order they are sent, values raw. One bar:
//   word, pn, rn, fname, st (1 newest, 2 relevance), tt (1 threads only, 2 all), ct=2, cv
// Every bar:
//   word, pn, rn, st (5 newest, 0 oldest, 2 relevance), tt=1, ct=1, is_use_zonghe=1, cv
// A combination with a gap is asked as the nearest one the search has: newest first for oldest
// first in one bar, thread starts only in every bar.
FormFields mobileSearchFields(const MobileSearchQuery& query);

// The address with the fields' values percent-encoded as UTF-8:
//   ("https://tieba.baidu.com", {"", "中", 2}) =>
//   "https://tieba.baidu.com/mo/q/search/thread?word=%E4%B8%AD&pn=2&rn=30&st=5&tt=1&ct=1&..."
std::string mobileSearchAddress(std::string_view mobileBaseAddress, const MobileSearchQuery& query);

// The header lines the app's web view sends, each ending in CR LF: a phone's User-Agent ending in
// " tieba/<client version>", Accept, X-Requested-With: com.baidu.tieba and a Referer on the
// app's search page under <mobileBaseAddress>/mo/q/.
std::string mobileSearchHeaders(std::string_view mobileBaseAddress);

} // namespace tieba::forum
