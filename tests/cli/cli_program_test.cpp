// tieba-search-cli as a user runs it, against the fake forum on 127.0.0.1: what goes on the wire,
// what comes out in each format, and the exit code for each way a search can end.
#include "tests/cli/command_line_fixture.h"
#include "tests/fake_forum/refusal_pages.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tieba {
namespace {

using fakeforum::FakeForumServer;
using fakeforum::Misbehaviour;
using fakeforum::PageVariant;
using fakeforum::RichPageShape;
using testing::CommandLine;
using testing::CommandRun;
using testing::kHitsPerPage;
using testing::kLastPage;
using testing::linesOf;
using testing::queryValue;
using testing::richShape;

// ---- On the wire ----

// With no sort or threads-only given, the request is the window's, byte for byte.
TEST_F(CommandLine, SendsTheWindowsRequest) {
    // The bar 中 and page 2, with the query A1.
    const CommandRun result = run({"-b", "中", "-p", "2", "A1"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    // Both kw and qw are percent-encoded byte by byte, so even the plain A1 becomes %41%31; un, sd
    // and ed stay empty, pn=2 comes from -p, and sm=1 is what the default sort sends, as newest
    // does in the next test.
    const std::string target =
        "/f/search/res?isnew=1&kw=%D6%D0&qw=%41%31&rn=10&un=&sm=1&sd=&ed=&pn=2";
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, target);
    // The body repeats the bar as UTF-8 bytes, as ie=utf-8 declares, while kw in the target holds
    // other bytes for the same 中.
    EXPECT_EQ(sent[0].body, "ie=utf-8&word=%E4%B8%AD");
    // The exact header lines in their exact order. Content-Length is the body's byte count:
    // "ie=utf-8&word=" is 14 bytes and %E4%B8%AD 9, giving 23. The Referer is the request's own
    // target on the fake's address.
    EXPECT_EQ(sent[0].headerLines,
              (std::vector<std::string>{
                  "Host: 127.0.0.1:" + std::to_string(server_.port()),
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR "
                  "2.0.50727; .NET CLR 3.0.04506.648; .NET CLR 3.5.21022)",
                  "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
                  "application/x-shockwave-flash, application/vnd.ms-excel, "
                  "application/vnd.ms-powerpoint, application/msword, */*",
                  "Referer: " + server_.baseAddress() + target,
                  "Accept-Language: zh-cn",
                  "Content-Type: application/x-www-form-urlencoded",
                  "Content-Length: 23",
              }));
}

TEST_F(CommandLine, PagingSortAndThreadsOnlyOnTheWire) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> pages;
        std::string sm;
        bool threadsOnly;
    };
    // -p 2 -n 2 reads pages 2 and 3, --pages 3 pages 1 to 3; the sorts map newest to sm=1, oldest
    // to sm=0 and relevance to sm=2, and --threads-only adds &only_thread=1 at the very end.
    const Case cases[] = {
        {{"-p", "2", "-n", "2", "x"}, {"2", "3"}, "1", false},
        {{"--sort", "oldest", "x"}, {"1"}, "0", false},
        {{"--sort", "relevance", "--threads-only", "x"}, {"1"}, "2", true},
        {{"--sort", "newest", "--pages", "3", "x"}, {"1", "2", "3"}, "1", false},
    };
    for (const Case& c : cases) {
        // A new fake for each case, so its requests() holds only that case's.
        FakeForumServer fresh;
        fresh.serveRichPages(richShape());
        const CommandRun result = testing::runAgainst(fresh, c.arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const auto sent = fresh.requests();
        ASSERT_EQ(sent.size(), c.pages.size()) << c.arguments.front();
        // Pages fetched ahead may arrive in any order.
        std::vector<std::string> pages;
        for (const auto& request : sent) {
            pages.push_back(queryValue(request.target, "pn"));
            EXPECT_EQ(queryValue(request.target, "sm"), c.sm);
            EXPECT_EQ(request.target.ends_with("&only_thread=1"), c.threadsOnly) << request.target;
        }
        // The pn values are sorted as strings, which keeps the order of single-digit pages.
        std::sort(pages.begin(), pages.end());
        EXPECT_EQ(pages, c.pages);
    }
}

TEST_F(CommandLine, CookieFileCookiesGoOnTheWire) {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tieba-cookies-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream file(path);
        file << "# Netscape HTTP Cookie File\n"
             << "127.0.0.1\tFALSE\t/\tFALSE\t0\tBAIDUID\tsecret-1\n"
             << "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tTIEBAUID\tsecret-2\n"
             << "other.example\tFALSE\t/\tFALSE\t0\tNOT\tmine\n";
    }
    ::chmod(path.c_str(), 0600);
    // With owner-only permissions the run prints nothing on stderr.
    const CommandRun quiet = run({"--cookie-file", path, "x"});
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const auto sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    const auto& lines = sent[0].headerLines;
    const auto cookies = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Cookie: ");
    });
    ASSERT_NE(cookies, lines.end());
    EXPECT_NE(cookies->find("BAIDUID=secret-1"), std::string::npos) << *cookies;
    EXPECT_NE(cookies->find("TIEBAUID=secret-2"), std::string::npos) << *cookies;
    EXPECT_EQ(cookies->find("NOT=mine"), std::string::npos) << *cookies;

    // Readable by others: one line of warning that names the file, never its contents.
    ::chmod(path.c_str(), 0644);
    // Made readable by others: the search still runs and ends with exit 0.
    const CommandRun warned = run({"--cookie-file", path, "x"});
    EXPECT_EQ(warned.exitStatus, 0);
    EXPECT_EQ(linesOf(warned.err).size(), 1u) << warned.err;
    EXPECT_NE(warned.err.find(path), std::string::npos);
    EXPECT_EQ(warned.err.find("secret"), std::string::npos);
    // Removed so the next run points at a file that is gone.
    std::remove(path.c_str());

    const CommandRun missing = run({"--cookie-file", path, "x"});
    EXPECT_EQ(missing.exitStatus, 2);
    // searches() counts across the fixture's runs: the two runs before made two requests, and the
    // missing file adds none.
    EXPECT_EQ(searches().size(), 2u); // no request for the missing file
}

