#pragma once

#include <gumbo.h>

#include <string_view>

// What a page reader asks of one gumbo element: its attributes and its class list.
namespace tieba::platform {

// An element or a template: the node types whose v.element is valid.
inline bool isElementNode(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// The value of the element's attribute `name` (lower case, as gumbo keeps names); empty when the
// element lacks it. Gumbo keeps the first of repeated attributes, as browsers do.
std::string_view attributeOf(const GumboNode* node, std::string_view name);

// Whether a class attribute's white-space separated list holds `token` (case as written):
//   hasClassToken("p_green  p_date", "p_date") => true; hasClassToken("p_dates", "p_date") => false
bool hasClassToken(std::string_view classList, std::string_view token);

} // namespace tieba::platform
