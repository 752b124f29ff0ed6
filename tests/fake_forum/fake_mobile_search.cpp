/*
 * Fakes the forum's mobile thread search for tests. answerMobileSearch first compares the BDUSS
 * and STOKEN cookies with the settings and answers an HTML login page on any mismatch. Next,
 * whatIsWrong checks the query against the one-bar or every-bar form and the web view's headers,
 * and only then are posts built. Each post's figures come from fakeMobilePost, and rawPost wraps
 * them in the JSON the app receives, with markup, nested bar names and null user names. Tests call
 * fakeMobilePost themselves to learn what a reader should make of that JSON, and no state outlives
 * a call.
 */
#include "tests/fake_forum/fake_mobile_search.h"

#include "tests/fake_forum/fake_forum_server.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

namespace tieba::fakeforum {
namespace {

using nlohmann::json;

constexpr long long kNewestTime = 1722847500;
// Added to each post's Unix time before gmtime_r, so the broken-down fields read as UTC+8 wall
// time whatever the machine's own time zone; the fixed +08:00 in the format then matches them.
constexpr long long kForumOffsetSeconds = 8 * 3600;
constexpr std::array<const char*, 3> kEveryBarNames = {"编程", "李毅", "显卡"};

// Finds the first line whose name, compared case-insensitively, is followed at once by a colon,
// and returns the rest without leading spaces: "user-agent: x" gives "x", "User-Agent : x" does
// not match, and a value of only spaces gives an empty string.
std::optional<std::string> headerValue(const std::vector<std::string>& lines,
                                       const std::string& name) {
    for (const std::string& line : lines) {
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            const auto start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return std::nullopt;
}

// The cookie `name`'s value on the request's Cookie lines.
std::optional<std::string> cookieValue(const std::vector<std::string>& lines,
                                       const std::string& name) {
    const std::optional<std::string> cookies = headerValue(lines, "Cookie");
    if (!cookies) {
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < cookies->size()) {
        const std::size_t end = std::min(cookies->find(';', at), cookies->size());
        std::string pair = cookies->substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        // The name must be followed directly by '=', so asking for BDUSS does not match a pair
        // such as BDUSS_X=1; the first matching pair wins.
        if (pair.rfind(name + "=", 0) == 0) {
            return pair.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return std::nullopt;
}

// Parses the whole text as a base-10 int, else gives `otherwise`: nullopt, empty text, trailing
// characters as in "2x" and values out of int range all fall back, while a leading minus is read,
// so "-1" gives -1.
int wholeNumber(const std::optional<std::string>& text, int otherwise) {
    int number = otherwise;
    if (text) {
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), number);
        if (error != std::errc() || end != text->data() + text->size()) {
            return otherwise;
        }
    }
    return number;
}

bool isOneOf(const std::optional<std::string>& value, std::initializer_list<const char*> allowed) {
    return value && std::any_of(allowed.begin(), allowed.end(),
                                [&](const char* one) { return *value == one; });
}

// What is wrong with the request for the app's search, or empty.
std::string whatIsWrong(const std::string& target, const std::vector<std::string>& headerLines) {
    const auto value = [&](const char* key) { return decodedQueryValue(target, key); };
    const std::optional<std::string> word = value("word");
    if (!word || word->empty()) {
        return "no word";
    }
    // A missing pn or rn falls back to 0 here, so both must be present and at least 1;
    // answerMobileSearch relies on this when it reads them again.
    if (wholeNumber(value("pn"), 0) < 1 || wholeNumber(value("rn"), 0) < 1) {
        return "pn and rn must be numbers from 1";
    }
    // Any fname key, even bare or empty, picks the one-bar form, which then needs a non-empty
    // fname, ct exactly 2 and no is_use_zonghe key at all; an absent key compares unequal to any
    // text, so a missing ct fails.
    const bool oneBar = value("fname").has_value();
    if (oneBar &&
        (value("fname")->empty() || !isOneOf(value("st"), {"1", "2"}) ||
         !isOneOf(value("tt"), {"1", "2"}) || value("ct") != "2" || value("is_use_zonghe"))) {
        return "not the one-bar form: st 1|2, tt 1|2, ct 2";
    }
    if (!oneBar && (!isOneOf(value("st"), {"0", "2", "5"}) || value("tt") != "1" ||
                    value("ct") != "1" || value("is_use_zonghe") != "1")) {
        return "not the every-bar form: st 0|2|5, tt 1, ct 1, is_use_zonghe 1";
    }
    const std::optional<std::string> version = value("cv");
    const std::string agent = headerValue(headerLines, "User-Agent").value_or("");
    // The agent must end in a space, "tieba/" and cv exactly: with cv 12.5 an agent ending
    // "tieba/12.5" passes and one ending "tieba/12.5.1" fails.
    if (!version || version->empty() || !agent.ends_with(" tieba/" + *version)) {
        return "the user agent does not end in tieba/<cv>";
    }
    if (headerValue(headerLines, "X-Requested-With") != "com.baidu.tieba") {
        return "not from the app's web view";
    }
    if (headerValue(headerLines, "Referer").value_or("").find("/mo/q/") == std::string::npos) {
        return "no referer on /mo/q/";
    }
    return {};
}

std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string pageAndIndex(int page, int index) {
    return std::to_string(page) + "-" + std::to_string(index);
}

json number(long long value, bool asText) {
    return asText ? json(std::to_string(value)) : json(value);
}

// True for the last index of each run of `every`: with every 3, indices 2, 5, 8 and so on; every 0
// or below matches none.
bool isEvery(int every, int index) {
    return every > 0 && index % every == every - 1;
}

json rawPost(const std::string& barName, const std::string& target, int page, int index,
             const FakeMobileSearchSettings& settings) {
    const FakeMobilePost post = fakeMobilePost(barName, target, page, index, settings);
    const bool text = settings.numbersAsTexts;
    json raw;
    raw["tid"] = number(post.tid, text);
    raw["pid"] = number(post.pid, text);
    raw["cid"] = number(post.cid.value_or(0), text);
    // The word sits in <em> and is followed by a line feed and a space, which a reader collapses
    // into the single space of fakeMobilePost's title.
    raw["title"] = "<em>" + htmlEscaped(target) + "</em>\n " +
                   htmlEscaped("第" + pageAndIndex(page, index) + "帖 & 回复");
    raw["content"] = "内容<br>\t<em>" + htmlEscaped(target) + "</em>  " + pageAndIndex(page, index);
    raw["time"] = number(post.unixTime, text);
    // The every-bar form names some bars inside forum_info only.
    if (barName.empty() && index % 2 == 1) {
        raw["forum_info"]["forum_name"] = post.bar;
    } else {
        raw["forum_name"] = post.bar;
    }
    json& user = raw["user"];
    // Three shapes of user: both names null for a deregistered post, only user_name on indices 1,
    // 5, 9 and so on, and both names elsewhere; fakeMobilePost's author is the name a reader
    // should prefer in each case.
    if (isEvery(settings.deregisteredEvery, index)) {
        user["show_nickname"] = nullptr;
        user["user_name"] = nullptr;
    } else if (index % 4 == 1) {
        user["show_nickname"] = nullptr;
        user["user_name"] = post.author;
    } else {
        user["show_nickname"] = post.author;
        user["user_name"] = "user_" + pageAndIndex(page, index);
    }
    raw["post_num"] = index % 2 == 0 ? "1.2W" : "87";
    raw["type"] = post.cid ? 2 : (index == 0 ? 0 : 1);
    return raw;
}

std::string dumped(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

constexpr const char* kJson = "application/json; charset=UTF-8";

} // namespace

std::optional<std::string> decodedQueryValue(const std::string& target, const std::string& key) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return std::nullopt;
    }
    std::size_t at = query + 1;
    // A bare key with no '=' counts as present with an empty value, and the first occurrence of
    // the key wins: in "/s?fname&word=a" fname gives "" and word gives the decoded "a".
    while (at <= target.size()) {
        const std::size_t end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        if (pair == key) {
            return std::string();
        }
        if (pair.rfind(key + "=", 0) == 0) {
            return percentDecode(pair.substr(key.size() + 1));
        }
        at = end + 1;
    }
    return std::nullopt;
}

FakeMobilePost fakeMobilePost(const std::string& barName, const std::string& target, int page,
                              int index, const FakeMobileSearchSettings& settings) {
    FakeMobilePost post;
    post.title = target + " 第" + pageAndIndex(page, index) + "帖 & 回复";
    post.snippet = "内容 " + target + " " + pageAndIndex(page, index);
    post.bar = barName.empty() ? kEveryBarNames[static_cast<std::size_t>(index) % 3] : barName;
    if (!isEvery(settings.deregisteredEvery, index)) {
        post.author = (index % 4 == 1 ? "user_" : "昵称") + pageAndIndex(page, index);
    }
    // Page 2, index 5 gives tid 7,000,002,005 and pid 140,000,002,005, both above 32 bits; with at
    // most 100 posts per page, one page's numbers never reach the next page's.
    post.tid = 7'000'000'000 + page * 1000LL + index;
    post.pid = 140'000'000'000 + page * 1000LL + index;
    if (isEvery(settings.replyEvery, index)) {
        post.cid = post.pid + 500;
    }
    // Each post is 600 seconds older than the one before and pages are 1000 slots apart: page 2,
    // index 5 lies (1000 + 5) * 600 = 603,000 seconds before kNewestTime.
    post.unixTime = kNewestTime - ((page - 1) * 1000LL + index) * 600;
    const std::time_t local = static_cast<std::time_t>(post.unixTime + kForumOffsetSeconds);
    std::tm fields{};
    gmtime_r(&local, &fields);
    char time[40];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S+08:00", &fields);
    post.time = time;
    return post;
}

MobileSearchAnswer answerMobileSearch(const std::string& target,
                                      const std::vector<std::string>& headerLines,
                                      const FakeMobileSearchSettings& settings) {
    // An absent cookie compares unequal to the setting, so a missing or wrong login gets the login
    // page with status 200 before the query is looked at.
    if (cookieValue(headerLines, "BDUSS") != settings.bduss ||
        cookieValue(headerLines, "STOKEN") != settings.stoken) {
        return {200, "text/html; charset=UTF-8",
                "<!DOCTYPE html><html><head><title>百度贴吧</title></head><body>"
                "<div class=\"login\">请先登录</div></body></html>"};
    }
    const bool text = settings.numbersAsTexts;
    json answer;
    if (const std::string wrong = whatIsWrong(target, headerLines); !wrong.empty()) {
        answer["no"] = number(kFakeMobileQueryError, text);
        answer["error"] = "fake forum: " + wrong;
        answer["data"] = json::object();
        return {200, kJson, dumped(answer)};
    }
    const int page = wholeNumber(decodedQueryValue(target, "pn"), 1);
    const int perPage = std::min(wholeNumber(decodedQueryValue(target, "rn"), 30), 100);
    const std::string bar = decodedQueryValue(target, "fname").value_or("");
    const std::string word = decodedQueryValue(target, "word").value_or("");
    answer["no"] = number(0, text);
    answer["error"] = "success";
    json& data = answer["data"];
    // With totalPages 3, pn 2 has has_more 1 and posts, pn 3 has has_more 0 and posts, and pn 4
    // has has_more 0 and an empty post_list.
    data["has_more"] = number(page < settings.totalPages ? 1 : 0, text);
    data["current_page"] = number(page, text);
    data["post_list"] = json::array();
    if (page <= settings.totalPages) {
        for (int index = 0; index < perPage; ++index) {
            data["post_list"].push_back(rawPost(bar, word, page, index, settings));
        }
    }
    return {200, kJson, dumped(answer)};
}

MobileSearchAnswer busyMobileAnswer() {
    json answer;
    answer["no"] = kFakeMobileBusy;
    answer["error"] = "服务繁忙，请稍后再试";
    answer["data"] = json::object();
    return {200, kJson, dumped(answer)};
}

} // namespace tieba::fakeforum
