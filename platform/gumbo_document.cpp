/*
 * Owns the HTML text and the arena that gumbo parses it into, and walks the resulting tree for its
 * text. The parse runs in the member initializer, so html_ and arena_ must be built before
 * output_, which their declaration order ensures.
 */
#include "platform/gumbo_document.h"

#include <utility>

namespace tieba::platform {

GumboDocument::GumboDocument(std::string utf8Html)
    : html_(std::move(utf8Html)), output_([this] {
          // arena_ is already constructed here because it is declared before output_.
          const GumboOptions options = arena_.options();
          return gumbo_parse_with_options(&options, html_.data(), html_.size());
      }()) {}

void appendTextOf(const GumboNode* node, std::string& text) {
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
        text.append(node->v.text.text);
        return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
    case GUMBO_NODE_DOCUMENT: {
        // Script and style contribute nothing. The document node has no tag, so the tag is read
        // only for other types.
        if (node->type != GUMBO_NODE_DOCUMENT &&
            (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE)) {
            return;
        }
        const GumboVector& children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            // Recursion follows the tree's depth, one call per nesting level.
            appendTextOf(static_cast<const GumboNode*>(children.data[i]), text);
        }
        return;
    }
    case GUMBO_NODE_COMMENT:
        return;
    }
}

} // namespace tieba::platform
