/*
 * Fakes the client search interface. answerClientSearch splits the urlencoded body into fields in
 * arrival order and checks an MD5 sign over the other fields, sorted by name, followed by a fixed
 * salt. On a match it answers JSON with a page of synthetic posts and the page figures.
 * fakeClientPost derives a post's reader-visible texts and numbers from the bar, target, page and
 * index. rawPost builds the JSON form of the same post from those numbers, so a test can compare
 * what a reader parses against fakeClientPost. The settings turn numbers into strings and wrap
 * texts in markup.
 */
#include "tests/fake_forum/fake_client_search.h"

#include "tests/fake_forum/fake_forum_server.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace tieba::fakeforum {
namespace {

using nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The time of post 0 on page 1. Each later post, counted across pages as (page-1)*1000+index, is
// 600 seconds older.
constexpr long long kNewestTime = 1722847500;
// Added to the Unix time before gmtime_r, so the broken-down fields read as the UTC+8 wall clock.
constexpr long long kForumOffsetSeconds = 8 * 3600;

// As a web server reads a form: '+' is a space, then %XX escapes.
std::string formDecoded(std::string text) {
    // '+' becomes a space before decoding, so an encoded %2B still decodes to a literal plus.
    std::replace(text.begin(), text.end(), '+', ' ');
    return percentDecode(text);
}

// Splits on '&' and keeps the order and any duplicates. A pair without '=' gets an empty value. An
// empty body gives no fields, and a trailing '&' adds no empty field: for "a=1&" the loop stops
// once at reaches the size.
Fields formFields(const std::string& body) {
    Fields fields;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        fields.emplace_back(formDecoded(pair.substr(0, equals)),
                            equals == std::string::npos ? ""
                                                        : formDecoded(pair.substr(equals + 1)));
        at = end + 1;
    }
    return fields;
}

// The first field with that name wins. A missing name gives an empty string, the same as an empty
// value.
std::string fieldValue(const Fields& fields, const std::string& name) {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) {
            return value;
        }
    }
    return {};
}

// OpenSSL's one-shot digest: the program under test goes through its own EVP context instead.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(digest[i]));
        hex += pair;
    }
    return hex;
}

// Compares as unsigned bytes, because plain char may be signed, which would sort UTF-8 bytes
// before ASCII.
bool bytesBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The forum's rule: every other field's name=value, names in byte order, then the salt.
bool signMatches(Fields fields) {
    const auto sign = std::find_if(fields.begin(), fields.end(),
                                   [](const auto& field) { return field.first == "sign"; });
    if (sign == fields.end()) {
        return false;
    }
    const std::string given = sign->second;
    fields.erase(sign);
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return bytesBefore(a.first, b.first); });
    std::string input;
    for (const auto& [name, value] : fields) {
        input += name + "=" + value;
    }
    input += "tiebaclient!!!";
    const std::string expected = md5Hex(input);
    return !expected.empty() && given == expected;
}

// Works one character at a time, so the "&" it writes is never escaped a second time. Single
// quotes are left as they are.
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
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Turns each run of ASCII white space into one space and drops leading and trailing runs: "a \n b
// " becomes "a b". Bytes of non-ASCII UTF-8 characters never count as white space.
std::string collapsed(const std::string& text) {
    std::string result;
    bool pendingSpace = false;
    for (const char c : text) {
        if (isAsciiSpace(c)) {
            pendingSpace = !result.empty();
        } else {
            if (pendingSpace) {
                result += ' ';
            }
            pendingSpace = false;
            result += c;
        }
    }
    return result;
}

// The '&' in the tail makes the raw title show "&amp;", so a reader has to unescape it.
std::string titleTail(int page, int index) {
    return " 第" + std::to_string(page) + "页第" + std::to_string(index) + "帖 & 回复";
}

std::string contentTail(int page, int index) {
    return " " + std::to_string(page) + "-" + std::to_string(index);
}

// With asText a number goes out as a decimal string, "123", and otherwise as a JSON number. flag
// below does the same with "1"/"0".
json number(long long value, bool asText) {
    return asText ? json(std::to_string(value)) : json(value);
}

json flag(bool value, bool asText) {
    return asText ? json(value ? "1" : "0") : json(value);
}

