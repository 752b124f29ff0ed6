#pragma once

#include "platform/curl_transfer_cancel.h"
#include "web/web_exchange.h"

#include <cstddef>

namespace tieba {

// The most of a response body that is kept; the bytes up to it are the page.
inline constexpr std::size_t kMaxPageBytes = std::size_t{64} << 20;

// Performs the exchange on the calling thread, as the request worker does: the header block and
// flags of the request plan, the body read whole, the response's cookies collected and stored.
// `cancel` ends it early (its deadline as timed out, cancel() as cancelled), keeping what came.
WebExchange performWebExchange(const WebRequest& request, platform::TransferCancel& cancel);

} // namespace tieba
