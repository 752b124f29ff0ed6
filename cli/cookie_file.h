#pragma once

#include "cli/message_language.h"
#include "cli/usage_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// --cookie-file: cookies the user exported from a browser, read once and never written. Their
// values are secrets, so no message ever quotes the file's contents, only its name.
namespace tieba::cli {

struct CookieFile {
    std::string header;            // "name=value; name=value"; empty when no cookie applies
    bool readableByOthers = false; // group or others may read the file: worth a warning
};

// The cookies for `host` (lower case; empty: every cookie) from either form a file may take:
//  - a Netscape cookies.txt: seven tab-separated fields a line (domain, subdomains TRUE/FALSE,
//    path, secure, expiry, name, value), '#' comments, "#HttpOnly_" before the domain of
//    cookies browsers keep from scripts. A cookie goes to its domain, and to the domain's
//    subdomains when its flag is TRUE or the domain starts with a dot.
//  - one line "name=value; name=value", optionally after "Cookie:", sent whatever the host.
// Nothing when the text is neither, or a line is malformed. Path, secure flag and expiry are
// not looked at: the browser that wrote the file already chose what it keeps.
std::optional<std::string> cookieHeaderFromText(std::string_view text, std::string_view host);

// Reads and parses the file; a missing, unreadable or malformed file is a usage error.
std::variant<CookieFile, UsageError> readCookieFile(const std::string& path, std::string_view host,
                                                    MessageLanguage language);

// One line for stderr when CookieFile::readableByOthers.
std::string cookieFileReadableWarning(const std::string& path, MessageLanguage language);

} // namespace tieba::cli