// ---- What comes out ----

// Every field of every hit in every format, read back by Python's json and csv modules.
TEST_F(CommandLine, EveryFormatHoldsEveryFieldOfEveryHit) {
    // Built from the same shape the fixture's fake serves, page by page, so the expected fields
    // follow the fake.
    std::vector<nlohmann::ordered_json> expected;
    for (int page = 1; page <= kLastPage; ++page) {
        RichPageShape shape = richShape();
        shape.pageNumber = page;
        for (int i = 1; i <= kHitsPerPage; ++i) {
            const fakeforum::RichHit hit = fakeforum::richHit(shape, i);
            // Web hits carry no cid, so it is null in every row; tid and pid are null where the
            // hit has none.
            expected.push_back({{"title", hit.title},
                                {"address", hit.addressUnder(server_.baseAddress())},
                                {"bar", hit.bar},
                                {"author", hit.author},
                                {"time", hit.time},
                                {"snippet", hit.snippet},
                                {"tid", hit.tid ? nlohmann::ordered_json(*hit.tid) : nullptr},
                                {"pid", hit.pid ? nlohmann::ordered_json(*hit.pid) : nullptr},
                                {"cid", nullptr},
                                {"page", page}});
        }
    }
    // --all reads every page; an empty text means every format agreed with the expected rows.
    EXPECT_EQ(formatsDisagreeWith(expected, {"--all", "x"}), "");
}

