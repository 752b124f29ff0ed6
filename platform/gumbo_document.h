#pragma once

#include "platform/gumbo_arena.h"

#include <gumbo.h>

#include <string>
#include <string_view>

// An HTML document parsed by gumbo, freed with it. Gumbo reads UTF-8 and keeps pointers into the
// text, so the document holds its own copy.
namespace tieba::platform {

class GumboDocument {
public:
    explicit GumboDocument(std::string utf8Html);
    GumboDocument(const GumboDocument&) = delete;
    GumboDocument& operator=(const GumboDocument&) = delete;

    // The <html> element; never null (gumbo builds one for any input).
    const GumboNode* root() const { return output_->root; }

private:
    std::string html_;
    GumboArena arena_; // holds the whole tree: nothing to free node by node
    GumboOutput* output_;
};

// Every text node's text below `node`, in document order, with nothing added between them.
void appendTextOf(const GumboNode* node, std::string& text);

} // namespace tieba::platform