// With markupInTexts, a reader that drops the tags, unescapes the HTML and collapses white space
// gets exactly fakeClientPost's title and snippet. For example, "<em>t</em>\n  第1页第0帖 &amp; 回复"
// becomes "t 第1页第0帖 & 回复".
json rawPost(const std::string& bar, const std::string& target, int page, int index,
             const FakeClientSearchSettings& settings) {
    const FakeClientPost post = fakeClientPost(bar, target, page, index);
    const bool text = settings.numbersAsTexts;
    json raw;
    if (settings.markupInTexts) {
        raw["title"] =
            "<em>" + htmlEscaped(target) + "</em>\n " + htmlEscaped(titleTail(page, index));
        raw["content"] = "内容<br>\r\n<em>" + htmlEscaped(target) + "</em>\t " +
                         htmlEscaped(contentTail(page, index));
    } else {
        raw["title"] = htmlEscaped(target + titleTail(page, index));
        raw["content"] = htmlEscaped("内容 " + target + contentTail(page, index));
    }
    raw["fname"] = bar;
    raw["tid"] = number(post.tid, text);
    raw["pid"] = number(post.pid, text);
    // Index 3, 7, ... carries the real cid (page 1, index 7: 160000001007). Index 1, 5, ...
    // carries "cid" 0, and the other indexes have no key at all.
    if (post.cid) {
        raw["cid"] = number(*post.cid, text);
    } else if (index % 4 == 1) {
        raw["cid"] = number(0, text);
    }
    raw["time"] = number(post.unixTime, text);
    raw["author"]["name_show"] = post.author;
    return raw;
}

// The replace handler puts U+FFFD in place of invalid UTF-8, such as raw GBK bytes in kw or word,
// instead of making dump throw.
std::string dumped(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

// Every value follows from the arguments alone, so the same call gives the same post. Example:
// page 2, index 5 gives tid 8000002005, pid 150000002005 and a unixTime of kNewestTime - 1005*600.
FakeClientPost fakeClientPost(const std::string& barName, const std::string& target, int page,
                              int index) {
    FakeClientPost post;
    post.title = collapsed(target + titleTail(page, index));
    post.snippet = collapsed("内容 " + target + contentTail(page, index));
    post.bar = barName;
    post.author = "作者" + std::to_string(page) + "-" + std::to_string(index);
    // The 1000LL makes the arithmetic long long, so these values above 2^32 do not overflow int.
    post.tid = 8'000'000'000 + page * 1000LL + index;
    post.pid = 150'000'000'000 + page * 1000LL + index;
    if (index % 4 == 3) {
        post.cid = 160'000'000'000 + page * 1000LL + index;
    }
    post.unixTime = kNewestTime - ((page - 1) * 1000LL + index) * 600;
    // gmtime_r reads the shifted time as UTC, which gives UTC+8 wall-clock fields. The "+08:00" is
    // written as a literal.
    const std::time_t local = static_cast<std::time_t>(post.unixTime + kForumOffsetSeconds);
    std::tm fields{};
    gmtime_r(&local, &fields);
    char time[40];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S+08:00", &fields);
    post.time = time;
    return post;
}

// The sign is checked before anything else. A failure still answers with status 200, the error
// sitting in the JSON, and "error_code" follows numbersAsTexts.
ClientSearchAnswer answerClientSearch(const std::string& formBody,
                                      const FakeClientSearchSettings& settings) {
    const Fields fields = formFields(formBody);
    const bool text = settings.numbersAsTexts;
    json answer;
    if (!signMatches(fields)) {
        answer["error_code"] = number(kFakeSignErrorCode, text);
        answer["error_msg"] = "fake forum: the sign does not match the fields";
        return {200, dumped(answer)};
    }
    const std::string pn = fieldValue(fields, "pn");
    int page = 1;
    // from_chars leaves page untouched when "pn" is missing or not a number, so it stays 1.
    // std::max then raises 0 or negative pages to 1. "pn=2x" reads as 2.
    std::from_chars(pn.data(), pn.data() + pn.size(), page);
    page = std::max(page, 1);
    // As many posts as asked for, as the real interface gives.
    const std::string rn = fieldValue(fields, "rn");
    int perPage = settings.postsPerPage;
    // A missing or non-numeric "rn" keeps settings.postsPerPage. The clamp makes "rn=0" give 1 and
    // "rn=500" give 100.
    std::from_chars(rn.data(), rn.data() + rn.size(), perPage);
    perPage = std::clamp(perPage, 1, 100);
    const std::string bar = fieldValue(fields, "kw");
    const std::string target = fieldValue(fields, "word");

    answer["error_code"] = number(0, text);
    answer["error_msg"] = "";
    answer["post_list"] = json::array();
    // A page beyond totalPages gets an empty post_list, but the page figures are still filled in
    // below.
    if (page <= settings.totalPages) {
        for (int index = 0; index < perPage; ++index) {
            answer["post_list"].push_back(rawPost(bar, target, page, index, settings));
        }
    }
    json& pageInfo = answer["page"];
    pageInfo["page_size"] = number(perPage, text);
    pageInfo["current_page"] = number(page, text);
    pageInfo["total_page"] = number(settings.totalPages, text);
    // Counts as if every page were full: 3 pages of 20 give 60. The 1LL keeps the product out of
    // int overflow.
    pageInfo["total_count"] = number(1LL * settings.totalPages * perPage, text);
    pageInfo["has_more"] = flag(page < settings.totalPages, text);
    pageInfo["has_prev"] = flag(page > 1, text);
    return {200, dumped(answer)};
}

} // namespace tieba::fakeforum
