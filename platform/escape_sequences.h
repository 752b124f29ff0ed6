#pragma once

#include <string>
#include <string_view>

// Terminal escape sequences in text that comes from others. Dropping only their first character
// would leave the rest readable as text ("[31m"), so they go whole.
namespace tieba::platform {

// Where a string sequence (OSC, DCS, SOS, PM, APC) may end besides BEL and ST.
enum class StringSequenceEnd {
    // Nowhere else: an unterminated one runs to the end of the text, as a terminal would read it.
    AsATerminal,
    // Also before '<': in a page, a stray introducer must not swallow the markup after it.
    BeforeMarkup,
};

// Whether `utf8` holds ESC or one of the one-character introducers below: a quick look that
// spares most texts a copy.
bool holdsEscapeIntroducer(std::string_view utf8);

// `utf8` without: ESC [ parameters, intermediates and a final byte (CSI); ESC ] P X ^ _ and what
// follows up to BEL, ESC \ or U+009C (OSC, DCS, SOS, PM, APC); ESC, intermediates and a final
// character (ESC ( B); a lone ESC; and the one-character forms U+009B (CSI) and U+009D, U+0090,
// U+0098, U+009E, U+009F (strings) with what follows them in the same way. Everything else,
// other controls and ill-formed bytes included, is kept as it is.
std::string withoutEscapeSequences(std::string_view utf8,
                                   StringSequenceEnd end = StringSequenceEnd::AsATerminal);

} // namespace tieba::platform
