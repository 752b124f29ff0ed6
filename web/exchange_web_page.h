#pragma once

#include "web/web_exchange.h"

// The web call: one exchange on a worker thread of its own, while the calling thread keeps
// dispatching its pending events (platform/event_pump.h), so a handler may run, and even call
// this again, while the call waits.
namespace tieba {

// Returns at the first of: the worker's end (its exchange, as performWebExchange gives it), the
// deadline `request.timeout` after the call began (TimedOut, nothing else filled in), or a stop
// request on `request.stop` (Cancelled, at once). A worker left behind has its transfer cut at
// once and its exchange is never read. A worker thread that cannot start is Failed at once.
WebExchange exchangeWebPage(WebRequest request);

} // namespace tieba
