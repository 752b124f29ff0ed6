/*
 * Checks plainTextOfHtml. Tags are removed with no space left in their place, script contents
 * disappear, named and numeric entities become characters, a br or any run of white space becomes
 * one space, and both ends are trimmed.
 */
#include "forum/html_text.h"

#include <gtest/gtest.h>

namespace tieba::forum {
namespace {

TEST(HtmlText, MarkupDroppedEntitiesDecodedWhiteSpaceCollapsed) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<em>A1</em> &amp;\n b", "A1 & b"},
        {"  plain \t text  ", "plain text"},
        {"a&lt;b&gt;c &quot;d&quot; &#20013;&#x6587;", "a<b>c \"d\" 中文"},
        {"<p>one</p><p>two</p>", "onetwo"},
        {"<b>x<script>var y;</script></b>", "x"},
        {"\xE4\xB8\xAD<br>\r\n\xE6\x96\x87", "\xE4\xB8\xAD \xE6\x96\x87"},
        {"", ""},
        {"<span> </span>", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainTextOfHtml(c.html), c.text) << c.html;
    }
}

} // namespace
} // namespace tieba::forum
