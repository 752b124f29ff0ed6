#pragma once

#include <string>
#include <string_view>

// The user's login, as the cookies of a browser where they are logged in. Whoever holds them holds
// the account, so they go to the mobile search only, and only where nobody can read them on the
// way. Cookie lines are "name=value; name=value"; names are compared as they are written.
namespace tieba::forum {

// The cookies the mobile search sends, those present, in this order: BDUSS, STOKEN, BAIDUID.
//   "a=1; STOKEN=s; BDUSS=b" => "BDUSS=b; STOKEN=s"
std::string mobileLoginCookies(std::string_view cookieLine);

// The line without the login's own cookies (BDUSS, BDUSS_BFESS, STOKEN, PTOKEN), for the roads
// that go over plain http or to another host: "BAIDUID=x; BDUSS=b" => "BAIDUID=x"
std::string withoutLoginCookies(std::string_view cookieLine);

// A BDUSS with a value: without it the mobile search answers no one.
bool hasLogin(std::string_view cookieLine);

// The same three rules for a Netscape cookies.txt, whose lines libcurl's cookie engine reads
// (domain, path, secure and expiry are its to apply): the file without the lines of the login's
// own cookies; only the lines of the mobile search's cookies; whether a BDUSS line has a value.
std::string cookiesTxtWithoutLogin(std::string_view cookiesTxt);
std::string cookiesTxtForMobile(std::string_view cookiesTxt);
bool cookiesTxtHasLogin(std::string_view cookiesTxt);

// Where a login may be sent: https, or http to 127.0.0.1 or localhost, which never leaves this
// machine (the tests' and the demo's fake forum).
//   "https://tieba.baidu.com" => true; "http://localhost:8080" => true;
//   "http://tieba.baidu.com" => false; "http://127.0.0.2" => false
bool loginMayTravelTo(std::string_view address);

// An https address: the only kind a proxy may carry a login through, as an opaque tunnel.
bool isHttpsAddress(std::string_view address);

} // namespace tieba::forum
