#pragma once

#include "cli/message_language.h"
#include "cli/usage_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// --cookie-file: cookies the user exported from a browser, read once and never written. Their
// values are secrets, so no message ever quotes the file's contents, only its name.
namespace tieba::cli {

// A browser's cookies for a few sites take some kilobytes; anything past this is no cookie file.
inline constexpr std::size_t cookieFileMaxBytes = std::size_t{1} << 20;

// The cookies in one of the two forms a file may take; exactly one of the texts is set.
struct CookieFile {
    // One line "name=value; name=value" (optionally after "Cookie:"): sent as it is to every host.
    std::string header;
    // A Netscape cookies.txt: seven tab-separated fields a line (domain, subdomains TRUE/FALSE,
    // path, secure, expiry, name, value), '#' comments, "#HttpOnly_" before the domain of
    // cookies browsers keep from scripts. libcurl's cookie engine reads it and gives each request
    // the cookies whose domain, path and expiry fit, secure ones only over https. The lines as
    // the file has them, without a byte order mark or CR.
    std::string netscape;
    bool readableByOthers = false; // group or others may read the file: worth a warning
};

// Which form `text` takes. Nothing when it is neither, or a line is malformed: a Netscape line
// without seven fields, or a name or value that would end, split or add to the Cookie line.
std::optional<CookieFile> cookiesOfText(std::string_view text);

// Reads and checks the file. A usage error for anything but a regular file (a directory, a pipe,
// a device: nothing is waited for), a file over cookieFileMaxBytes, an unreadable or malformed
// one.
std::variant<CookieFile, UsageError> readCookieFile(const std::string& path,
                                                    MessageLanguage language);

// One line for stderr when CookieFile::readableByOthers.
std::string cookieFileReadableWarning(const std::string& path, MessageLanguage language);

} // namespace tieba::cli
