// How a run of tieba-search-cli ends besides the forum's own answers, against the fake forum on
// 127.0.0.1: an output that takes nothing more, an answer that repeats itself, the page cap, an
// answer cut at the size limit.
#include "tests/cli/command_line_fixture.h"
#include "web/perform_web_exchange.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace tieba {
namespace {

using fakeforum::FakeForumServer;
using testing::CommandLine;
using testing::CommandRun;
using testing::linesOf;
using testing::StandardOutput;

std::vector<std::string> programWords(const FakeForumServer& server,
                                      const std::vector<std::string>& arguments) {
    std::vector<std::string> words{TIEBA_CLI_PROGRAM, "--base-address", server.baseAddress(),
                                   "--delay", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// Writes to a full disk, a closed stdout or a pipe whose reader had gone (SIGPIPE ignored) all
// failed unseen: exit 0, and every page was still fetched. Now the run stops at the first failed
// write, says why in one line, and exits 6; a table or CSV header that cannot be written stops it
// before any request.
TEST_F(CommandLine, AFailedWriteStopsTheRunAtOnce) {
    struct Case {
        StandardOutput output;
        const char* format;
        std::size_t requests;
        const char* reason;
    };
    const Case cases[] = {
        {StandardOutput::DeviceFull, "jsonl", 1, "no space left on the device"},
        {StandardOutput::DeviceFull, "csv", 0, "no space left on the device"},
        {StandardOutput::Closed, "jsonl", 1, "the output is closed"},
        {StandardOutput::Closed, "tsv", 0, "the output is closed"},
        {StandardOutput::PipeWithoutReader, "json", 0, "the reading end of the pipe is closed"},
        {StandardOutput::PipeWithoutReader, "jsonl", 1, "the reading end of the pipe is closed"},
    };
    for (const Case& c : cases) {
        FakeForumServer fresh;
        fresh.serveRichPages(testing::richShape());
        const CommandRun result =
            testing::runCommand(programWords(fresh, {"--all", "-f", c.format, "x"}),
                                {{"LANG=C.UTF-8", "LC_ALL="}, c.output, /*ignoreBrokenPipe=*/true});
        EXPECT_EQ(result.exitStatus, 6) << c.format << ": " << result.err;
        EXPECT_EQ(linesOf(result.err),
                  std::vector<std::string>{std::string("tieba-search-cli: could not write the "
                                                       "output: ") +
                                           c.reason})
            << c.format;
        EXPECT_EQ(fresh.requests().size(), c.requests) << c.format << ": " << c.reason;
    }
    // With SIGPIPE as it usually is, a closed pipe ends the program quietly, as it always did.
    FakeForumServer fresh;
    fresh.serveRichPages(testing::richShape());
    const CommandRun quiet = testing::runCommand(
        programWords(fresh, {"--all", "-f", "jsonl", "x"}),
        {{"LANG=C.UTF-8"}, StandardOutput::PipeWithoutReader, /*ignoreBrokenPipe=*/false});
    EXPECT_EQ(quiet.signal, SIGPIPE);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(fresh.requests().size(), 1u);
}

// A forum that gives the same page whatever page is asked, and always tells of more: --all asked
// page after page without end. A page of posts all written already now ends the run.
TEST_F(CommandLine, APageThatOnlyRepeatsEndsTheRun) {
    fakeforum::RichPageShape shape = testing::richShape();
    shape.lastPage = 100000;
    server_.serveFixedPage(fakeforum::FixedPage{fakeforum::buildRichResultPage(shape)});
    // A pause between pages, so that no page is fetched ahead of the one read.
    const CommandRun result = run({"--all", "--delay", "0.001", "-f", "jsonl", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(searches().size(), 2u);
    EXPECT_EQ(linesOf(result.out).size(), static_cast<std::size_t>(testing::kHitsPerPage));
    EXPECT_EQ(linesOf(result.err),
              std::vector<std::string>{"tieba-search-cli: page 2: only posts already written; "
                                       "the forum repeats itself, so the search ends here"});
}

// New posts on every page and always "more": the page cap ends the run, and says so.
TEST_F(CommandLine, ThePageCapEndsARunThatWouldNot) {
    fakeforum::RichPageShape shape = testing::richShape();
    shape.lastPage = 100000;
    server_.serveRichPages(shape);
    const CommandRun capped = run({"--all", "--max-pages", "4", "-f", "jsonl", "x"});
    EXPECT_EQ(capped.exitStatus, 0) << capped.err;
    EXPECT_EQ(searches().size(), 4u);
    EXPECT_EQ(linesOf(capped.out).size(), static_cast<std::size_t>(4 * testing::kHitsPerPage));
    EXPECT_EQ(linesOf(capped.err),
              std::vector<std::string>{"tieba-search-cli: stopped after 4 pages, the most "
                                       "--max-pages allows; raise it to read further"});
    // Chinese, and --pages within the cap: no word of it.
    const CommandRun chinese =
        run({"--all", "--max-pages", "2", "-f", "jsonl", "x"}, {"LANG=zh_CN.UTF-8", "LC_ALL="});
    EXPECT_EQ(linesOf(chinese.err),
              std::vector<std::string>{"tieba-search-cli：已取 2 页，达到 --max-pages "
                                       "的上限，搜索到此结束；要继续请调高 --max-pages"});
    const CommandRun within = run({"-n", "3", "--max-pages", "3", "-f", "jsonl", "x"});
    EXPECT_EQ(within.err, "");
}

// A page over the 64 MiB limit: the post the cut went through was written with half its
// snippet, and nothing said the page was cut.
TEST_F(CommandLine, APageCutAtTheSizeLimitIsSaidAndItsHalfPostLeftOut) {
    fakeforum::RichPageShape shape = testing::richShape();
    shape.oddEvery = 0;
    shape.hitCount = 40;
    shape.lastPage = 1;
    shape.snippetFiller = 900000; // 1.8 MB of GBK a hit
    const std::string page = fakeforum::buildRichResultPage(shape);
    ASSERT_GT(page.size(), kMaxPageBytes);
    std::size_t begunBeforeTheCut = 0;
    const std::string hitStart = "<div class=\"s_post\">";
    for (std::size_t at = page.find(hitStart); at < kMaxPageBytes;
         at = page.find(hitStart, at + 1)) {
        ++begunBeforeTheCut;
    }
    server_.serveFixedPage(fakeforum::FixedPage{page});
    const CommandRun result = run({"-f", "jsonl", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(linesOf(result.err),
              std::vector<std::string>{"tieba-search-cli: page 1: the answer was cut at 64 MiB; "
                                       "the posts after the cut are missing"});
    const auto lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), begunBeforeTheCut - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto post = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(post["snippet"], fakeforum::richHit(shape, static_cast<int>(i) + 1).snippet) << i;
    }
}

} // namespace
} // namespace tieba
