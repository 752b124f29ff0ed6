/*
 * Checks progressText, which shows 'page i/n' or just 'page i' when the count is unknown, with a
 * singular 'post' for one. Also checks ProgressLine, which draws that text after a carriage return
 * and ends it with ESC [K so a shorter line leaves no leftover characters. finish, or destruction
 * when finish was never called, writes a bare clearing sequence once; a disabled line writes
 * nothing at all.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tieba::cli {
namespace {

TEST(ProgressLine, TextWithAndWithoutAKnownPageCount) {
    EXPECT_EQ(progressText(MessageLanguage::Chinese, 3, 18, 27), "第 3/18 页，27 条");
    EXPECT_EQ(progressText(MessageLanguage::English, 3, 18, 27), "page 3/18, 27 posts");
    EXPECT_EQ(progressText(MessageLanguage::Chinese, 3, std::nullopt, 27), "第 3 页，27 条");
    EXPECT_EQ(progressText(MessageLanguage::English, 3, std::nullopt, 27), "page 3, 27 posts");
    EXPECT_EQ(progressText(MessageLanguage::English, 1, 2, 1), "page 1/2, 1 post");
}

TEST(ProgressLine, RewritesOneLineInPlaceAndClearsItAtTheEnd) {
    std::ostringstream out;
    {
        ProgressLine progress(out, true, MessageLanguage::English);
        progress.show(1, 2, 10);
        progress.show(2, 2, 15);
        progress.finish();
        EXPECT_EQ(out.str(), "\rpage 1/2, 10 posts\x1b[K\rpage 2/2, 15 posts\x1b[K\r\x1b[K");
    }
    // Destruction after finish adds nothing more.
    EXPECT_EQ(out.str(), "\rpage 1/2, 10 posts\x1b[K\rpage 2/2, 15 posts\x1b[K\r\x1b[K");
}

TEST(ProgressLine, LeftShowingItIsClearedOnDestructionAndDisabledItWritesNothing) {
    std::ostringstream shown;
    std::ostringstream hidden;
    {
        ProgressLine progress(shown, true, MessageLanguage::Chinese);
        progress.show(1, std::nullopt, 0);
        ProgressLine off(hidden, false, MessageLanguage::Chinese);
        off.show(1, 3, 5);
        off.finish();
    }
    EXPECT_EQ(shown.str(), "\r第 1 页，0 条\x1b[K\r\x1b[K");
    EXPECT_EQ(hidden.str(), "");
}

} // namespace
} // namespace tieba::cli
