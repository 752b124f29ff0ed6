/*
 * Percent-encodes form values byte by byte, leaving only the unreserved ASCII set as it is.
 */
#include "forum/form_encoding.h"

namespace tieba::forum {
namespace {

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

std::string formEncoded(std::string_view value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    // Three output bytes per input byte is the most a value can grow, so one reservation suffices.
    encoded.reserve(value.size() * 3);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // The high nibble comes first, then the low one, in uppercase: '+' (0x2B) gives "%2B".
            encoded.push_back(kHexDigits[byte >> 4]);
            encoded.push_back(kHexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

} // namespace tieba::forum
