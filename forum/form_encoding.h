#pragma once

#include <string>
#include <string_view>

namespace tieba::forum {

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX, for the values of the client
// interface's form and the mobile search's query, so that a target's '&', '#' or '+' stays its
// own. Not text/percent_encoding: that one keeps another set of bytes and pumps the window's
// events.  "a b&中" => "a%20b%26%E4%B8%AD"
std::string formEncoded(std::string_view value);

} // namespace tieba::forum
