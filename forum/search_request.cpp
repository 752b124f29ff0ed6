/*
 * Builds the search request's texts by appending parts in a fixed order, with rn always 10 and the
 * page text and encoded fields inserted as given.
 */
#include "forum/search_request.h"

#include <string>

namespace tieba::forum {

Text searchAddress(std::string_view baseAddress, std::string_view encodedBarName,
                   std::string_view encodedTarget, std::string_view pageText,
                   const SearchOptions& options) {
    Text address(baseAddress);
    address.append("/f/search/res?isnew=1&kw=").append(encodedBarName);
    address.append("&qw=").append(encodedTarget);
    address.append("&rn=10&un=").append(options.encodedAuthor);
    // The enum's number is the sm value: Newest gives "sm=1", Relevance "sm=2".
    address.append("&sm=").append(std::to_string(static_cast<int>(options.sort)));
    address.append("&sd=&ed=&pn=").append(pageText);
    if (options.threadsOnly) {
        address.append("&only_thread=1");
    }
    return address;
}

Text searchBody(std::string_view encodedUtf8BarName) {
    return Text("ie=utf-8&word=").append(encodedUtf8BarName);
}

} // namespace tieba::forum
