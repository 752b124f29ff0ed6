#pragma once

#include <string>

namespace tieba::testing {

// The tests' stand-ins for the built-in addresses: the fake forum server's own address.
std::string& forumAddressForTests();
std::string& clientAddressForTests();

} // namespace tieba::testing
