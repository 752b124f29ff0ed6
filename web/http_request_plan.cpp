/*
 * Builds an HttpRequestPlan from a WebRequest or from a stored record. It copies the address,
 * method, proxy and body, chooses host, path, port and scheme either loosely or through libcurl's
 * URL parser, then derives the user agent, the request flags and the header block. Each helper
 * takes plain text, so it can be called and tested alone. Header names are found by
 * case-insensitive substring search anywhere in the caller's block, so a name that appears inside
 * a longer name or inside a value counts as present.
 */
#include "web/http_request_plan.h"

#include "platform/curl_http_client.h"
#include "platform/curl_url.h"
#include "text/delimited_text.h"
#include "text/url_parts.h"
#include "web/http_request_worker.h"

#include <charconv>
#include <optional>
#include <string>

namespace tieba {
namespace {

namespace flag = platform::request_flags;

bool contains(std::string_view text, std::string_view name) {
    // findText returns a 1-based position, so any match gives a positive result.
    return findText(text, name, {}, LetterCase::Ignored) > 0;
}

// Scheme, host and port as libcurl's URL parser reads them; the path and query as written. An
// address it cannot read leaves no host, and the exchange fails without a connection.
void placeExactly(HttpRequestPlan& plan) {
    const std::optional<platform::AddressParts> parts = platform::parseAddress(plan.address);
    const std::string_view address = plan.address;
    const auto schemeEnd = address.find("://");
    // Both the parser and a literal :// are needed, since the path is found after the separator;
    // the empty host makes the exchange fail.
    if (!parts || schemeEnd == std::string_view::npos) {
        plan.host.clear();
        return;
    }
    plan.https = parts->scheme == "https";
    plan.host = parts->host;
    // [::1] becomes ::1.
    if (plan.host.starts_with('[') && plan.host.ends_with(']')) {
        plan.host = plan.host.substr(1, plan.host.size() - 2); // the connection adds them again
    }
    int port = 0;
    // An empty or unreadable port string leaves port at 0.
    std::from_chars(parts->port.data(), parts->port.data() + parts->port.size(), port);
    plan.port = port;
    const auto pathStart = address.find_first_of("/?#", schemeEnd + 3);
    const std::string_view path =
        pathStart == std::string_view::npos ? std::string_view() : address.substr(pathStart);
    // Appended, not "/" + path: gcc 12 at -O3 warns falsely (-Wrestrict) on the sum.
    plan.path = path.starts_with('/') ? Text() : Text("/");
    plan.path.append(path);
}

} // namespace

Text agentFor(std::string_view extraHeaders) {
    // The name test ignores case, so a user-agent: line also replaces the default agent.
    if (!contains(extraHeaders, "User-Agent:")) {
        return Text(kDefaultAgent);
    }
    return trimBlanks(textBetween(extraHeaders, "User-Agent:", "\r\n"));
}

std::uint32_t requestFlagsFor(std::string_view cookieText, bool followRedirects, bool https) {
    std::uint32_t flags = flag::kReload | flag::kNeedFile;
    // Trimmed here, so cookie text of only blanks keeps the system's own flags, even though
    // composeHeaderBlock still writes a Cookie line for it.
    if (!trimBlanks(cookieText).empty()) {
        flags |= flag::kNoCookies;
    }
    if (!followRedirects) {
        flags |= flag::kNoAutoRedirect;
    }
    // Exactly one of the two scheme flags is always set.
    flags |= https ? flag::kSecure : flag::kIgnoreRedirectToHttps;
    return flags;
}

Text composeHeaderBlock(std::string_view extraHeaders, std::string_view address,
                        std::string_view method, std::string_view body,
                        std::string_view cookieText) {
    Text block(extraHeaders);
    // Checked before the worker's own Accept-Language line is appended, so only a caller's line
    // containing Accept keeps kAcceptLine out.
    if (!contains(block, "Accept")) {
        block += kAcceptLine;
    }
    // The marker test ignores case, but the removal is case-sensitive and removes only the first
    // exact occurrence, leaving the rest of its line; once the marker is found, no Referer line is
    // added either way.
    if (contains(block, "RefererNo")) {
        block = replaceText(block, "RefererNo", "", 1);
    } else if (!contains(block, "Referer")) {
        block.append("Referer: ").append(address).append("\r\n");
    }
    if (!contains(block, "Accept-Language")) {
        block += kAcceptLanguageLine;
    }
    // The content lines need both POST and a non-empty body; Content-Length counts bytes, for
    // example 15 for ie=utf-8&word=x.
    if (method == "POST" && !body.empty()) {
        if (!contains(block, "Content-Type")) {
            block += kContentTypeLine;
        }
        if (!contains(block, "Content-Length")) {
            block.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
        }
    }
    // Cookie text is not trimmed here, so blanks still produce a line; the extra CR LF ends the
    // block, so this line must come last.
    if ((method == "GET" || method == "POST") && !cookieText.empty()) {
        block.append("Cookie: ").append(cookieText).append("\r\n\r\n");
    }
    return block;
}

HttpRequestPlan planHttpRequest(const WebRequest& request) {
    HttpRequestPlan plan;
    plan.address = request.address;
    plan.method = request.method;
    plan.proxy = request.proxy;
    plan.body = request.body;
    // A Cookie line of the caller's own stands for every cookie: the jar then says nothing.
    if (trimBlanks(request.cookies).empty()) {
        plan.cookieJar = request.cookieJar;
    }
    if (request.exactAddress) {
        placeExactly(plan);
    } else {
        plan.https = findText(lowerAscii(plan.address), "https://") > 0;
        plan.host = urlHost(plan.address);
        plan.path = urlPath(plan.address);
        plan.port = plan.https ? 443 : urlPort(plan.address);
    }
    plan.agent = agentFor(request.extraHeaders);
    plan.flags = requestFlagsFor(request.cookies, request.followRedirects, plan.https);
    if (!request.keepResponseCookies) {
        plan.flags |= flag::kNoCookies; // the store is neither read nor fed
    }
    // Gets the untrimmed cookie text, and the full address as the Referer value.
    plan.headerBlock = composeHeaderBlock(request.extraHeaders, plan.address, plan.method,
                                          plan.body, request.cookies);
    return plan;
}

HttpRequestPlan planHttpRequest(const WebAccessRecord& record) {
    // requestOfRecord maps the record's slots onto a WebRequest; the tests expect the proxy cut at
    // a zero byte and redirects followed only for kTrueText.
    return planHttpRequest(requestOfRecord(record));
}

} // namespace tieba
