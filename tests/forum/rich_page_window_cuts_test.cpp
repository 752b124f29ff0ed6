#include "extract/extract_all_between.h"
#include "tests/extract/result_page_delimiters.h"
#include "tests/fake_forum/rich_result_page_builder.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace tieba {
namespace {

// The rich pages stand in for the forum in the command line's tests; their default form must
// still be a page that the window's byte cuts read.
TEST(RichResultPage, DefaultPageCutsAsTheWindowCutsIt) {
    fakeforum::RichPageShape shape;
    shape.hitCount = 12;
    const std::string page = fakeforum::buildRichResultPage(shape);

    TextList addresses;
    extractAllBetween(page, kPostAddressLeft, kPostAddressRight, addresses);
    ASSERT_EQ(addresses.size(), 12u);
    for (int index = 1; index <= shape.hitCount; ++index) {
        std::string link = fakeforum::richHit(shape, index).link;
        link.replace(link.find('&'), 1,
                     "&amp;"); // the page writes the link's '&' as the forum does
        EXPECT_EQ(addresses[static_cast<std::size_t>(index - 1)], link);
    }
    TextList titles;
    extractAllBetween(page, kPostTitleLeft, kPostTitleRight, titles);
    EXPECT_EQ(titles.size(), 12u);

    EXPECT_NE(page.find("&sd=&ed=&pn=76\" class=\"last\">" + testing::gbk("尾页")),
              std::string::npos);
    EXPECT_NE(page.find("class=\"s_nav_right hasPage\">" + testing::gbk("共有相关结果约760个") +
                        "</span>"),
              std::string::npos);
}

} // namespace
} // namespace tieba
