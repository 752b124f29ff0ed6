/*
 * Reads gumbo elements in place: it looks up an attribute by its exact name and tests a class list
 * for a whole token, copying nothing.
 */
#include "platform/gumbo_element.h"

#include <cstring>

namespace tieba::platform {
namespace {

bool isClassSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

std::string_view attributeOf(const GumboNode* node, std::string_view name) {
    // Text, comment and document nodes have no attribute list, so they read as lacking every
    // attribute.
    if (!isElementNode(node)) {
        return {};
    }
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        // Without measuring the name first: this runs for most elements of a page.
        if (std::strncmp(attribute->name, name.data(), name.size()) == 0 &&
            attribute->name[name.size()] == '\0') {
            return attribute->value;
        }
    }
    return {};
}

bool hasClassToken(std::string_view classList, std::string_view token) {
    if (token.empty()) {
        return false;
    }
    std::size_t at = 0;
    while ((at = classList.find(token, at)) != std::string_view::npos) {
        const std::size_t end = at + token.size();
        // A hit counts only when both of its sides are the list's edge or white space. Otherwise
        // the search resumes at the hit's end. For example, "p_dates" finds "p_date" at 0, but 's'
        // follows it.
        const bool startsToken = at == 0 || isClassSeparator(classList[at - 1]);
        const bool endsToken = end == classList.size() || isClassSeparator(classList[end]);
        if (startsToken && endsToken) {
            return true;
        }
        at = end;
    }
    return false;
}

} // namespace tieba::platform
