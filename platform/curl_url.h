#pragma once

#include <optional>
#include <string>
#include <string_view>

// Addresses taken apart by libcurl's URL parser: the one place that reads scheme, host and port
// out of an address for the HTTP layer and the cookie store.
namespace tieba::platform {

struct AddressParts {
    std::string url;    // the whole address as libcurl writes it back
    std::string scheme; // lowered: "http"
    std::string host;   // lowered: "tieba.baidu.com"; an IPv6 literal keeps its brackets
    std::string port;   // the scheme's default when the address names none: "80"
    std::string path;   // with its query: "/f/search/res?kw=1"

    // Same scheme, host and port.
    bool sameOrigin(const AddressParts& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// The parts of an absolute address, or of `relative` read against it (a redirect's Location).
// None when either cannot be read. An address without a scheme is read as http.
//   parseAddress("http://Tieba.Baidu.com/f?x=1") => {..., "http", "tieba.baidu.com", "80",
//   "/f?x=1"} parseAddress("http://h/a/b", "../c")          => url "http://h/c"
std::optional<AddressParts> parseAddress(std::string_view address,
                                         std::optional<std::string_view> relative = {});

} // namespace tieba::platform
