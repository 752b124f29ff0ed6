#pragma once

#include "forum/search_request.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The forum's post search as its mobile client asks it: a signed form POST to /c/s/searchpost
// that answers JSON. Everything here is UTF-8.
namespace tieba::forum {

struct ClientSearchQuery {
    std::string barName;
    std::string target;
    std::int64_t page = 1; // from 1
    SortOrder sort = SortOrder::Newest;
    bool threadsOnly = false;
    int postsPerPage = 20; // the "rn" the mobile client asks for
};

// The client version we present ourselves as: the current clients' (since April 2026).
inline constexpr std::string_view kClientVersion = "22.5.1.0";

// The interface's "sm" for an order. It knows newest first (1) and relevance (2); its 0, which
// the current clients label "all", is its own order, and it has no oldest first.
//   Newest => 1; Relevance => 2; Oldest => nullopt
std::optional<int> clientSortValue(SortOrder order);

// The "sm" sent where the interface has no such order: its own.
inline constexpr int kClientOwnOrder = 0;

// Whether the interface can give the hits in this order: not oldest first.
bool clientInterfaceKeepsOrder(SortOrder order);

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The fields of the query before signing, in the order they are sent:
//   _client_version, kw, only_thread, pn, rn, sm, word
// An order the interface lacks (oldest first) asks for its own order, kClientOwnOrder.
FormFields clientSearchFields(const ClientSearchQuery& query);

// The lowercase hex MD5 of every "name=value" (raw values) in ascending byte order of name, run
// together, then "tiebaclient!!!". {{"b", "中"}, {"a", "1"}} signs "a=1b=中tiebaclient!!!".
std::string clientSearchSign(const FormFields& fields);

// The form body: the fields with percent-encoded values, then "sign" last.
//   "_client_version=22.5.1.0&kw=%E4%B8%AD&only_thread=0&pn=1&rn=20&sm=1&word=a%20b&sign=..."
std::string clientSearchBody(const ClientSearchQuery& query);

// "http://tiebac.baidu.com" => "http://tiebac.baidu.com/c/s/searchpost"
std::string clientSearchAddress(std::string_view clientBaseAddress);

} // namespace tieba::forum
