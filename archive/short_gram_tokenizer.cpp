/*
 * An FTS5 tokenizer given to SQLite as a table of C callbacks. create returns a stateless handle,
 * and tokenize splits the text into case-folded characters and reports terms through FTS5's
 * callback. For documents it reports each single character and each neighbouring pair. For a query
 * it reports only that character when there is one, and otherwise only the pairs, so a
 * two-character target is exactly one term. fts5Interface fetches FTS5's API pointer through
 * SQLite's pointer-passing interface, and registerShortGramTokenizer uses it to add the tokenizer
 * to one connection.
 */
#include "archive/short_gram_tokenizer.h"

#include "platform/sqlite_error.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tieba::archive {
namespace {

// One character of the text as the index sees it: its case-folded UTF-8 and where it stood.
struct Character {
    // bytes holds up to four bytes of folded UTF-8, of which size are used. start and end are byte
    // offsets into the original text, reported to FTS5 as the term's span.
    char bytes[4];
    int size;
    int start;
    int end;
};

// A valid code point as UTF-8; returns the byte count.
int utf8Of(UChar32 c, char* out) {
    // Standard UTF-8 by range: one byte below 0x80, two below 0x800, three below 0x10000, and four
    // otherwise. For example, U+00E9 gives C3 A9.
    const auto code = static_cast<std::uint32_t>(c);
    const auto byte = [](std::uint32_t value) { return static_cast<char>(value & 0xFFu); };
    if (code < 0x80) {
        out[0] = byte(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = byte(0xC0 | (code >> 6));
        out[1] = byte(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = byte(0xE0 | (code >> 12));
        out[1] = byte(0x80 | ((code >> 6) & 0x3F));
        out[2] = byte(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (code >> 18));
    out[1] = byte(0x80 | ((code >> 12) & 0x3F));
    out[2] = byte(0x80 | ((code >> 6) & 0x3F));
    out[3] = byte(0x80 | (code & 0x3F));
    return 4;
}

std::vector<Character> foldedCharacters(const char* text, int size) {
    std::vector<Character> characters;
    // One Character per byte is the most possible, since every character takes at least one byte.
    characters.reserve(static_cast<std::size_t>(size));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    int at = 0;
    while (at < size) {
        const int start = at;
        UChar32 c = 0;
        // U8_NEXT moves `at` past one code point, or past an ill-formed sequence, in which case it
        // sets c negative.
        U8_NEXT(bytes, at, size, c);
        Character character{{}, 0, start, at};
        if (c < 0) {
            // An ill-formed sequence stands for itself, so that it is still found.
            for (int i = start; i < at && character.size < 4; ++i) {
                character.bytes[character.size++] = text[i];
            }
        } else {
            // Simple folding maps each code point to a single code point, so "A" and "a" give the
            // same term. The folded form can differ in byte length, which is why it is re-encoded
            // rather than copied.
            character.size = utf8Of(u_foldCase(c, U_FOLD_CASE_DEFAULT), character.bytes);
        }
        characters.push_back(character);
    }
    return characters;
}

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

int emit(TokenCallback token, void* context, const Character& first, const Character* second) {
    // Two characters of at most four bytes each fit in the eight-byte term. The reported span runs
    // from the first character's start to the second's end.
    char term[8];
    int size = 0;
    for (int i = 0; i < first.size; ++i) {
        term[size++] = first.bytes[i];
    }
    if (second != nullptr) {
        for (int i = 0; i < second->size; ++i) {
            term[size++] = second->bytes[i];
        }
    }
    return token(context, 0, term, size, first.start, second != nullptr ? second->end : first.end);
}

// Documents: each character, then each pair. A query of one character is that character; of two
// or more, its pairs (the archive sends only one- and two-character targets here).
int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int size,
             TokenCallback token) {
    const std::vector<Character> characters = foldedCharacters(text, size);
    const bool query = (flags & FTS5_TOKENIZE_QUERY) != 0;
    // Worked example: the document "ab" gives the terms a, ab, b; the query "ab" gives only ab,
    // and the query "a" gives only a.
    if (query && characters.size() == 1) {
        return emit(token, context, characters[0], nullptr);
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (!query) {
            // Any non-OK code from FTS5's callback stops tokenizing and is passed back unchanged.
            if (const int code = emit(token, context, characters[i], nullptr); code != SQLITE_OK) {
                return code;
            }
        }
        if (i + 1 < characters.size()) {
            if (const int code = emit(token, context, characters[i], &characters[i + 1]);
                code != SQLITE_OK) {
                return code;
            }
        }
    }
    return SQLITE_OK;
}

// The tokenizer keeps no state, so every instance is the same non-null pointer.
int create(void*, const char**, int, Fts5Tokenizer** out) {
    static char instance;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

// Nothing to free, since create hands out a pointer to a static.
void destroy(Fts5Tokenizer*) {}

// Binding a pointer under the type "fts5_api_ptr" to SELECT fts5(?1) makes FTS5 write its API
// pointer into api. A step error comes back from sqlite3_finalize, which is the call that is
// checked. api stays null when this SQLite lacks FTS5.
fts5_api* fts5Interface(sqlite3* connection) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    platform::sqlite::check(
        sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr), connection,
        "asking for FTS5");
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    const int code = sqlite3_finalize(statement);
    platform::sqlite::check(code, connection, "asking for FTS5");
    if (api == nullptr) {
        throw platform::sqlite::Error(SQLITE_ERROR, "this SQLite has no FTS5");
    }
    return api;
}

} // namespace

void registerShortGramTokenizer(sqlite3* connection) {
    fts5_api* api = fts5Interface(connection);
    // The tokenizer needs no context, so its user data and that data's destructor are both null.
    fts5_tokenizer tokenizer{create, destroy, tokenize};
    platform::sqlite::check(
        api->xCreateTokenizer(api, shortGramTokenizerName, nullptr, &tokenizer, nullptr),
        connection, "registering the short-gram tokenizer");
}

} // namespace tieba::archive
