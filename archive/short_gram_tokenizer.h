#pragma once

#include <sqlite3.h>

// An FTS5 tokenizer for targets too short for the trigram index: every character of a text and
// every pair of neighbouring characters is a term, so a one- or two-character target is one
// term looked up in the index, never a scan over every post. Case folds as in the trigram
// tokenizer (Unicode simple case folding), so that targets of every length agree.
namespace tieba::archive {

inline constexpr const char* shortGramTokenizerName = "tieba_short_grams";

// Registers the tokenizer on this connection; every connection that writes or searches the
// short-gram index needs it. Throws platform::sqlite::Error.
void registerShortGramTokenizer(sqlite3* connection);

} // namespace tieba::archive
