/*
 * Builds the WebRequest each road sends for a SearchQuery; nothing is sent here. The web and
 * client roads share postRequest, which fixes the method, the address, the proxy, the time-out and
 * a cookie jar stripped of the login. The mobile road builds its GET separately, so that the login
 * can travel with it under its own limits. roadRequest picks the builder by road and is called
 * again for every try.
 */
#include "forum/road_requests.h"

#include "forum/client_search_request.h"
#include "forum/login_cookies.h"
#include "forum/mobile_search_request.h"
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
    // The login's own cookies never go over these roads' plain http.
    request.cookieJar = cookiesTxtWithoutLogin(settings.cookieJar);
    request.proxy = settings.proxy;
    request.timeout = settings.timeout;
    return request;
}

WindowWebForm formOf(const SearchQuery& query) {
    // The window's bytes are sent as they are when given. Otherwise the UTF-8 texts are converted
    // to GBK and the page is written in decimal, so page 3 becomes "3".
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
    // The author is always taken from query.author and converted, even when the window's form
    // supplies the other texts.
    const Text address = searchAddress(
        settings.webAddress, barName, target, form.pageText,
        SearchOptions{query.sort, query.threadsOnly, percentEncode(utf8ToGbk(query.author))});
    return postRequest(address, searchBody(percentEncodeUtf8(form.barName)),
                       withoutLoginCookies(settings.webCookies), settings);
}

WebRequest clientSearchRequest(const SearchQuery& query, const SearchSettings& settings) {
    ClientSearchQuery asked{query.barName, query.target, query.page, query.sort, query.threadsOnly};
    // Without a configured page size the field keeps whatever ClientSearchQuery starts with.
    if (settings.clientPostsPerPage) {
        asked.postsPerPage = *settings.clientPostsPerPage;
    }
    WebRequest request =
        postRequest(clientSearchAddress(settings.clientAddress), clientSearchBody(asked),
                    withoutLoginCookies(settings.clientCookies), settings);
    // The header line carries its own CR LF ending.
    request.extraHeaders =
        std::string("User-Agent: bdtb for Android ").append(kClientVersion).append("\r\n");
    return request;
}

WebRequest mobileSearchRequest(const SearchQuery& query, const SearchSettings& settings) {
    const MobileSearchQuery asked{query.barName, query.target, query.page, query.sort,
                                  query.threadsOnly};
    WebRequest request;
    request.address = mobileSearchAddress(settings.mobileAddress, asked);
    request.method = "GET";
    request.extraHeaders = mobileSearchHeaders(settings.mobileAddress);
    // Without that permission the request goes out with no cookies and no cookie jar at all.
    if (loginMayTravelTo(settings.mobileAddress)) {
        request.cookies = mobileLoginCookies(settings.mobileCookies);
        request.cookieJar = cookiesTxtForMobile(settings.cookieJar);
    }
    // A proxy reads plain http: the login passes one only inside https's tunnel.
    request.proxy = isHttpsAddress(settings.mobileAddress) ? settings.proxy : std::string();
    request.timeout = settings.timeout;
    // A redirect could lead the login elsewhere, and the answer's cookies would be sent to the
    // other roads from the store: neither is wanted.
    request.followRedirects = false;
    request.keepResponseCookies = false;
    return request;
}

WebRequest roadRequest(Road road, const SearchQuery& query, const SearchSettings& settings) {
    switch (road) {
    case Road::Web:
        break;
    case Road::Client:
        return clientSearchRequest(query, settings);
    case Road::Mobile:
        return mobileSearchRequest(query, settings);
    }
    // Road::Web, and any value outside the named ones, builds the web request.
    return webSearchRequest(query, settings);
}

} // namespace tieba::forum
