/*
 * Builds the signed form POST for the mobile client's post search. clientSearchFields lays out the
 * fields in send order, clientSearchSign hashes them sorted by name with a fixed suffix, and
 * clientSearchBody encodes the values and puts the sign last. The sign covers raw values while the
 * body carries encoded ones, so both must start from the same field list.
 */
#include "forum/client_search_request.h"

#include "forum/form_encoding.h"
#include "platform/md5_digest.h"

#include <algorithm>

namespace tieba::forum {
// Oldest falls out of the switch to nullopt, which clientSearchFields replaces with
// kClientOwnOrder.
std::optional<int> clientSortValue(SortOrder order) {
    switch (order) {
    case SortOrder::Newest:
        return 1;
    case SortOrder::Relevance:
        return 2;
    case SortOrder::Oldest:
        break;
    }
    return std::nullopt;
}

bool clientInterfaceKeepsOrder(SortOrder order) {
    return clientSortValue(order).has_value();
}

FormFields clientSearchFields(const ClientSearchQuery& query) {
    return {
        {"_client_version", std::string(kClientVersion)},
        {"kw", query.barName},
        {"only_thread", query.threadsOnly ? "1" : "0"},
        {"pn", std::to_string(query.page)},
        {"rn", std::to_string(query.postsPerPage)},
        {"sm", std::to_string(clientSortValue(query.sort).value_or(kClientOwnOrder))},
        {"word", query.target},
    };
}

std::string clientSearchSign(const FormFields& fields) {
    // std::string compares its chars as unsigned bytes, which is the order the forum signs in.
    FormFields sorted = fields;
    // A stable sort leaves equal names in their given order, so a given list always yields the
    // same signed text.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string input;
    for (const auto& [name, value] : sorted) {
        input.append(name).append("=").append(value);
    }
    // The suffix follows the last pair with no separator: {"pn", "1"} alone signs
    // "pn=1tiebaclient!!!".
    input.append("tiebaclient!!!");
    return platform::md5Hex(input);
}

std::string clientSearchBody(const ClientSearchQuery& query) {
    const FormFields fields = clientSearchFields(query);
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each field ends with '&', so the sign follows without a dangling separator.
        body.append(name).append("=").append(formEncoded(value)).append("&");
    }
    return body.append("sign=").append(clientSearchSign(fields));
}

std::string clientSearchAddress(std::string_view clientBaseAddress) {
    return std::string(clientBaseAddress).append("/c/s/searchpost");
}

} // namespace tieba::forum
