#include "platform/libxml_html_sax.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tieba::platform {
namespace {

// Writes the events back as markup: every start and end tag, class and href where given, and
// text with adjacent pieces joined.
class Recorder final : public HtmlHandler {
public:
    void startElement(std::string_view tag, const HtmlAttributes& attributes) override {
        markup.append("<").append(tag);
        for (const std::string_view name : {"class", "href"}) {
            if (const std::string_view value = attributes.value(name); !value.empty()) {
                markup.append(" ").append(name).append("=").append(value);
            }
        }
        markup += ">";
    }
    void endElement(std::string_view tag) override { markup.append("</").append(tag).append(">"); }
    void text(std::string_view utf8) override { markup += utf8; }

    std::string markup;
};

struct EventCase {
    std::string name;
    std::string html;
    std::string events;
};

void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class HtmlEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(HtmlEvents, AsWrittenBack) {
    Recorder recorder;
    parseHtml(GetParam().html, recorder);
    EXPECT_EQ(recorder.markup, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    LibxmlHtmlSax, HtmlEvents,
    ::testing::Values(
        EventCase{"Nothing", "", ""},
        // A page converted to UTF-8 still names its old code page; reading by it garbles the rest.
        EventCase{
            "MetaCharsetIgnored",
            "<html><head><meta charset=\"gbk\"></head><body><p>\xE4\xB8\xAD</p></body></html>",
            "<html><head><meta></meta></head><body><p>\xE4\xB8\xAD</p></body></html>"},
        EventCase{"ZeroByteHidesNothing", std::string("<p>a</p>\0<p>b</p>", 17),
                  "<html><body><p>a</p><p>b</p></body></html>"},
        // A byte that starts nothing, a character, a surrogate's three bytes.
        EventCase{"BadUtf8ReadsAsQuestionMarks", "<p>a\xFF-\xE4\xB8\xAD-\xED\xA0\x80</p>",
                  "<html><body><p>a?-\xE4\xB8\xAD-\?\?\?</p></body></html>"},
        // libxml2 alone drops ESC and keeps "[31m"; a string sequence left open ends before
        // markup, so the paragraphs after it stay.
        EventCase{"EscapeSequencesGoWhole",
                  "<p>a\x1b[31mb\x1b[0m</p><p>c\x1b]0;owned</p><p>d\xC2\x9B"
                  "2Je</p>",
                  "<html><body><p>ab</p><p>c</p><p>de</p></body></html>"},
        EventCase{"LeftOutEndsReported", "<div class=\"a b\"><span>x</div>y",
                  "<html><body><div class=a b><span>x</span></div>y</body></html>"},
        // A close tag in a script's string neither ends the script nor closes the div.
        EventCase{"ScriptAndStyleAreNotText",
                  "<div>a<script>if (a < b) document.write('</div>');</script>b<style>p{}</style>"
                  "</div>c",
                  "<html><body><div>a<script></script>b<style></style></div>c</body></html>"},
        EventCase{"AttributesByStructure",
                  "<A CLASS=first HREF='/p/1?a=1&amp;b=2' class=\"second\">t&lt;&#20013;&nbsp;</A>",
                  "<html><body><a class=first "
                  "href=/p/1?a=1&b=2>t<\xE4\xB8\xAD\xC2\xA0</a></body></html>"}),
    tieba::testing::CaseName{});

} // namespace
} // namespace tieba::platform
