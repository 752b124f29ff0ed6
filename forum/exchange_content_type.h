#pragma once

#include "web/web_exchange.h"

#include <optional>
#include <string>

namespace tieba::forum {

// The Content-Type header of the exchange's final response, trimmed; nullopt when it had none.
//   "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n" => "text/html; charset=UTF-8"
std::optional<std::string> contentTypeOf(const WebExchange& exchange);

} // namespace tieba::forum
