/*
 * Builds the request sent to the mobile search. mobileSearchFields chooses the query fields for
 * one bar or for every bar, mobileSearchAddress joins them into a GET address, and
 * mobileSearchHeaders gives the header lines to send with it. mobileSearchGap tells the caller
 * beforehand which combinations those fields can only approximate.
 */
#include "forum/mobile_search_request.h"

#include "forum/form_encoding.h"

namespace tieba::forum {
namespace {

std::string oneBarOrder(SortOrder sort) {
    // Oldest has no code in one bar and falls to "1", newest first.
    return sort == SortOrder::Relevance ? "2" : "1";
}

std::string everyBarOrder(SortOrder sort) {
    switch (sort) {
    case SortOrder::Oldest:
        return "0";
    case SortOrder::Relevance:
        return "2";
    case SortOrder::Newest:
        break;
    }
    // Newest, and any value outside the three enumerators, gives "5".
    return "5";
}

// The app's web view on a current Android phone.
constexpr std::string_view kPhoneAgent =
    "Mozilla/5.0 (Linux; Android 14; 23127PN0CC Build/UKQ1.230804.001; wv) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Version/4.0 Chrome/120.0.6099.193 Mobile Safari/537.36";

} // namespace

std::optional<MobileSearchGap> mobileSearchGap(bool everyBar, SortOrder sort, bool threadsOnly) {
    if (everyBar) {
        return threadsOnly ? std::nullopt : std::optional(MobileSearchGap::AllPostsInEveryBar);
    }
    return sort == SortOrder::Oldest ? std::optional(MobileSearchGap::OldestInOneBar)
                                     : std::nullopt;
}

FormFields mobileSearchFields(const MobileSearchQuery& query) {
    FormFields fields{
        {"word", query.target},
        {"pn", std::to_string(query.page)},
        {"rn", std::to_string(kMobilePostsPerPage)},
    };
    // In one bar tt carries threadsOnly; in every bar tt is always "1", so threadsOnly has no
    // effect there.
    if (query.barName.empty()) {
        fields.insert(
            fields.end(),
            {{"st", everyBarOrder(query.sort)}, {"tt", "1"}, {"ct", "1"}, {"is_use_zonghe", "1"}});
    } else {
        fields.insert(fields.end(), {{"fname", query.barName},
                                     {"st", oneBarOrder(query.sort)},
                                     {"tt", query.threadsOnly ? "1" : "2"},
                                     {"ct", "2"}});
    }
    fields.emplace_back("cv", std::string(kClientVersion));
    return fields;
}

std::string mobileSearchAddress(std::string_view mobileBaseAddress,
                                const MobileSearchQuery& query) {
    std::string address = std::string(mobileBaseAddress).append("/mo/q/search/thread");
    char separator = '?';
    for (const auto& [name, value] : mobileSearchFields(query)) {
        address.push_back(separator);
        // Only values are percent-encoded; the names are fixed ASCII and go as they are. The first
        // field follows '?', every later one '&'.
        address.append(name).append("=").append(formEncoded(value));
        separator = '&';
    }
    return address;
}

std::string mobileSearchHeaders(std::string_view mobileBaseAddress) {
    // Every line, the last included, ends in CR LF.
    return std::string("User-Agent: ")
        .append(kPhoneAgent)
        .append(" tieba/")
        .append(kClientVersion)
        .append("\r\nAccept: application/json, text/plain, */*\r\n")
        .append("X-Requested-With: com.baidu.tieba\r\n")
        .append("Referer: ")
        .append(mobileBaseAddress)
        .append("/mo/q/hybrid/search\r\n");
}

} // namespace tieba::forum
