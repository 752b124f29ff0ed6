// Collecting with tieba-search-cli against the fake forum: the author and date filters on the
// wire and in the output, the output file replaced whole, xlsx and Atom read back by Python, the
// archive over two runs and searched offline, and an archive another process holds.
#include "tests/cli/command_line_fixture.h"
#include "tests/fake_forum/fake_client_search.h"
#include "tests/fake_forum/fake_forum_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tieba {
namespace {

using fakeforum::FakeClientSearchSettings;
using fakeforum::FakeForumServer;
using fakeforum::PageVariant;
using testing::CommandRun;
using testing::linesOf;

constexpr int kClientPosts = 20;

// A folder of its own for each test, removed after it.
class Collecting : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tieba-collect-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        client_.setClientSearch(FakeClientSearchSettings{kClientPosts, 3, false, false});
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    CommandRun python(const std::string& script) {
        return testing::runCommand({TIEBA_REFERENCE_PYTHON, "-c", script}, {"LANG=C.UTF-8"});
    }

    std::filesystem::path folder_;
    FakeForumServer client_; // its web search refuses nothing; tests pick the road
};

TEST_F(Collecting, AuthorGoesOnTheWebRequestAndFiltersEveryRoad) {
    FakeForumServer web;
    web.serveRichPages(testing::richShape());
    const CommandRun plain = testing::runAgainst(web, {"-f", "jsonl", "-b", "吧", "x"});
    const CommandRun byAuthor =
        testing::runAgainst(web, {"-f", "jsonl", "-b", "吧", "--author", "中", "x"});
    const auto requests = web.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The web road asks for the author as "un", GBK percent-encoded; nothing else changes.
    std::string expected = requests[0].target;
    expected.replace(expected.find("&un=&"), 5, "&un=%D6%D0&");
    EXPECT_EQ(requests[1].target, expected);
    EXPECT_EQ(requests[1].body, requests[0].body);
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;

    // The client road has no such key: the posts are filtered here.
    const std::string author = fakeforum::fakeClientPost("吧", "x", 1, 3).author;
    const CommandRun client = testing::runAgainst(
        client_, {"--source", "client", "-f", "jsonl", "-b", "吧", "--author", author, "x"});
    ASSERT_EQ(client.exitStatus, 0) << client.err;
    const auto lines = linesOf(client.out);
    ASSERT_EQ(lines.size(), 1u) << client.out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["author"], author);
}

