/*
 * Splits an address into AddressParts with one libcurl URL handle. The base address is set first,
 * and an optional relative one is set on top of it so that libcurl resolves it against the base.
 * Each part is then read back out through partOf. Scheme and host are folded to lower case, and
 * the path gets its query appended after a '?'.
 */
#include "platform/curl_url.h"

#include "platform/ascii_case.h"
#include "platform/curl_handles.h"

namespace tieba::platform {
namespace {

// Gives an empty string when libcurl cannot give the part, so an absent query reads as empty
// rather than as a failure; curl_free accepts the null that a failed get leaves.
std::string partOf(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    std::string result;
    if (curl_url_get(url, part, &text, flags) == CURLUE_OK && text != nullptr) {
        result = text;
    }
    curl_free(text);
    return result;
}

} // namespace

std::optional<AddressParts> parseAddress(std::string_view address,
                                         std::optional<std::string_view> relative) {
    const curl::UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(),
                             CURLU_ALLOW_SPACE | CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) !=
                    CURLUE_OK) {
        return std::nullopt;
    }
    // The relative address is resolved against the base already in the handle; CURLU_URLENCODE
    // lets a Location with spaces or raw bytes still parse.
    if (relative &&
        curl_url_set(url.get(), CURLUPART_URL, std::string(*relative).c_str(),
                     CURLU_URLENCODE | CURLU_ALLOW_SPACE | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string path = partOf(url.get(), CURLUPART_PATH);
    if (const std::string query = partOf(url.get(), CURLUPART_QUERY); !query.empty()) {
        path.append("?").append(query);
    }
    return AddressParts{partOf(url.get(), CURLUPART_URL),
                        foldedAscii(partOf(url.get(), CURLUPART_SCHEME)),
                        foldedAscii(partOf(url.get(), CURLUPART_HOST)),
                        partOf(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT), std::move(path)};
}

} // namespace tieba::platform
