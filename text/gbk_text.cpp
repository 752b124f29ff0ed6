/*
 * Searches, replaces, lowers, trims and cuts GBK byte strings without splitting characters: every
 * scan starts at a character boundary and advances by gbkCharacterLength, so a match or a fold
 * never begins on the second byte of a two-byte character. Positions taken and returned by the
 * search and replace functions count from 1, and -1 means not found. matchesAt is the comparison
 * they share; when case is ignored it folds only single-byte letters.
 */
#include "text/gbk_text.h"

#include "platform/ascii_case.h"

#include <algorithm>

namespace tieba {
namespace {

// Reads the byte as unsigned so that lead bytes of 0x80 and above compare as such, not as negative
// chars.
unsigned char byteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

using platform::foldAscii;

// Does `sought` stand at `offset` of `text`? Walks `sought` by characters so that only its
// single-byte letters fold; both bytes of a two-byte character must be equal.
bool matchesAt(std::string_view text, std::size_t offset, std::string_view sought,
               LetterCase letterCase) {
    // Callers pass an offset no larger than text.size(); this check keeps the compares below
    // inside text.
    if (sought.size() > text.size() - offset) {
        return false;
    }
    if (letterCase == LetterCase::Sensitive) {
        return text.compare(offset, sought.size(), sought) == 0;
    }
    for (std::size_t i = 0; i < sought.size();) {
        const unsigned char s = byteAt(sought, i);
        if (s >= 0x80) {
            // A lead byte at the very end of sought is compared alone, so width is 1 there.
            const std::size_t width = std::min<std::size_t>(2, sought.size() - i);
            if (text.compare(offset + i, width, sought.substr(i, width)) != 0) {
                return false;
            }
            i += width;
        } else {
            if (foldAscii(byteAt(text, offset + i)) != foldAscii(s)) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

// Turns a 1-based start into a byte offset: none, 1, 0 or a negative value all mean offset 0, and
// start 5 gives offset 4.
std::size_t startOffset(std::optional<int> start) {
    return start && *start > 1 ? static_cast<std::size_t>(*start) - 1 : 0;
}

} // namespace

Text textOf(std::string_view bytes) {
    // find gives npos when there is no zero byte, and substr(0, npos) keeps the whole string.
    return Text(bytes.substr(0, bytes.find('\0')));
}

int findText(std::string_view text, std::string_view sought, std::optional<int> start,
             LetterCase letterCase) {
    const std::size_t from = startOffset(start);
    // An empty text, or a start past its end, gives not found even when sought is empty.
    if (from >= text.size()) {
        return -1;
    }
    if (sought.empty()) {
        // An empty sought reports position 1, not the start position.
        return 1;
    }
    // Only character starts are tried: for a, then a two-byte character, then b, offsets 0, 1 and
    // 3 are tried, so seeking b returns 4.
    for (std::size_t i = from; i < text.size(); i += gbkCharacterLength(byteAt(text, i))) {
        if (matchesAt(text, i, sought, letterCase)) {
            return static_cast<int>(i + 1);
        }
    }
    return -1;
}

Text replaceText(std::string_view text, std::string_view sought, std::string_view replacement,
                 std::optional<int> count, std::optional<int> start, LetterCase letterCase) {
    // A start past the end copies the whole text and replaces nothing.
    const std::size_t from = std::min(startOffset(start), text.size());
    if (sought.empty() || (count && *count <= 0)) {
        return Text(text);
    }
    Text result(text.substr(0, from));
    // -1 means no limit, because it never reaches 0; a positive count reaches 0 after that many
    // replacements.
    int left = count.value_or(-1);
    std::size_t i = from;
    while (i < text.size()) {
        if (left != 0 && matchesAt(text, i, sought, letterCase)) {
            result += replacement;
            // Skipping the whole match keeps matches from overlapping and never rescans the
            // replacement: replacing X once in aXaXa gives aaXa.
            i += sought.size();
            if (left > 0) {
                --left;
            }
            continue;
        }
        // Clamped so that a lead byte cut off at the end is copied as one byte.
        const std::size_t width = std::min(gbkCharacterLength(byteAt(text, i)), text.size() - i);
        result += text.substr(i, width);
        i += width;
    }
    return result;
}

Text lowerAscii(std::string_view text) {
    Text result(text);
    for (std::size_t i = 0; i < result.size(); i += gbkCharacterLength(byteAt(result, i))) {
        // Only the first byte of each character is folded, so a trail byte that happens to be an
        // ASCII letter stays as it is.
        result[i] = static_cast<char>(foldAscii(byteAt(result, i)));
    }
    return result;
}

Text trimBlanks(std::string_view text) {
    // Character boundaries are only known walking forward, so find the last non-blank that way.
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width = std::min(gbkCharacterLength(byteAt(text, i)), text.size() - i);
        const std::string_view character = text.substr(i, width);
        // A blank is a single space or the two-byte sequence A1 A1; tabs and line breaks count as
        // text.
        const bool blank = character == " " || character == "\xA1\xA1";
        if (!blank) {
            first = std::min(first, i);
            end = i + width;
        }
        i += width;
    }
    // When every character is blank, first stays at size and end at 0, which gives the empty
    // result.
    return first < end ? Text(text.substr(first, end - first)) : Text();
}

Text leftPart(std::string_view text, int n) {
    if (n <= 0) {
        return {};
    }
    // substr clamps an n larger than the text to the whole text.
    return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text rightPart(std::string_view text, int n) {
    if (n <= 0) {
        return {};
    }
    const std::size_t count = std::min(static_cast<std::size_t>(n), text.size());
    return Text(text.substr(text.size() - count));
}

} // namespace tieba
