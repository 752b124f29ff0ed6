/*
 * Turns a seven-slot WebAccessRecord into a WebRequest, runs performWebExchange on it and writes
 * the results back into the same record, so one record is both the call's input and its output.
 */
#include "web/http_request_worker.h"

namespace tieba {
WebRequest requestOfRecord(const WebAccessRecord& record) {
    using namespace record_slot;
    WebRequest request;
    request.address = textOf(record.slots[kAddressThenPage]);
    request.method = textOf(record.slots[kMethodThenCookies]);
    request.proxy = textOf(record.slots[kProxy]);
    request.extraHeaders = textOf(record.slots[kExtraHeaders]);
    request.body = record.slots[kBody];
    request.cookies = textOf(record.slots[kCookiesThenHeaders]);
    // Only an exact match with kTrueText turns redirects on; an empty slot or any other text,
    // kFalseText included, leaves them off.
    request.followRedirects = textOf(record.slots[kFollowRedirects]) == kTrueText;
    return request;
}

void httpRequestWorker(WebAccessRecord& record) {
    // A local cancel object that nothing else can reach, so no caller can call cancel() on it.
    platform::TransferCancel never;
    httpRequestWorker(record, never);
}

void httpRequestWorker(WebAccessRecord& record, platform::TransferCancel& cancel) {
    using namespace record_slot;
    WebExchange exchange = performWebExchange(requestOfRecord(record), cancel);
    if (!exchange.sent) {
        record.slots[kAddressThenPage].clear();
        record.slots[kFollowRedirects].clear();
        return;
    }
    const bool answered = !exchange.rawHeaders.empty();
    record.slots[kAddressThenPage] = std::move(exchange.body);
    record.slots[kMethodThenCookies] = std::move(exchange.cookies);
    record.slots[kCookiesThenHeaders] =
        answered ? textOf(exchange.rawHeaders) : noResponseHeaderText();
}

} // namespace tieba