// The pages that show what real pages do (tests/fixtures/forum): author links of every form,
// replies inside floors, pages declared UTF-8 or GB18030. Each served with its Content-Type, if it
// has one; every field in every format against the fields written out beside the page.
TEST_F(CommandLine, RealPageFactsInEveryFormat) {
    const std::filesystem::path folder = std::filesystem::path(TIEBA_FIXTURE_DIR) / "forum";
    for (const char* name : {"author_links", "reply_in_floor", "utf8_declared",
                             "utf8_header_over_meta", "gb18030_declared"}) {
        fakeforum::FixedPage page;
        std::ifstream html(folder / (std::string(name) + ".html"), std::ios::binary);
        std::ostringstream bytes;
        bytes << html.rdbuf();
        page.body = bytes.str();
        ASSERT_FALSE(page.body.empty()) << name;
        std::ifstream contentType(folder / (std::string(name) + ".content-type"));
        // No .content-type file, or an empty one, leaves the page served with no Content-Type
        // header at all.
        if (!std::getline(contentType, page.contentType)) {
            page.contentType.clear(); // no header at all
        }
        std::vector<nlohmann::ordered_json> expected;
        std::ifstream lines(folder / (std::string(name) + ".expected.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(line);
            nlohmann::ordered_json hit;
            for (const auto& [key, value] : fields.items()) {
                // The expected files hold a relative "link"; it becomes the address under the
                // fake's base, the field the output carries.
                if (key == "link") {
                    hit["address"] = server_.baseAddress() + value.get<std::string>();
                } else {
                    hit[key] = value;
                }
            }
            // Only this one page is served, so every hit is on page 1.
            hit["page"] = 1;
            expected.push_back(hit);
        }
        ASSERT_FALSE(expected.empty()) << name;
        // Replaces what server_ serves, before each page's run.
        server_.serveFixedPage(page);
        EXPECT_EQ(formatsDisagreeWith(expected, {"x"}), "") << name;
    }
}

// The verification page the forum has sent with 403 since 2025 (UTF-8, an empty body, the
// captcha's scripts): a verification on the web search, and with a bar auto turns to the client.
TEST_F(CommandLine, TheVerificationPageOf2025) {
    // The page comes with a 403 status and a UTF-8 Content-Type.
    server_.serveFixedPage(
        fakeforum::FixedPage{fakeforum::verificationPage2025(), "text/html; charset=utf-8", 403});
    // --source web has nowhere else to go: the verification ends it with exit 3.
    const CommandRun web = run({"--source", "web", "x"});
    EXPECT_EQ(web.exitStatus, 3) << web.err;
    EXPECT_NE(web.err.find("page 1: the forum asks for a security verification"), std::string::npos)
        << web.err;
    // Auto with a bar notes the web search's verification on stderr, then finds the posts through
    // another road, ending with exit 0.
    const CommandRun automatic = run({"-b", "吧", "-f", "jsonl", "x"});
    EXPECT_EQ(automatic.exitStatus, 0) << automatic.err;
    EXPECT_NE(automatic.err.find("the web search asks for a security verification"),
              std::string::npos)
        << automatic.err;
}

TEST_F(CommandLine, ACrLfPageListsItsHits) {
    RichPageShape shape = richShape();
    // Lines end in CR LF; one page only, so one request lists every hit.
    shape.crlfLines = true;
    shape.lastPage = 1;
    server_.serveRichPages(shape);
    const CommandRun result = run({"-f", "jsonl", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(linesOf(result.out).size(), static_cast<std::size_t>(kHitsPerPage));
}

// A title that carries terminal escapes: nothing of them reaches the output, in a table or in
// JSON, neither raw nor as the visible rest of a sequence ("[31m").
TEST_F(CommandLine, ForumTextNeverReachesATerminalRaw) {
    // The title holds an OSC sequence closed by BEL and colour codes, and the snippet a reset;
    // only the text 红色 may reach the output.
    server_.serveFixedPage(fakeforum::FixedPage{
        testing::gbk("<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" "
                     "href=\"/p/1?pid=2&amp;cid=0#2\">\x1b]0;owned\x07\x1b[31m红色\x1b[0m</a>"
                     "</span><div class=\"p_content\">text\x1b[0m</div></div>")});
    for (const char* format : {"table", "jsonl", "csv", "tsv"}) {
        const CommandRun result = run({"-f", format, "x"});
        EXPECT_EQ(result.exitStatus, 0) << format << ": " << result.err;
        EXPECT_NE(result.out.find("红色"), std::string::npos) << format << ": " << result.out;
        // Neither the escape bytes nor their printable remains, such as "[31m" or the OSC's
        // "owned", may appear in any format.
        for (const char* leftover : {"\x1b", "\x07", "[31m", "[0m", "owned"}) {
            EXPECT_EQ(result.out.find(leftover), std::string::npos)
                << format << " holds " << leftover << ": " << result.out;
        }
    }
}

// ---- How a search ends ----

TEST_F(CommandLine, AllStopsAtTheLastPage) {
    const CommandRun fromFirst = run({"--all", "-f", "jsonl", "x"});
    EXPECT_EQ(fromFirst.exitStatus, 0) << fromFirst.err;
    // --all from page 1 stops at the last page the pager names: kLastPage requests.
    EXPECT_EQ(searches().size(), static_cast<std::size_t>(kLastPage));
    EXPECT_EQ(linesOf(fromFirst.out).size(), static_cast<std::size_t>(kLastPage * kHitsPerPage));

    const CommandRun fromSecond = run({"--all", "-p", "2", "-f", "jsonl", "x"});
    EXPECT_EQ(fromSecond.exitStatus, 0);
    // searches() keeps counting from the first run, so this adds pages 2 to kLastPage, kLastPage −
    // 1 requests; the expected total of kLastPage + 2 matches a kLastPage of 3.
    EXPECT_EQ(searches().size(), static_cast<std::size_t>(kLastPage + 2));
}

// Asked for more pages than there are, the search ends at the last one the pager names.
TEST_F(CommandLine, MorePagesThanThereAreEndAtTheLast) {
    // -n 6 asks for more pages than the fake has; the run still ends with exit 0.
    const CommandRun result = run({"-n", "6", "-f", "jsonl", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(searches().size(), static_cast<std::size_t>(kLastPage));
    EXPECT_EQ(linesOf(result.out).size(), static_cast<std::size_t>(kLastPage * kHitsPerPage));
}

// variant, when given, replaces the rich pages' kind; misbehaviours are taken by the next answers
// in order; requests counts web search requests only.
struct EndCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<PageVariant> variant;
    std::vector<Misbehaviour> misbehaviours;
    int exitStatus;
    std::size_t requests;
    std::string message; // in the one line on stderr; empty: stderr stays empty
};

TEST_F(CommandLine, EachEndHasItsExitCode) {
    // Exit codes by case: 0 posts, 1 none, 2 a usage error before any request, 3 a refusal or
    // verification, 4 no answer after every try, 5 a page not understood. --retries 1 gives 2
    // tries; a 403 is answered once and never retried, even with the default retries.
    const EndCase cases[] = {
        {"posts", {"x"}, {}, {}, 0, 1, ""},
        {"no posts", {"-p", "9", "x"}, {}, {}, 1, 1, ""},
        {"usage", {"--format", "xml", "x"}, {}, {}, 2, 0, "--format"},
        {"verification",
         {"--source", "web", "x"},
         PageVariant::VerificationWith403,
         {},
         3,
         1,
         "page 1: the forum asks for a security verification"},
        {"captcha redirect",
         {"--source", "web", "x"},
         PageVariant::RedirectToCaptcha,
         {},
         3,
         1,
         "security verification"},
        {"403 is not retried",
         {"--source", "web", "x"},
         {},
         {Misbehaviour::Forbidden},
         3,
         1,
         "page 1: the forum refused the search (HTTP 403)"},
        // A server failure may pass: not a refusal, but no answer to be had (exit 4).
        {"500 after every retry",
         {"--retries", "1", "x"},
         {},
         {Misbehaviour::ServerError, Misbehaviour::ServerError},
         4,
         2,
         "page 1: the forum's server failed (HTTP 500) after 2 tries"},
        {"500 then the page", {"--retries", "1", "x"}, {}, {Misbehaviour::ServerError}, 0, 2, ""},
        {"time-out then the page",
         {"--retries", "1", "--timeout", "0.5", "x"},
         {},
         {Misbehaviour::Silence},
         0,
         2,
         ""},
        {"time-out after every retry",
         {"--retries", "0", "--timeout", "0.5", "x"},
         {},
         {Misbehaviour::Silence},
         4,
         1,
         "page 1: no answer after 1 try (timed out)"},
        {"a script-built page",
         {"x"},
         PageVariant::ScriptShell,
         {},
         5,
         1,
         "page 1: the answer is no result page this program knows"},
        {"failure after a written page",
         {"-n", "2", "-f", "jsonl", "x"},
         {},
         {Misbehaviour::Normal, Misbehaviour::Forbidden},
         3,
         2,
         "page 2: the forum refused"},
    };
    for (const EndCase& c : cases) {
        FakeForumServer fresh;
        fresh.serveRichPages(richShape());
        if (c.variant) {
            fresh.setVariant(*c.variant);
        }
        fresh.misbehaveNext(c.misbehaviours);
        const CommandRun result = testing::runAgainst(fresh, c.arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << ": " << result.err;
        std::size_t searched = 0;
        for (const auto& request : fresh.requests()) {
            // Only requests on the web search's path count, whatever else the run asks for.
            searched += request.target.rfind("/f/search/res", 0) == 0 ? 1u : 0u;
        }
        EXPECT_EQ(searched, c.requests) << c.name;
        if (c.message.empty()) {
            EXPECT_EQ(result.err, "") << c.name;
        } else {
            EXPECT_EQ(linesOf(result.err).size(), 1u) << c.name << ": " << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos)
                << c.name << ": " << result.err;
        }
    }
    // The page written before the failure stays written.
    FakeForumServer fresh;
    // The last case again, here to check stdout, which the loop does not look at.
    fresh.serveRichPages(richShape());
    fresh.misbehaveNext({Misbehaviour::Normal, Misbehaviour::Forbidden});
    const CommandRun partial = testing::runAgainst(fresh, {"-n", "2", "-f", "jsonl", "x"});
    EXPECT_EQ(partial.exitStatus, 3);
    // Page 1's hits stay on stdout although page 2 ended the run with exit 3.
    EXPECT_EQ(linesOf(partial.out).size(), static_cast<std::size_t>(kHitsPerPage));
}

TEST_F(CommandLine, MessagesFollowTheLocale) {
    // Every page fails with HTTP 500, and --retries 0 leaves one try.
    server_.setVariant(PageVariant::ServerError);
    const CommandRun chinese = run({"--retries", "0", "x"}, {"LANG=zh_CN.UTF-8", "LC_ALL="});
    EXPECT_EQ(chinese.exitStatus, 4);
    // The Chinese message uses full-width punctuation and names the single try.
    EXPECT_NE(chinese.err.find("第 1 页：论坛的服务器出错（HTTP 500），已尝试 1 次"),
              std::string::npos)
        << chinese.err;
}

// libcurl's English stood inside Chinese messages ("Could not resolve host", "Couldn't connect to
// server"), and "after 1 tries"; now the connection's failure is in the message language, with
// the host it concerns, and one colon style a language.
TEST_F(CommandLine, ConnectionFailuresInTheMessageLanguage) {
    // A fake is started and destroyed at once, so its port is one nothing listens on and the
    // connection is refused.
    int closedPort = 0;
    {
        FakeForumServer gone;
        closedPort = gone.port();
    }
    const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
    struct Case {
        std::string address;
        const char* locale;
        std::string message;
    };
    // The .invalid name never resolves, so the third case fails on the host name, not on the
    // connection.
    const Case cases[] = {
        {"http://" + closed, "zh_CN.UTF-8",
         "tieba-search-cli：第 1 页：尝试 1 次无回应：" + closed + " 拒绝了连接"},
        {"http://" + closed, "C.UTF-8",
         "tieba-search-cli: page 1: no answer after 1 try: " + closed + " refused the connection"},
        {"http://forum.invalid", "zh_CN.UTF-8",
         "tieba-search-cli：第 1 页：尝试 1 次无回应：找不到主机 forum.invalid（域名无法解析）"},
    };
    for (const Case& c : cases) {
        const CommandRun result =
            testing::runCommand({TIEBA_CLI_PROGRAM, "--base-address", c.address, "--source", "web",
                                 "--retries", "0", "x"},
                                {"LANG=" + std::string(c.locale), "LC_ALL="});
        EXPECT_EQ(result.exitStatus, 4) << result.err;
        // The whole of stderr must equal the one line: the program's name, one colon style per
        // language, "1 try" in the singular, and the host or address it concerns.
        EXPECT_EQ(result.err, c.message + "\n");
    }
}

} // namespace
} // namespace tieba