TEST_F(Collecting, SinceEndsANewestFirstRunAtTheFirstOlderPage) {
    // Page 1's posts are all at or after the last of them; page 2's all before it.
    const std::string since = fakeforum::fakeClientPost("吧", "x", 1, kClientPosts - 1).time;
    const CommandRun run = testing::runAgainst(
        client_, {"--source", "client", "-f", "jsonl", "-b", "吧", "--all", "--since", since, "x"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(linesOf(run.out).size(), static_cast<std::size_t>(kClientPosts));
    EXPECT_EQ(client_.requests().size(), 2u); // page 3 was never asked for

    const CommandRun until = testing::runAgainst(
        client_, {"--source", "client", "-f", "jsonl", "-b", "吧", "--until", "2000-01-01", "x"});
    EXPECT_EQ(until.exitStatus, 1) << until.err;
    const CommandRun bad = testing::runAgainst(
        client_, {"--source", "client", "-b", "吧", "--since", "2024-13-01", "x"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("--since must be a date"), std::string::npos) << bad.err;
}

TEST_F(Collecting, TheOutputFileIsReplacedWholeOrLeftAsItWas) {
    const std::string out = path("hits.jsonl");
    { std::ofstream(out) << "old\n"; }
    // Interrupted while it waits on the forum: the old file stays, no temporary file is left.
    client_.holdNextAnswers(1);
    const CommandRun interrupted = testing::runCommand(
        {"/usr/bin/timeout", "-s", "TERM", "1", TIEBA_CLI_PROGRAM, "--client-address",
         client_.baseAddress(), "--source", "client", "-b", "吧", "-o", out, "x"},
        {"LANG=C.UTF-8"});
    client_.releaseHeldAnswers();
    EXPECT_EQ(interrupted.exitStatus, 124) << interrupted.err; // ended by the signal
    EXPECT_EQ(contentOf(out), "old\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);

    // A run that ends well replaces it whole; pages before a failure of the forum are kept.
    const CommandRun done = testing::runAgainst(
        client_, {"--source", "client", "-b", "吧", "-f", "jsonl", "-o", out, "x"});
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    EXPECT_EQ(done.out, "");
    EXPECT_EQ(linesOf(contentOf(out)).size(), static_cast<std::size_t>(kClientPosts));

    // Nowhere to write: refused before any request, with the old file whole.
    const CommandRun nowhere = testing::runAgainst(
        client_, {"--source", "client", "-b", "吧", "-o", path("no/such/folder/x.csv"), "x"});
    EXPECT_EQ(nowhere.exitStatus, 6);
    EXPECT_NE(nowhere.err.find("could not write the output file"), std::string::npos)
        << nowhere.err;
}

TEST_F(Collecting, XlsxAndAtomAreReadBackByIndependentReaders) {
    const std::string book = path("hits.xlsx");
    const CommandRun xlsx = testing::runAgainst(
        client_, {"--source", "client", "-b", "吧", "-f", "xlsx", "-o", book, "=1+1"});
    ASSERT_EQ(xlsx.exitStatus, 0) << xlsx.err;
    const CommandRun readBook =
        python("import openpyxl, sys\n"
               "sheet = openpyxl.load_workbook('" +
               book +
               "').active\n"
               "rows = list(sheet.iter_rows(values_only=True))\n"
               "assert rows[0][:3] == ('title', 'address', 'bar'), rows[0]\n"
               "assert len(rows) == 21, len(rows)\n"
               "assert rows[1][0].startswith('=1+1'), rows[1][0]\n" // a text, never a formula
               "assert sheet.cell(2, 1).data_type == 's'\n"
               "assert sheet.cell(2, 2).hyperlink is not None\n"
               "print('ok')\n");
    EXPECT_EQ(readBook.out, "ok\n") << readBook.err;

    const std::string feed = path("hits.atom");
    const CommandRun atom = testing::runAgainst(
        client_, {"--source", "client", "-b", "吧", "-f", "atom", "-o", feed, "目标"});
    ASSERT_EQ(atom.exitStatus, 0) << atom.err;
    const CommandRun readFeed =
        python("import xml.etree.ElementTree as ET\n"
               "ns = {'a': 'http://www.w3.org/2005/Atom'}\n"
               "root = ET.parse('" +
               feed +
               "').getroot()\n"
               "assert '目标' in root.find('a:title', ns).text\n"
               "entries = root.findall('a:entry', ns)\n"
               "assert len(entries) == 20, len(entries)\n"
               "assert entries[0].find('a:link', ns).get('href').startswith('http')\n"
               "assert entries[0].find('a:author/a:name', ns).text\n"
               "print('ok')\n");
    EXPECT_EQ(readFeed.out, "ok\n") << readFeed.err;
}

TEST_F(Collecting, TheArchiveKeepsWhatIsNewAndIsSearchedOffline) {
    const std::string db = path("posts.db");
    const std::vector<std::string> collect{"--source",   "client", "-b",        "吧",
                                           "-f",         "jsonl",  "--archive", db,
                                           "--new-only", "-n",     "2",         "内存泄漏"};
    const CommandRun first = testing::runAgainst(client_, collect);
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(linesOf(first.out).size(), static_cast<std::size_t>(2 * kClientPosts));
    const CommandRun second = testing::runAgainst(client_, collect);
    EXPECT_EQ(second.exitStatus, 1) << second.err; // nothing new
    EXPECT_EQ(second.out, "");

    // Offline: any substring of a title, one, two or three characters; no request made.
    const std::size_t asked = client_.requests().size();
    for (const char* target : {"内", "内存", "内存泄", "内存泄漏"}) {
        const CommandRun found = testing::runCommand(
            {TIEBA_CLI_PROGRAM, "--source", "archive", "--archive", db, "-f", "jsonl", target},
            {"LANG=C.UTF-8"});
        EXPECT_EQ(found.exitStatus, 0) << target << ": " << found.err;
        EXPECT_EQ(linesOf(found.out).size(), static_cast<std::size_t>(2 * kClientPosts)) << target;
    }
    const CommandRun none = testing::runCommand(
        {TIEBA_CLI_PROGRAM, "--source", "archive", "--archive", db, "-f", "jsonl", "泄内"},
        {"LANG=C.UTF-8"});
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_EQ(client_.requests().size(), asked);
}

TEST_F(Collecting, AnArchiveAnotherRunHoldsIsRefusedBeforeAnyRequest) {
    const std::string db = path("held.db");
    ASSERT_EQ(testing::runAgainst(
                  client_, {"--source", "client", "-b", "吧", "-f", "jsonl", "--archive", db, "x"})
                  .exitStatus,
              0);
    const std::size_t asked = client_.requests().size();
    const std::string hold = std::string(TIEBA_REFERENCE_PYTHON) +
                             " -c \"import sqlite3, time; c = sqlite3.connect('" + db +
                             "', isolation_level=None); c.execute('BEGIN IMMEDIATE'); "
                             "print('held', flush=True); time.sleep(4)\"";
    FILE* holder = ::popen(hold.c_str(), "r");
    ASSERT_NE(holder, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
    const CommandRun refused =
        testing::runAgainst(client_, {"--source", "client", "-b", "吧", "--archive", db, "x"});
    ::pclose(holder);
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.err.find("is in use by another run"), std::string::npos) << refused.err;
    EXPECT_EQ(client_.requests().size(), asked);
}

} // namespace
} // namespace tieba
