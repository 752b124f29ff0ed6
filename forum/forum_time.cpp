#include "forum/forum_time.h"

#include <chrono>
#include <cstdio>

namespace tieba::forum {
namespace {

using namespace std::chrono;

constexpr seconds kForumOffset = hours{8};
constexpr sys_seconds kEarliest = sys_days{year{1} / January / 1} - kForumOffset;
constexpr sys_seconds kLatest = sys_days{year{10000} / January / 1} - kForumOffset - seconds{1};

} // namespace

std::string forumTimeOfUnixSeconds(long long unixSeconds) {
    // Compared as counts first, so that adding the offset cannot overflow.
    if (unixSeconds < kEarliest.time_since_epoch().count() ||
        unixSeconds > kLatest.time_since_epoch().count()) {
        return {};
    }
    const sys_seconds local = sys_seconds{seconds{unixSeconds}} + kForumOffset;
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    char text[64]; // room for any int the compiler thinks a field might be
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d+08:00",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

} // namespace tieba::forum
