#pragma once

#include <string>
#include <string_view>

// Markup reduced to what a reader sees, for the fields the command line exports.
namespace tieba::forum {

// The text of an HTML fragment (UTF-8): tags dropped, character entities decoded, every run of
// white space made one space, trimmed.
//   "<em>A1</em> &amp;\n b" => "A1 & b"
std::string plainTextOfHtml(std::string_view utf8Html);

// The same clean-up for text that is already plain: runs of white space made one space, trimmed.
//   "  a \n\t b " => "a b"
std::string collapsedWhiteSpace(std::string_view text);

} // namespace tieba::forum
