// tieba-search-cli on a pseudo-terminal, stdout and stderr both on it as for a user at a shell:
// the screen as the user reads it, by an independent reader (Python's pty and a small terminal
// model), never the bytes the program meant to send.
#include "tests/cli/command_line_fixture.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tieba {
namespace {

using testing::CommandLine;
using testing::CommandRun;

struct Screen {
    std::vector<std::string> lines;
    int cursorColumn = 0;
    int exitStatus = 0; // minus the signal's number when a signal ended the program
    std::vector<std::string> strayEscapes;
    std::string all; // the lines joined, for messages
};

class OnATerminal : public CommandLine {
protected:
    // The program against the fake forum on a terminal `columns` wide; Ctrl-C typed once the
    // screen shows `interruptAfter`, when given.
    Screen screenOf(int columns, std::vector<std::string> arguments,
                    const std::string& locale = "C.UTF-8", const std::string& interruptAfter = "") {
        std::vector<std::string> words{TIEBA_REFERENCE_PYTHON,
                                       TIEBA_RUN_ON_TERMINAL,
                                       std::to_string(columns),
                                       interruptAfter,
                                       TIEBA_CLI_PROGRAM,
                                       "--base-address",
                                       server_.baseAddress(),
                                       "--client-address",
                                       server_.baseAddress(),
                                       "--delay",
                                       "0"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const CommandRun run = testing::runCommand(words, {"LANG=" + locale, "LC_ALL="});
        Screen screen;
        if (run.exitStatus != 0) {
            ADD_FAILURE() << "run_on_terminal.py: " << run.err;
            return screen;
        }
        const auto json = nlohmann::json::parse(run.out);
        screen.lines = json["screen"].get<std::vector<std::string>>();
        screen.cursorColumn = json["cursorColumn"].get<int>();
        screen.exitStatus = json["exit"].get<int>();
        screen.strayEscapes = json["strayEscapes"].get<std::vector<std::string>>();
        for (const std::string& line : screen.lines) {
            screen.all += line + "\n";
        }
        return screen;
    }

    std::vector<std::string> addresses(int pages) {
        std::vector<std::string> all;
        for (int page = 1; page <= pages; ++page) {
            fakeforum::RichPageShape shape = testing::richShape();
            shape.pageNumber = page;
            for (int i = 1; i <= testing::kHitsPerPage; ++i) {
                all.push_back(fakeforum::richHit(shape, i).addressUnder(server_.baseAddress()));
            }
        }
        return all;
    }
};

// The address was cut even at 200 columns while the title had room; now it is whole at every
// width, beside its post where it fits, on a line of its own below where it does not.
TEST_F(OnATerminal, TheTableShowsEveryAddressWholeAndNoLineWraps) {
    for (const int columns : {200, 120, 80}) {
        const Screen screen = screenOf(columns, {"x"});
        EXPECT_EQ(screen.exitStatus, 0) << screen.all;
        EXPECT_TRUE(screen.strayEscapes.empty()) << columns;
        std::size_t rows = 0;
        for (const std::string& line : screen.lines) {
            rows += line.empty() ? 0u : 1u;
        }
        const std::size_t perPost = columns >= 120 ? 1 : 2;
        EXPECT_EQ(rows, perPost * (testing::kHitsPerPage + 1)) << columns << ":\n" << screen.all;
        for (const std::string& address : addresses(1)) {
            const bool whole =
                std::any_of(screen.lines.begin(), screen.lines.end(),
                            [&](const std::string& l) { return l.ends_with(address); });
            EXPECT_TRUE(whole) << columns << ": " << address << "\n" << screen.all;
        }
    }
}

// Narrower than the address itself: the terminal's wrap is the only break in it.
TEST_F(OnATerminal, OnANarrowTerminalOnlyTheWrapBreaksTheAddress) {
    const Screen screen = screenOf(50, {"x"});
    std::string joined;
    for (const std::string& line : screen.lines) {
        joined += line;
    }
    for (const std::string& address : addresses(1)) {
        EXPECT_NE(joined.find(address), std::string::npos) << address << "\n" << screen.all;
    }
}

// The table dropped ESC and showed the rest of each sequence: "[31m红色[0".
TEST_F(OnATerminal, NothingOfAnEscapeSequenceShows) {
    server_.serveFixedPage(fakeforum::FixedPage{
        testing::gbk("<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" "
                     "href=\"/p/1?pid=2&amp;cid=0#2\">\x1b]0;owned\x07\x1b[31m红色\x1b[0m</a>"
                     "</span><div class=\"p_content\">text</div></div>")});
    const Screen screen = screenOf(200, {"x"});
    EXPECT_TRUE(screen.strayEscapes.empty()) << screen.all;
    EXPECT_NE(screen.all.find("红色"), std::string::npos) << screen.all;
    for (const char* leftover : {"[31m", "[0m", "owned"}) {
        EXPECT_EQ(screen.all.find(leftover), std::string::npos) << screen.all;
    }
}

// A search without posts showed a header row and nothing else.
TEST_F(OnATerminal, NoPostsIsOneLine) {
    const Screen english = screenOf(100, {"-p", "9", "x"});
    EXPECT_EQ(english.exitStatus, 1);
    EXPECT_EQ(english.lines, (std::vector<std::string>{"tieba-search-cli: no posts found", ""}));
    const Screen chinese = screenOf(100, {"-p", "9", "x"}, "zh_CN.UTF-8");
    EXPECT_EQ(chinese.lines, (std::vector<std::string>{"tieba-search-cli：没有找到帖子", ""}));
    const Screen quiet = screenOf(100, {"-q", "-p", "9", "x"});
    EXPECT_EQ(quiet.lines, std::vector<std::string>{""});
}

// Where stdout and stderr share the terminal, each page's rows began after the progress line:
// "page 1/3, 10 posts  11  回复：...". The line is now cleared before rows, and at the end.
TEST_F(OnATerminal, ProgressAndRowsNeverShareALine) {
    const Screen screen = screenOf(200, {"-n", "3", "x"});
    EXPECT_EQ(screen.exitStatus, 0) << screen.all;
    std::size_t rows = 0;
    for (const std::string& line : screen.lines) {
        EXPECT_EQ(line.find("page "), std::string::npos) << line;
        rows += line.empty() ? 0u : 1u;
    }
    EXPECT_EQ(rows, 1u + 3u * testing::kHitsPerPage) << screen.all;
}

// Ctrl-C left the progress line without a newline, and the shell's prompt came after it.
TEST_F(OnATerminal, CtrlCEndsTheProgressLine) {
    server_.setAnswerTime(std::chrono::milliseconds(400));
    const Screen screen = screenOf(200, {"-f", "jsonl", "-n", "3", "x"}, "C.UTF-8", "page 1/");
    EXPECT_EQ(screen.exitStatus, -2) << screen.all; // ended by SIGINT
    EXPECT_EQ(screen.cursorColumn, 0) << screen.all;
    EXPECT_NE(screen.all.find("page 1/"), std::string::npos) << screen.all;
}

} // namespace
} // namespace tieba
