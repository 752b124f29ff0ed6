#pragma once

#include <optional>
#include <string>
#include <string_view>

// TARGET and --bar come in the charset of the user's locale, which on a Chinese system may be GBK
// or GB18030; everything past the command line is UTF-8.
namespace tieba::cli {

// The charset arguments come in, by the POSIX order of LC_ALL, LC_CTYPE and LANG: the installed
// locale's own codeset when the system has that locale (`installedCodeset`, null otherwise), else
// the one its name gives ("zh_CN.GBK" => "GBK"), else UTF-8. ASCII, the C locale's, counts as
// UTF-8: a script run without a locale still passes UTF-8.
std::string argumentCharset(const char* lcAll, const char* lcCtype, const char* lang,
                            const char* installedCodeset);

// The same for this process: the environment's locale is looked up once and then left.
std::string argumentCharsetFromEnvironment();

// `bytes` in UTF-8, or nothing when they are not valid text in `charset` (ICU's name for it, or
// an alias ICU knows; an unknown charset is taken for UTF-8).
//   argumentInUtf8("\xD6\xD0", "GBK") => "中"
std::optional<std::string> argumentInUtf8(std::string_view bytes, const std::string& charset);

} // namespace tieba::cli
