/*
 * Turns option text into values only when the whole text is the value: parsedWhole runs
 * std::from_chars and rejects empty text, a parse error or any character left after the number.
 * The name lookups map fixed lowercase words to enum values and give nullopt for anything else.
 */
#include "cli/option_values.h"

#include <charconv>
#include <cmath>

namespace tieba::cli {
namespace {

template <typename Number>
std::optional<Number> parsedWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end rejects "1x"; from_chars also refuses leading spaces and a leading '+', and
    // reports result_out_of_range for "99999999999" as an int.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int> wholeNumber(std::string_view text) {
    return parsedWhole<int>(text);
}

std::optional<double> decimalNumber(std::string_view text) {
    const auto value = parsedWhole<double>(text);
    // from_chars for double accepts "inf" and "nan", so isfinite is what rejects them; "1e999"
    // already fails as out of range.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<forum::SortOrder> sortOrderNamed(std::string_view name) {
    if (name == "newest") {
        return forum::SortOrder::Newest;
    }
    if (name == "oldest") {
        return forum::SortOrder::Oldest;
    }
    if (name == "relevance") {
        return forum::SortOrder::Relevance;
    }
    return std::nullopt;
}

std::optional<SearchSource> searchSourceNamed(std::string_view name) {
    if (name == "web") {
        return SearchSource::Web;
    }
    if (name == "client") {
        return SearchSource::Client;
    }
    if (name == "auto") {
        return SearchSource::Auto;
    }
    if (name == "mobile") {
        return SearchSource::Mobile;
    }
    if (name == "archive") {
        return SearchSource::Archive;
    }
    return std::nullopt;
}

std::string_view searchSourceName(SearchSource source) {
    switch (source) {
    case SearchSource::Web:
        return "web";
    case SearchSource::Client:
        return "client";
    case SearchSource::Mobile:
        return "mobile";
    case SearchSource::Archive:
        return "archive";
    // Auto leaves the switch and reaches the return below, so the function returns on every path.
    case SearchSource::Auto:
        break;
    }
    return "auto";
}

} // namespace tieba::cli
