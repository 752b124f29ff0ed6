#include "platform/curl_cookie_store.h"

#include "platform/ascii_case.h"
#include "platform/curl_handles.h"
#include "platform/curl_runtime.h"
#include "platform/curl_url.h"

#include <optional>

namespace tieba::platform {
namespace {

// A throwaway handle on the store: the store is the share, not the handle.
curl::EasyHandle storeHandle() {
    curl::EasyHandle easy(curl_easy_init());
    if (easy) {
        curl_easy_setopt(easy.get(), CURLOPT_SHARE, curl::cookieShare());
    }
    return easy;
}

// "http://Host:81/x" => "host"
std::string hostOf(std::string_view address) {
    const std::optional<AddressParts> parts = parseAddress(address);
    return parts ? parts->host : std::string();
}

// The domain attribute among a cookie's attributes, lowered and without a leading dot.
//   "1; Domain=.Baidu.com; path=/" => "baidu.com"
std::optional<std::string> domainAttributeOf(std::string_view data) {
    std::optional<std::string> domain;
    std::size_t semicolon = data.find(';');
    while (semicolon != std::string_view::npos) {
        data.remove_prefix(semicolon + 1);
        semicolon = data.find(';');
        std::string attribute = foldedAscii(data.substr(0, semicolon));
        attribute.erase(0, attribute.find_first_not_of(" \t"));
        if (attribute.starts_with("domain=")) {
            domain = attribute.substr(7);
            domain->erase(domain->find_last_not_of(" \t") + 1);
            domain->erase(0, domain->find_first_not_of('.'));
        }
    }
    return domain;
}

} // namespace

void storeCookie(std::string_view address, std::string_view name, std::string_view data) {
    const std::string host = hostOf(address);
    if (host.empty()) {
        return;
    }
    std::string line = "Set-Cookie: ";
    if (!name.empty()) {
        line.append(name).append("=");
    }
    line.append(data);
    if (const auto domain = domainAttributeOf(data)) {
        // A host may set cookies for itself and its parent domains, never for others.
        if (host != *domain && !host.ends_with("." + *domain)) {
            return;
        }
    } else {
        // libcurl drops a cookie that has no domain without a word.
        line.append("; domain=").append(host);
    }
    if (curl::EasyHandle easy = storeHandle()) {
        curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
    }
}

std::vector<std::string> storedCookies() {
    std::vector<std::string> lines;
    curl::EasyHandle easy = storeHandle();
    curl_slist* given = nullptr;
    if (!easy || curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &given) != CURLE_OK) {
        return lines;
    }
    const curl::OwnedList list(given);
    for (const curl_slist* item = list.get(); item != nullptr; item = item->next) {
        lines.emplace_back(item->data);
    }
    return lines;
}

void clearStoredCookies() {
    if (curl::EasyHandle easy = storeHandle()) {
        curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
    }
}

} // namespace tieba::platform
