/*
 * Decides which charset the command-line arguments arrive in and converts argument bytes from it
 * to UTF-8 with ICU. argumentCharsetFromEnvironment asks the system locale for its codeset, puts
 * LC_CTYPE back to "C", and hands that codeset and the three environment variables to
 * argumentCharset. argumentCharset takes the first source it finds and treats ASCII, or no charset
 * at all, as UTF-8. argumentInUtf8 converts through UTF-16 with a converter that stops at the
 * first byte the charset cannot read, and gives nothing on any ICU failure.
 */
#include "cli/argument_charset.h"

#include "platform/ascii_case.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace tieba::cli {
namespace {

constexpr const char* utf8 = "UTF-8";

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// The name is compared after folding, so "US-ASCII" and "us-ascii" both count as ASCII.
bool isAscii(std::string_view charset) {
    const std::string name = platform::foldedAscii(charset);
    return name == "ansi_x3.4-1968" || name == "us-ascii" || name == "ascii";
}

// "zh_CN.GBK@variant" => "GBK"; "" without a charset part.
std::string_view charsetOfLocaleName(std::string_view locale) {
    // A name without a dot, such as "C" or "en_US", has no charset part and gives the empty view.
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = locale.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

// An unknown charset name falls back to a UTF-8 converter, not to an error. The STOP callback
// turns unreadable bytes into a failed status instead of substitute characters. An empty Converter
// comes back only when even that setup fails.
Converter strictConverter(const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(charset.c_str(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        converter.reset(ucnv_open(utf8, &status));
    }
    if (converter) {
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    }
    return U_SUCCESS(status) ? std::move(converter) : Converter();
}

} // namespace

std::string argumentCharset(const char* lcAll, const char* lcCtype, const char* lang,
                            const char* installedCodeset) {
    std::string charset;
    if (installedCodeset != nullptr && *installedCodeset != '\0') {
        charset = installedCodeset;
    } else {
        // The first variable that is set wins even when its name holds no charset: LC_ALL="C"
        // gives UTF-8 and never looks at LANG.
        for (const char* value : {lcAll, lcCtype, lang}) {
            if (value != nullptr && *value != '\0') {
                charset = charsetOfLocaleName(value);
                break;
            }
        }
    }
    return charset.empty() || isAscii(charset) ? utf8 : charset;
}

std::string argumentCharsetFromEnvironment() {
    // Only to ask the system's locale its codeset; the program itself runs in the C locale.
    const char* installed = std::setlocale(LC_CTYPE, "");
    // nl_langinfo's text may change with the next setlocale, so it is copied into codeset before
    // the C locale is restored.
    const std::string codeset = installed != nullptr ? nl_langinfo(CODESET) : "";
    std::setlocale(LC_CTYPE, "C");
    return argumentCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                           installed != nullptr ? codeset.c_str() : nullptr);
}

std::optional<std::string> argumentInUtf8(std::string_view bytes, const std::string& charset) {
    // Empty input converts to an empty string without opening a converter.
    if (bytes.empty()) {
        return std::string();
    }
    const Converter converter = strictConverter(charset);
    if (!converter) {
        return std::nullopt;
    }
    // A byte never makes more than one UTF-16 unit, nor a unit more than three UTF-8 bytes.
    std::u16string units(bytes.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t unitCount =
        ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The two GBK bytes of "中" give one UTF-16 unit, so the buffer has 3 bytes and u_strToUTF8
    // reports a length of 3.
    std::string text(static_cast<std::size_t>(unitCount) * 3, '\0');
    int32_t length = 0;
    u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &length, units.data(), unitCount,
                &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The buffer is sized for the worst case, so it is cut down to the length ICU actually wrote.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace tieba::cli
