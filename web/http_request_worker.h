#pragma once

#include "platform/curl_transfer_cancel.h"
#include "web/perform_web_exchange.h"
#include "web/web_access_record.h"

// The request worker as the seven-slot record knows it: a thin face over performWebExchange.
namespace tieba {

// What the record's slots ask for, read as the worker reads them: each slot as text up to its
// first zero byte (the body whole), redirects followed only for "真".
WebRequest requestOfRecord(const WebAccessRecord& record);

// Performs the exchange the record describes and leaves the page (slot 0), the cookies the
// response set (slot 1) and the raw response headers (slot 5) in it: 2,048 spaces when no
// response came. When no request could even be made, slots 0 and 6 are emptied and the others
// left as they came. Nothing is thrown or shown.
void httpRequestWorker(WebAccessRecord& record);

// The same, ending early, with whatever arrived so far, once `cancel` fires.
void httpRequestWorker(WebAccessRecord& record, platform::TransferCancel& cancel);

} // namespace tieba
