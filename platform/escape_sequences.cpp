/*
 * Strips terminal escape sequences from UTF-8 text by reading it one code point at a time. A quick
 * byte scan first decides whether any work is needed. Each ESC or C1 introducer then hands the
 * reader to a skip routine that consumes the rest of its sequence. Any other code point is copied
 * through exactly as its bytes stood. CSI bodies, string bodies and other ESC sequences each have
 * their own skipper, and string bodies can also stop just before '<'.
 */
#include "platform/escape_sequences.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace tieba::platform {
namespace {

constexpr UChar32 esc = 0x1B;
constexpr UChar32 bel = 0x07;
constexpr UChar32 c1Csi = 0x9B;
constexpr UChar32 c1St = 0x9C;

bool startsString(UChar32 c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

bool startsC1String(UChar32 c) {
    return c == 0x9D || c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F;
}

// Reads `text` one code point at a time; an ill-formed byte reads as a negative value.
class CodePointReader {
public:
    explicit CodePointReader(std::string_view text)
        : bytes_(reinterpret_cast<const std::uint8_t*>(text.data())),
          length_(static_cast<std::int32_t>(text.size())) {}

    bool atEnd() const { return at_ >= length_; }
    std::int32_t at() const { return at_; }
    void moveTo(std::int32_t at) { at_ = at; }

    // Decodes on a copy of the position, so looking ahead moves nothing; U8_NEXT also steps past
    // an ill-formed byte, so the reader never stalls.
    UChar32 peek() const {
        std::int32_t at = at_;
        UChar32 c = 0;
        U8_NEXT(bytes_, at, length_, c);
        return c;
    }
    UChar32 next() {
        UChar32 c = 0;
        U8_NEXT(bytes_, at_, length_, c);
        return c;
    }

private:
    const std::uint8_t* bytes_;
    std::int32_t length_;
    std::int32_t at_ = 0;
};

void skipCsiBody(CodePointReader& reader) {
    // The body stops at the first code point outside 0x20..0x3F. If that code point is a final
    // byte in 0x40..0x7E, it goes too; otherwise it stays for the caller to copy. For example,
    // "\x1b[31mred" keeps only "red".
    while (!reader.atEnd() && reader.peek() >= 0x20 && reader.peek() <= 0x3F) {
        reader.next(); // parameters and intermediates
    }
    if (!reader.atEnd() && reader.peek() >= 0x40 && reader.peek() <= 0x7E) {
        reader.next(); // the final byte
    }
}

void skipStringBody(CodePointReader& reader, StringSequenceEnd end) {
    while (!reader.atEnd()) {
        // Keeping the start lets BeforeMarkup give the '<' back, so the markup after it is copied
        // instead of swallowed.
        const std::int32_t before = reader.at();
        const UChar32 c = reader.next();
        if (c == bel || c == c1St) {
            return;
        }
        // ESC followed by '\' is the two-character ST and is consumed whole; an ESC without '\'
        // after it is skipped as part of the string.
        if (c == esc && !reader.atEnd() && reader.peek() == '\\') {
            reader.next();
            return;
        }
        if (c == '<' && end == StringSequenceEnd::BeforeMarkup) {
            reader.moveTo(before);
            return;
        }
    }
}

// The reader is just past ESC.
void skipEscapeBody(CodePointReader& reader, StringSequenceEnd end) {
    if (reader.atEnd()) {
        return;
    }
    const UChar32 first = reader.peek();
    if (first == '[') {
        reader.next();
        skipCsiBody(reader);
        return;
    }
    if (startsString(first)) {
        reader.next();
        skipStringBody(reader, end);
        return;
    }
    // Any other ESC sequence means intermediates in 0x20..0x2F, then one final character in
    // 0x30..0x7E. When nothing follows that fits, only the ESC itself is removed.
    while (!reader.atEnd() && reader.peek() >= 0x20 && reader.peek() <= 0x2F) {
        reader.next(); // intermediates, as in ESC ( B
    }
    if (!reader.atEnd() && reader.peek() >= 0x30 && reader.peek() <= 0x7E) {
        reader.next();
    }
}

} // namespace

bool holdsEscapeIntroducer(std::string_view utf8) {
    // Looks only for 0x1B and the lead byte 0xC2, since each C1 introducer starts with it. A 0xC2
    // that begins some other character lets the search go on.
    for (std::size_t at = utf8.find_first_of("\x1b\xc2"); at != std::string_view::npos;
         at = utf8.find_first_of("\x1b\xc2", at + 1)) {
        if (utf8[at] == '\x1b') {
            return true;
        }
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0u;
        const auto c = static_cast<UChar32>(next);
        if (c == c1Csi || startsC1String(c)) {
            return true;
        }
    }
    return false;
}

std::string withoutEscapeSequences(std::string_view utf8, StringSequenceEnd end) {
    // Text without an introducer is returned as a plain copy, never decoded.
    if (!holdsEscapeIntroducer(utf8)) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    CodePointReader reader(utf8);
    while (!reader.atEnd()) {
        const std::int32_t from = reader.at();
        const UChar32 c = reader.next();
        if (c == esc) {
            skipEscapeBody(reader, end);
        } else if (c == c1Csi) {
            skipCsiBody(reader);
        } else if (startsC1String(c)) {
            skipStringBody(reader, end);
        } else {
            // Copies the source bytes rather than re-encoding c, so ill-formed bytes survive
            // unchanged.
            out.append(utf8.substr(static_cast<std::size_t>(from),
                                   static_cast<std::size_t>(reader.at() - from)));
        }
    }
    return out;
}

} // namespace tieba::platform
