#pragma once

#include "cli/search_source.h"
#include "forum/search_request.h"

#include <optional>
#include <string_view>

// Option values from their text, exactly: no leading or trailing characters, no guessing.
namespace tieba::cli {

// "12", "-3"; nothing for "", "1.5", "1x" or a number past int.
std::optional<int> wholeNumber(std::string_view text);

// "60", "0.5", "1e2"; nothing for "", "inf", "nan" or trailing text.
std::optional<double> decimalNumber(std::string_view text);

// "newest", "oldest", "relevance".
std::optional<forum::SortOrder> sortOrderNamed(std::string_view name);

// "web", "client", "auto", "mobile".
std::optional<SearchSource> searchSourceNamed(std::string_view name);

// The name --source takes for a source: SearchSource::Auto => "auto"
std::string_view searchSourceName(SearchSource source);

} // namespace tieba::cli
