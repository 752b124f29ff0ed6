#include "forum/road_requests.h"

#include "forum/client_search_request.h"
#include "text/codepage_conversion.h"
#include "text/percent_encoding.h"

#include <string>

namespace tieba::forum {
namespace {

WebRequest postRequest(std::string address, std::string body, std::string cookies,
                       const SearchSettings& settings) {
    WebRequest request;
    request.address = std::move(address);
    request.exactAddress = true;
    request.method = "POST";
    request.body = std::move(body);
    request.cookies = std::move(cookies);
    request.cookieJar = settings.cookieJar;
    request.proxy = settings.proxy;
    request.timeout = settings.timeout;
    return request;
}

WindowWebForm formOf(const SearchQuery& query) {
    if (query.windowForm) {
        return *query.windowForm;
    }
    return {utf8ToGbk(query.barName), utf8ToGbk(query.target), std::to_string(query.page)};
}

} // namespace

WebRequest webSearchRequest(const SearchQuery& query, const SearchSettings& settings) {
    // Every byte of the GBK texts percent-encoded, the bar name again as UTF-8 in the body.
    const WindowWebForm form = formOf(query);
    const Text barName = percentEncode(form.barName);
    const Text target = percentEncode(form.target);
    const Text address = searchAddress(settings.webAddress, barName, target, form.pageText,
                                       SearchOptions{query.sort, query.threadsOnly});
    return postRequest(address, searchBody(percentEncodeUtf8(form.barName)), settings.webCookies,
                       settings);
}

WebRequest clientSearchRequest(const SearchQuery& query, const SearchSettings& settings) {
    ClientSearchQuery asked{query.barName, query.target, query.page, query.sort, query.threadsOnly};
    if (settings.clientPostsPerPage) {
        asked.postsPerPage = *settings.clientPostsPerPage;
    }
    WebRequest request = postRequest(clientSearchAddress(settings.clientAddress),
                                     clientSearchBody(asked), settings.clientCookies, settings);
    request.extraHeaders =
        std::string("User-Agent: bdtb for Android ").append(kClientVersion).append("\r\n");
    return request;
}

WebRequest roadRequest(Road road, const SearchQuery& query, const SearchSettings& settings) {
    return road == Road::Web ? webSearchRequest(query, settings)
                             : clientSearchRequest(query, settings);
}

} // namespace tieba::forum
