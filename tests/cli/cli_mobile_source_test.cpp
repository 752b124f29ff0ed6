// tieba-search-cli on the forum's mobile search with the user's login: chosen by hand, or reached
// by auto when the other roads give nothing; what it sends, what it writes and where the login
// never goes.
#include "tests/cli/command_line_fixture.h"
#include "tests/fake_forum/fake_mobile_search.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tieba {
namespace {

using fakeforum::FakeForumServer;
using fakeforum::FakeMobileSearchSettings;
using fakeforum::PageVariant;
using testing::CommandLine;
using testing::CommandRun;
using testing::linesOf;

// Pages the fake mobile search serves; expectedPosts walks pages 1 to kMobilePages, so an --all
// run should end with 3 × 30 = 90 posts.
constexpr int kMobilePages = 3;
// Also the count the request carries as rn=30, and the number of lines a one-page run must print,
// 30, or 60 for -n 2.
constexpr int kMobilePostsPerPage = 30; // the app asks for 30 a page

// A cookies.txt as a browser exports it: the login on .baidu.com, and cookies of other sites.
std::string cookiesTxt(const FakeMobileSearchSettings& fake) {
    return "# Netscape HTTP Cookie File\n"
           ".baidu.com\tTRUE\t/\tFALSE\t0\tBAIDUID\tdevice-77:FG=1\n"
           "#HttpOnly_.baidu.com\tTRUE\t/\tFALSE\t0\tBDUSS\t" +
           fake.bduss +
           "\n"
           ".tieba.baidu.com\tTRUE\t/\tTRUE\t0\tSTOKEN\t" +
           fake.stoken +
           "\n"
           "127.0.0.1\tFALSE\t/\tFALSE\t0\tTIEBA_SEEN\tyes\n"
           "mail.example\tFALSE\t/\tFALSE\t0\tSESSION\tnot-for-the-forum\n";
}

// On top of CommandLine, server_ also plays the mobile search with fake_'s settings, and two files
// hold one login: cookieFile_ in the browser's cookies.txt form, and localCookieFile_ as one line
// of name=value pairs, which runMobile passes.
class MobileSource : public CommandLine {
protected:
    void SetUp() override {
        CommandLine::SetUp();
        // The server takes the settings as they are now; a test that changes fake_ later must call
        // setMobileSearch again, as the format test does.
        server_.setMobileSearch(fake_);
        cookieFile_ = writeCookieFile("login", cookiesTxt(fake_));
        // The login is for 127.0.0.1 here as the browser's is for the forum's hosts.
        localCookieFile_ =
            writeCookieFile("local", "BAIDUID=device-77:FG=1; BDUSS=" + fake_.bduss +
                                         "; STOKEN=" + fake_.stoken + "; TIEBA_SEEN=yes\n");
    }

    void TearDown() override {
        // The files sit in the shared temporary folder, not in a per-test one, so they are removed
        // here one by one.
        std::remove(cookieFile_.c_str());
        std::remove(localCookieFile_.c_str());
    }

    static std::string writeCookieFile(const std::string& name, const std::string& text) {
        // One path per name and process: tests in one process overwrite the same file, and the pid
        // keeps parallel test processes apart.
        const std::string path =
            std::filesystem::temp_directory_path() /
            ("tieba-mobile-" + name + "-" + std::to_string(::getpid()) + ".txt");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // chmod below. Owner-only permissions matter: cli_program_test shows a cookie file
        // readable by others draws one line of warning, which would break the tests that expect an
        // empty stderr.
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0600);
        return path;
    }

    // The program with the fake as the mobile search too, and the one-line cookie file.
    CommandRun runMobile(std::vector<std::string> arguments, const FakeForumServer& server,
                         std::vector<std::string> environment = {"LANG=C.UTF-8"}) const {
        // The mobile road is pointed at the same fake the run targets, so its requests show in
        // that server's requests() beside the other roads'.
        std::vector<std::string> words{"--mobile-address", server.baseAddress(), "--cookie-file",
                                       localCookieFile_};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The default LANG=C.UTF-8 keeps the messages in English, which the tests match word for
        // word.
        return testing::runAgainst(server, words, std::move(environment));
    }

