/*
 * Tests the three steps that choose the code page a forum page is read in. codePageOfLabel maps an
 * encoding label to one of four code pages. charsetOfContentType pulls the charset parameter out
 * of a Content-Type header. declaredPageEncoding combines them: a UTF-8 byte order mark first,
 * then the header's readable charset, then the first readable meta in the head, and GBK when none
 * is found.
 */
#include "forum/page_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tieba::forum {
namespace {

using platform::CodePage;

// Labels are matched ignoring letter case and any surrounding spaces or quotes. GB2312 and its
// variants map to Gbk, while GB18030 is kept apart. Labels for other encodings, and near misses
// such as "utf-8x", give nullopt.
TEST(PageEncoding, Labels) {
    struct Case {
        const char* label;
        std::optional<CodePage> codePage;
    };
    const Case cases[] = {
        {"utf-8", CodePage::Utf8},       {"UTF8", CodePage::Utf8},
        {" \"Utf-8\" ", CodePage::Utf8}, {"gbk", CodePage::Gbk},
        {"GB2312", CodePage::Gbk},       {"x-gbk", CodePage::Gbk},
        {"'gb_2312-80'", CodePage::Gbk}, {"GB18030", CodePage::Gb18030},
        {"big5", CodePage::Big5},        {"iso-8859-1", std::nullopt},
        {"utf-16", std::nullopt},        {"", std::nullopt},
        {"utf-8x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePageOfLabel(c.label), c.codePage) << c.label;
    }
}

// The charset parameter must follow the type and a ";". Its name matches whole and in any case,
// spaces around "=" and quotes are dropped, and the value comes back as written.
TEST(PageEncoding, CharsetOfContentType) {
    struct Case {
        const char* contentType;
        std::optional<std::string> charset;
    };
    const Case cases[] = {
        {"text/html; charset=GBK", "GBK"},
        {"text/html;charset=utf-8", "utf-8"},
        {"text/html; Charset = \"UTF-8\" ", "UTF-8"},
        {"text/html; q=1; charset=gb18030", "gb18030"},
        {"text/html", std::nullopt},
        {"text/html; xcharset=utf-8", std::nullopt},
        {"charset=utf-8", std::nullopt}, // the type comes first
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The result views c.contentType, which lives through the comparison, so it is copied into
        // a string only for the check.
        const std::optional<std::string_view> charset = charsetOfContentType(c.contentType);
        EXPECT_EQ(charset ? std::optional<std::string>(*charset) : std::nullopt, c.charset)
            << c.contentType;
    }
}

// The header first, then the head's <meta>, then GBK; a label we cannot read is passed over.
TEST(PageEncoding, DeclaredEncoding) {
    struct Case {
        const char* name;
        std::optional<std::string_view> contentType;
        std::string page;
        CodePage codePage;
    };
    // 70 KiB of title text pushes the meta past the 64 KiB the meta search looks through.
    const std::string longHead = "<head><title>" + std::string(70 * 1024, 'x') + "</title>";
    // A header charset that cannot be read is passed over for the meta. An http-equiv meta counts
    // only when it is content-type, in any case and even unquoted. Metas inside a comment, in the
    // body, past 64 KiB, cut short, or under a longer tag name are ignored. The byte order mark
    // overrides even the header.
    const Case cases[] = {
        {"nothing declared", std::nullopt, "<div class=\"s_post\">", CodePage::Gbk},
        {"the header", "text/html; charset=UTF-8", "<p>", CodePage::Utf8},
        {"the header over the meta", "text/html; charset=utf-8", "<meta charset=\"gbk\">",
         CodePage::Utf8},
        {"a header without charset", "text/html", "<meta charset=utf-8>", CodePage::Utf8},
        {"a header charset we cannot read", "text/html; charset=x-unknown",
         "<meta charset=\"gb18030\">", CodePage::Gb18030},
        {"meta charset", std::nullopt, "<html><head><META CHARSET='UTF-8'/>", CodePage::Utf8},
        {"meta http-equiv", std::nullopt,
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">",
         CodePage::Gb18030},
        {"http-equiv of another kind", std::nullopt,
         "<meta http-equiv=\"refresh\" content=\"0; charset=utf-8\">", CodePage::Gbk},
        {"content without http-equiv", std::nullopt,
         "<meta name=\"x\" content=\"text/html; charset=utf-8\">", CodePage::Gbk},
        {"attributes over lines, unquoted", std::nullopt,
         "<meta\n  http-equiv=content-type\n  content=\"text/html;charset=UTF-8\">",
         CodePage::Utf8},
        {"the first meta we can read", std::nullopt,
         "<meta charset=\"klingon\"><meta charset=\"utf-8\"><meta charset=\"gbk\">",
         CodePage::Utf8},
        {"a meta in a comment", std::nullopt, "<!-- <meta charset=\"utf-8\"> --><p>",
         CodePage::Gbk},
        {"a metaphor is no meta", std::nullopt, "<metaphor charset=\"utf-8\">", CodePage::Gbk},
        {"a meta in the body", std::nullopt, "<head></head><BODY><meta charset=\"utf-8\">",
         CodePage::Gbk},
        {"a meta past 64 KiB", std::nullopt, longHead + "<meta charset=\"utf-8\">", CodePage::Gbk},
        {"a UTF-8 byte order mark", "text/html; charset=gbk", "\xEF\xBB\xBF<p>", CodePage::Utf8},
        {"a meta cut short", std::nullopt, "<meta charset=\"utf-8", CodePage::Gbk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(declaredPageEncoding(c.contentType, c.page), c.codePage) << c.name;
    }
}

} // namespace
} // namespace tieba::forum
