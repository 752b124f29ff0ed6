#pragma once

#include <curl/curl.h>

#include <memory>

// Owners of libcurl's handles: each closes its handle when it goes out of scope, and none can be
// copied, so no handle is closed twice or left open on an early return.
namespace tieba::platform::curl {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiCleanup {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct UrlCleanup {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct ShareCleanup {
    void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using ShareHandle = std::unique_ptr<CURLSH, ShareCleanup>;
using OwnedList = std::unique_ptr<curl_slist, ListCleanup>; // a list libcurl handed over

// A header list. curl_slist_append returns null when it cannot grow the list and leaves the list
// as it was; a plain `list = curl_slist_append(list, ...)` would lose it then.
class HeaderList {
public:
    // False when the line could not be added; the lines before it stay.
    bool append(const char* line) {
        curl_slist* grown = curl_slist_append(list_.get(), line);
        if (grown == nullptr) {
            return false;
        }
        list_.release();
        list_.reset(grown);
        return true;
    }
    curl_slist* get() const { return list_.get(); }
    void clear() { list_.reset(); }

private:
    OwnedList list_;
};

} // namespace tieba::platform::curl