    std::vector<fakeforum::RecordedRequest> mobileSearches(const FakeForumServer& server) const {
        std::vector<fakeforum::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            // rfind with position 0 is a starts-with test: only requests on the mobile search's
            // path count, not the web or client requests the same fake records.
            if (request.target.rfind("/mo/q/search/thread?", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    // What the fake's posts read as, pages 1 to kMobilePages.
    std::vector<nlohmann::ordered_json> expectedPosts(const std::string& bar) const {
        std::vector<nlohmann::ordered_json> posts;
        for (int page = 1; page <= kMobilePages; ++page) {
            for (int i = 0; i < kMobilePostsPerPage; ++i) {
                // Each post is built by the fake from the same bar, query, page, index and
                // settings it serves with, so the expected fields follow any change to fake_, such
                // as numbersAsTexts.
                const auto post = fakeforum::fakeMobilePost(bar, "目标", page, i, fake_);
                const std::string pid = std::to_string(post.pid);
                // A post without a cid gets cid=0 and an anchor on its pid: tid 5 and pid 9 give
                // /p/5?pid=9&cid=0#9, while a cid of 12 gives /p/5?pid=9&cid=12#12. The cid field
                // itself is null, not 0, when there is none.
                const std::string cid = post.cid ? std::to_string(*post.cid) : "0";
                posts.push_back(
                    {{"title", post.title},
                     {"address", server_.baseAddress() + "/p/" + std::to_string(post.tid) +
                                     "?pid=" + pid + "&cid=" + cid + "#" + (post.cid ? cid : pid)},
                     {"bar", post.bar},
                     {"author", post.author},
                     {"time", post.time},
                     {"snippet", post.snippet},
                     {"tid", post.tid},
                     {"pid", post.pid},
                     {"cid", post.cid ? nlohmann::ordered_json(*post.cid) : nullptr},
                     {"page", page}});
            }
        }
        return posts;
    }

    // Built once per fixture; the format test changes numbersAsTexts on it and
    // EachEndHasItsExitCode copies it and overrides bduss.
    FakeMobileSearchSettings fake_ = [] {
        FakeMobileSearchSettings settings;
        settings.totalPages = kMobilePages;
        settings.deregisteredEvery = 7;
        settings.replyEvery = 4;
        return settings;
    }();
    std::string cookieFile_;
    std::string localCookieFile_;
};

// Every field in every format, numbers as JSON numbers and as texts, one bar and every bar;
// --all follows has_more to the last page.
TEST_F(MobileSource, EveryFormatHoldsEveryFieldOfEveryPost) {
    // The fake's answer with numbers as JSON numbers and as texts must give the same output; fake_
    // is changed and handed to the server again each time round.
    for (const bool numbersAsTexts : {false, true}) {
        fake_.numbersAsTexts = numbersAsTexts;
        server_.setMobileSearch(fake_);
        const std::vector<std::string> login{"--mobile-address",
                                             server_.baseAddress(),
                                             "--cookie-file",
                                             localCookieFile_,
                                             "--source",
                                             "mobile",
                                             "--all"};
        // Without a bar the mobile road refuses to run unless --threads-only is given (see
        // WithoutALoginNothingIsAsked); the expected posts for every bar are built with an empty
        // bar.
        std::vector<std::string> everyBar = login;
        everyBar.insert(everyBar.end(), {"--threads-only", "目标"});
        EXPECT_EQ(formatsDisagreeWith(expectedPosts(""), everyBar), "") << numbersAsTexts;
        std::vector<std::string> oneBar = login;
        oneBar.insert(oneBar.end(), {"-b", "吧", "目标"});
        EXPECT_EQ(formatsDisagreeWith(expectedPosts("吧"), oneBar), "") << numbersAsTexts;
    }
    // --source mobile never touches the web search, over all four runs.
    EXPECT_EQ(searches().size(), 0u);
}

// The request as the app's web view sends it, with the login from a browser's cookies.txt: only
// the cookies the mobile search needs.
TEST_F(MobileSource, TheAppsRequestWithTheLoginOnTheWire) {
    // The fake answers on 127.0.0.1: the file holds the login for it too. Of the cookies for that
    // host only those the mobile search needs are sent; the other domains' are not.
    std::ofstream(cookieFile_, std::ios::app)
        << "127.0.0.1\tFALSE\t/\tFALSE\t0\tBDUSS\t" << fake_.bduss << "\n"
        << "127.0.0.1\tFALSE\t/\tFALSE\t0\tSTOKEN\t" << fake_.stoken << "\n";
    // This run reads cookieFile_ in the browser's form, not the one-line file runMobile would
    // pass.
    const CommandRun result =
        testing::runAgainst(server_, {"--mobile-address", server_.baseAddress(), "--cookie-file",
                                      cookieFile_, "--source", "mobile", "-b", "吧", "-p", "2",
                                      "--sort", "relevance", "-f", "jsonl", "目标"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(linesOf(result.out).size(), static_cast<std::size_t>(kMobilePostsPerPage));
    const auto sent = mobileSearches(server_);
    // -p 2 without -n reads that one page only: one request with pn=2.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    // word and fname carry the query and the bar as UTF-8 bytes, percent-encoded; rn=30 is
    // kMobilePostsPerPage. The value of cv is read back from the request itself, so only its place
    // at the end is pinned, not its value.
    EXPECT_EQ(sent[0].target, "/mo/q/search/thread?word=%E7%9B%AE%E6%A0%87&pn=2&rn=30&fname=%E5%90"
                              "%A7&st=2&tt=2&ct=2&cv=" +
                                  *fakeforum::decodedQueryValue(sent[0].target, "cv"));
    const auto& lines = sent[0].headerLines;
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // libcurl's cookie engine reads the cookies.txt and orders the line its own way.
    EXPECT_TRUE(has("Cookie: BDUSS=" + fake_.bduss + "; STOKEN=" + fake_.stoken) ||
                has("Cookie: STOKEN=" + fake_.stoken + "; BDUSS=" + fake_.bduss));
    // The headers that make the request look like the app's web view, with the Referer on the same
    // base address.
    EXPECT_TRUE(has("X-Requested-With: com.baidu.tieba"));
    EXPECT_TRUE(has("Referer: " + server_.baseAddress() + "/mo/q/hybrid/search"));
}

// Auto: the web search refused, and the mobile search answers; one line says so, naming it.
// The login never reaches the other roads.
TEST_F(MobileSource, AutoFallsThroughToTheMobileSearch) {
    // clientAnswer is handed to serveFixedClientAnswer; note is the exact text after the program's
    // name on the one line of stderr.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> clientAnswer;
        std::string note;
    };
    // Without a bar the note names only the web search; only with a bar does the client interface
    // get a try, and its error 110001 is quoted. Without --threads-only, auto does not refuse as
    // --source mobile does, but adds that every bar lists thread starts only.
    const Case cases[] = {
        {{"--threads-only", "目标"},
         std::nullopt,
         "page 1: the web search asks for a security verification; searching through the mobile "
         "search instead"},
        {{"目标"},
         std::nullopt,
         "page 1: the web search asks for a security verification; searching through the mobile "
         "search instead; in every bar it lists thread starts only"},
        {{"-b", "吧", "目标"},
         R"({"error_code":"110001","error_msg":"未知错误"})",
         "page 1: the web search asks for a security verification, the client interface "
         "did not accept the request's signature (error 110001: 未知错误); searching through the "
         "mobile search instead"},
    };
    for (const Case& c : cases) {
        FakeForumServer fresh;
        // The web search refuses every page with a verification, so auto must fall through.
        fresh.setVariant(PageVariant::VerificationWith403);
        fresh.setMobileSearch(fake_);
        fresh.serveFixedClientAnswer(c.clientAnswer);
        // --retries 0 keeps each road to one try; -n 2 asks for two pages, so the second shows the
        // chosen road is kept.
        std::vector<std::string> words{"--retries", "0", "-f", "jsonl", "-n", "2"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const CommandRun noted = runMobile(words, fresh);
        EXPECT_EQ(noted.exitStatus, 0) << noted.err;
        // Two pages of the fake: 2 × 30 = 60 lines.
        EXPECT_EQ(linesOf(noted.out).size(), static_cast<std::size_t>(2 * kMobilePostsPerPage));
        // The whole of stderr is one line, so the fallback is noted once, not once a page.
        EXPECT_EQ(noted.err, "tieba-search-cli: " + c.note + "\n");
        // Page 2 went straight to the mobile search.
        EXPECT_EQ(mobileSearches(fresh).size(), 2u);
        // For every road: a Cookie header carries BDUSS and STOKEN exactly when its path starts
        // with /mo/q/, and never on a web or client request.
        for (const auto& request : fresh.requests()) {
            const bool mobile = request.target.rfind("/mo/q/", 0) == 0;
            for (const std::string& line : request.headerLines) {
                if (line.rfind("Cookie:", 0) == 0) {
                    EXPECT_EQ(line.find("BDUSS") != std::string::npos, mobile) << line;
                    EXPECT_EQ(line.find("STOKEN") != std::string::npos, mobile) << line;
                }
            }
        }
        // -q goes first and silences the note; a second fake is used so the quiet run starts with
        // no recorded requests.
        words.insert(words.begin(), "-q");
        FakeForumServer quietForum;
        quietForum.setVariant(PageVariant::VerificationWith403);
        quietForum.setMobileSearch(fake_);
        quietForum.serveFixedClientAnswer(c.clientAnswer);
        const CommandRun quiet = runMobile(words, quietForum);
        EXPECT_EQ(quiet.exitStatus, 0);
        EXPECT_EQ(quiet.err, "");
    }
}

// What a user sees when the login or its way is missing: exit 2 before any request, one line
// that says what is needed and where to read how. The cookie values never appear.
TEST_F(MobileSource, WithoutALoginNothingIsAsked) {
    // A cookie file with a device cookie and no BDUSS.
    const std::string noLogin = writeCookieFile("nologin", "BAIDUID=device-77:FG=1\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> messages;
    };
    const std::string local = server_.baseAddress();
    // Each case must stop as a usage error, exit 2. The fake's own address is plain http too and
    // is accepted in the other cases, so the refusal of the third turns on the host, as its name
    // says.
    const Case cases[] = {
        {"no cookie file",
         {"--mobile-address", local, "--source", "mobile", "-b", "吧", "x"},
         {"--source mobile searches as you: it needs the cookies BDUSS and STOKEN", "--cookie-file",
          "README's \"Roads and login\""}},
        {"no BDUSS in it",
         {"--mobile-address", local, "--cookie-file", noLogin, "--source", "mobile", "-b", "吧",
          "x"},
         {"BDUSS", "README"}},
        {"plain http to another host",
         {"--mobile-address", "http://tieba.baidu.com", "--cookie-file", localCookieFile_,
          "--source", "mobile", "-b", "吧", "x"},
         {"your login never travels unencrypted"}},
        {"every bar, every post",
         {"--mobile-address", local, "--cookie-file", localCookieFile_, "--source", "mobile", "x"},
         {"thread starts only: add --threads-only"}},
    };
    for (const Case& c : cases) {
        const CommandRun result = testing::runAgainst(server_, c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.name << ": " << result.err;
        // One line only, holding every expected part, e.g. the cookie names, the option and where
        // in the README to read how.
        EXPECT_EQ(linesOf(result.err).size(), 1u) << c.name << ": " << result.err;
        for (const std::string& message : c.messages) {
            EXPECT_NE(result.err.find(message), std::string::npos) << c.name << ": " << result.err;
        }
        // The login's value never shows in a message, whatever the case.
        EXPECT_EQ(result.err.find(fake_.bduss), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
    // Not one of the cases reached the fake: each was refused before any request.
    EXPECT_TRUE(server_.requests().empty());
    // The same missing-login case in Chinese; LC_ALL is emptied so LANG decides the language.
    const CommandRun chinese = testing::runAgainst(
        server_, {"--mobile-address", local, "--source", "mobile", "-b", "吧", "x"},
        {"LANG=zh_CN.UTF-8", "LC_ALL="});
    EXPECT_EQ(chinese.exitStatus, 2);
    EXPECT_NE(chinese.err.find("需要在已登录 tieba.baidu.com 的浏览器中取得 Cookie BDUSS"),
              std::string::npos)
        << chinese.err;
    // This file is not one of the fixture's two, so TearDown does not remove it.
    std::remove(noLogin.c_str());
}

// busy is how many answers the fake gives as busy, fixedAnswer a body served in place of the
// search's, requests the count of mobile searches expected, message a part of the one stderr line,
// or empty for an empty stderr.
struct MobileEndCase {
    const char* name;
    std::vector<std::string> arguments;
    int busy;
    std::optional<std::string> fixedAnswer;
    std::optional<std::string> bduss; // the fake's; nullopt: the file's
    int exitStatus;
    std::size_t requests;
    std::string message;
};

TEST_F(MobileSource, EachEndHasItsExitCode) {
    // --retries 1 allows 2 tries: one busy answer then the page ends well, five busy answers end
    // at exit 4 after 2 requests. An HTML login page instead of JSON and a login the fake no
    // longer knows both end at 5 with one request, not retried. -p 9 is past the fake's 3 pages:
    // exit 1, no message.
    const MobileEndCase cases[] = {
        {"busy, then the page", {"--retries", "1"}, 1, {}, {}, 0, 2, ""},
        {"busy after every retry",
         {"--retries", "1"},
         5,
         {},
         {},
         4,
         2,
         "page 1: the mobile search is busy (error 300003: 服务繁忙，请稍后再试) after 2 tries"},
        {"a login page",
         {},
         0,
         "<html><body>请先登录</body></html>",
         {},
         5,
         1,
         "page 1: the mobile search's answer is not the JSON this program knows; the login "
         "cookies may have expired"},
        {"an expired login", {}, 0, {}, "renewed", 5, 1, "log in again in the browser"},
        {"past the last page", {"-p", "9"}, 0, {}, {}, 1, 1, ""},
    };
    for (const MobileEndCase& c : cases) {
        FakeForumServer fresh;
        FakeMobileSearchSettings settings = fake_;
        // nullopt keeps the fake's BDUSS equal to the one in the cookie file; "renewed" makes the
        // file's login one the fake does not accept.
        settings.bduss = c.bduss.value_or(fake_.bduss);
        fresh.setMobileSearch(settings);
        fresh.answerMobileBusy(c.busy);
        fresh.serveFixedMobileAnswer(c.fixedAnswer);
        std::vector<std::string> words{"--source", "mobile", "-b", "吧", "-f", "jsonl"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        // The query goes last, after the case's own arguments.
        words.push_back("x");
        const CommandRun result = runMobile(words, fresh);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << ": " << result.err;
        EXPECT_EQ(mobileSearches(fresh).size(), c.requests) << c.name;
        if (c.message.empty()) {
            EXPECT_EQ(result.err, "") << c.name;
        } else {
            EXPECT_EQ(linesOf(result.err).size(), 1u) << c.name << ": " << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos)
                << c.name << ": " << result.err;
        }
    }
}

} // namespace
} // namespace tieba
