/*
 * Reads the Content-Type value from the raw header lines a WebExchange kept of its response.
 */
#include "forum/exchange_content_type.h"

#include "platform/curl_header_lines.h"

namespace tieba::forum {

std::optional<std::string> contentTypeOf(const WebExchange& exchange) {
    return platform::headerValueOf(exchange.rawHeaders, "Content-Type");
}

} // namespace tieba::forum
