/*
 * Checks how cookiesOfText sorts cookie text into either a Netscape cookies.txt form or a one-line
 * Cookie header form, and refuses anything else. It also checks that readCookieFile reads a file
 * through that same parse. The on-disk tests share a fixture that makes a per-process folder under
 * the test temporary directory, writes each file with chosen permissions and deletes the folder
 * afterwards. readCookieFile returns a variant: either a CookieFile holding the parsed text and a
 * readableByOthers flag, or a UsageError whose one-line message names the path but never the
 * file's contents.
 */
#include "cli/cookie_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tieba::cli {
namespace {

// As browsers' export add-ons and curl write them.
const char* const netscapeFile = "# Netscape HTTP Cookie File\n"
                                 "# https://curl.se/docs/http-cookies.html\n"
                                 "\n"
                                 ".baidu.com\tTRUE\t/\tFALSE\t1999999999\tBAIDUID\tA1B2:FG=1\n"
                                 "#HttpOnly_.baidu.com\tTRUE\t/\tFALSE\t0\tBDUSS\tsecret-bduss\n"
                                 "tieba.baidu.com\tFALSE\t/\tFALSE\t0\tSTOKEN\ts1\r\n"
                                 "other.example\tTRUE\t/\tFALSE\t0\tELSEWHERE\tno\n"
                                 "baidu.com.evil\tTRUE\t/\tFALSE\t0\tEVIL\tno\n"
                                 "wenku.baidu.com\tFALSE\t/\tFALSE\t0\tWENKU\tno\n"
                                 "# .baidu.com\tTRUE\t/\tFALSE\t0\tCOMMENTED\tno\n";

// Which cookie goes to which host, path and scheme is libcurl's to decide (see the program's
// tests); the file's own reading only tells the forms apart and keeps what would break a header.
TEST(CookieFile, EachFormIsRecognised) {
    // Each case fills exactly one form: Netscape text leaves header empty, and one-line text
    // leaves netscape empty.
    struct Case {
        const char* name;
        const char* text;
        const char* header;
        const char* netscape;
    };
    // The first case shows the byte order mark, the CRLF endings and the blank line all gone from
    // the netscape output. The tidied case shows that spaces and empty ';;' pieces are dropped,
    // that only the first '=' splits name from value in c=3=4, and that the pieces are rejoined
    // with '; '.
    const Case cases[] = {
        {"netscape",
         "\xEF\xBB\xBF# Netscape HTTP Cookie File\r\n\r\nh\tFALSE\t/\tTRUE\t0\ta\t1\r\n", "",
         "# Netscape HTTP Cookie File\nh\tFALSE\t/\tTRUE\t0\ta\t1\n"},
        {"netscape, http-only and empty value", "#HttpOnly_h\tFALSE\t/\tFALSE\t0\ta\t\n", "",
         "#HttpOnly_h\tFALSE\t/\tFALSE\t0\ta\t\n"},
        {"netscape, comments only", "# Netscape HTTP Cookie File\n", "",
         "# Netscape HTTP Cookie File\n"},
        {"one line", "BAIDUID=a; BDUSS=b\n", "BAIDUID=a; BDUSS=b", ""},
        {"one line, tidied", "\xEF\xBB\xBF  a=1;b=2 ;; c=3=4 \r\n\n", "a=1; b=2; c=3=4", ""},
        {"one line, copied header", "Cookie: a=1; b=2", "a=1; b=2", ""},
    };
    for (const Case& c : cases) {
        const auto cookies = cookiesOfText(c.text);
        ASSERT_TRUE(cookies.has_value()) << c.name;
        EXPECT_EQ(cookies->header, c.header) << c.name;
        EXPECT_EQ(cookies->netscape, c.netscape) << c.name;
    }
    // The full sample parses, and its #HttpOnly_ line is kept as a cookie line instead of being
    // dropped with the comments.
    const auto file = cookiesOfText(netscapeFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->netscape.find("#HttpOnly_.baidu.com\tTRUE"), std::string::npos);
}

// Each text below is refused with an empty optional. Some are in neither form; the others are in
// one form but hold a character that could break a header.
TEST(CookieFile, TextInNeitherFormIsRefused) {
    const char* const texts[] = {
        "",
        "a=1\nb=2\n",                            // two lines, no tabs
        "just some words",                       // no name=value
        "=1; a=2",                               // no name
        "h\tFALSE\t/\tFALSE\t0\ta\n",            // six fields
        "h\tFALSE\t/\tFALSE\t0\ta;b\t1\n",       // ';' in a name
        "h\tFALSE\t/\tFALSE\t0\ta\t1; evil=1\n", // ';' in a value
        "h\tFALSE\t/\tFALSE\t0\ta\tx\x01y\n",    // a control character
        "a=1\x0b; b=2",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(cookiesOfText(text).has_value()) << text;
    }
}

class CookieFileOnDisk : public ::testing::Test {
protected:
    // Permissions are set after writing so the process umask does not decide them; the loop below
    // removes the file before it writes the same name again.
    std::string write(const std::string& name, const std::string& text,
                      std::filesystem::perms permissions) {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::permissions(path, permissions);
        return path.string();
    }

    void SetUp() override {
        directory_ = std::filesystem::path(::testing::TempDir()) /
                     ("cookie_file_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

using std::filesystem::perms;

// Only a read bit for group or others counts. The last case, with group write and others execute,
// is still reported as not readable by others.
TEST_F(CookieFileOnDisk, ReadsTheFileAndTellsWhetherOthersCanReadIt) {
    struct Case {
        perms permissions;
        bool readableByOthers;
    };
    const Case cases[] = {
        {perms::owner_read | perms::owner_write, false},
        {perms::owner_read, false},
        {perms::owner_read | perms::group_read, true},
        {perms::owner_read | perms::others_read, true},
        {perms::owner_read | perms::group_write | perms::others_exec, false},
    };
    for (const Case& c : cases) {
        const std::string path = write("cookies.txt", netscapeFile, c.permissions);
        const auto read = readCookieFile(path, MessageLanguage::English);
        ASSERT_TRUE(std::holds_alternative<CookieFile>(read));
        // The netscape text matches what cookiesOfText gives for the same text, so the file goes
        // through the same parse.
        EXPECT_EQ(std::get<CookieFile>(read).netscape, cookiesOfText(netscapeFile)->netscape);
        EXPECT_EQ(std::get<CookieFile>(read).readableByOthers, c.readableByOthers)
            << static_cast<int>(c.permissions);
        std::filesystem::remove(path);
    }
    // In either language the warning is a single line, and the English one quotes the path.
    const std::string warning =
        cookieFileReadableWarning("/home/u/c.txt", MessageLanguage::English);
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_NE(warning.find("\"/home/u/c.txt\""), std::string::npos) << warning;
    EXPECT_NE(cookieFileReadableWarning("c.txt", MessageLanguage::Chinese).find("其他用户"),
              std::string::npos);
}

// Nothing but a regular file of at most 1 MiB is read: /dev/zero grew without end, a 1 GB file
// was read whole and a FIFO waited for a writer for ever.
TEST_F(CookieFileOnDisk, WhatIsNoReadableCookieFileIsAUsageErrorThatKeepsTheSecrets) {
    // The '; x' in the value makes this file refused. SECRETNAME and secret-value are there so the
    // checks below can show that the error repeats neither.
    const std::string malformed =
        write("bad.txt", "h\tFALSE\t/\tFALSE\t0\tSECRETNAME\tsecret-value; x\n", perms::owner_read);
    const std::string fifo = (directory_ / "fifo").string();
    // A FIFO with no writer: the case below expects a refusal, not a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string comment = "# secret\n";
    std::string large;
    // Nine-byte comment lines are added until the text passes cookieFileMaxBytes, so large.txt is
    // over the limit.
    while (large.size() <= cookieFileMaxBytes) {
        large += comment;
    }
    const std::string tooLarge = write("large.txt", large, perms::owner_read);
    // Only as many whole lines as fit are kept. For example, a 1048576-byte limit gives 116508
    // lines, which is 1048572 bytes. As a comments-only Netscape file, it must read successfully.
    const std::string atTheLimit =
        write("limit.txt",
              large.substr(large.size() - cookieFileMaxBytes / comment.size() * comment.size()),
              perms::owner_read);
    EXPECT_TRUE(
        std::holds_alternative<CookieFile>(readCookieFile(atTheLimit, MessageLanguage::English)));
    struct Case {
        std::string path;
        const char* english;
        const char* chinese;
    };
    // Each case pairs a path with a fragment its message must hold in English and another in
    // Chinese.
    const Case cases[] = {
        {(directory_ / "missing.txt").string(), "cannot read the cookie file \"",
         "没有这个文件或目录"},
        {directory_.string(), "it is a directory", "这是一个目录"},
        {malformed, "is neither a Netscape cookies.txt nor one", "既不是 Netscape 格式"},
        {fifo, "is not a regular file", "不是普通文件"},
        {"/dev/zero", "is not a regular file", "不是普通文件"},
        {tooLarge, "is larger than 1 MiB", "超过 1 MiB"},
    };
    // For both languages the checks are: exit code 2, one line, the path named, the expected
    // fragment present, and neither 'secret' nor SECRETNAME anywhere. The file names hold neither
    // word, so a hit could only come from the contents.
    for (const Case& c : cases) {
        for (const auto language : {MessageLanguage::English, MessageLanguage::Chinese}) {
            const auto read = readCookieFile(c.path, language);
            ASSERT_TRUE(std::holds_alternative<UsageError>(read)) << c.path;
            const UsageError& error = std::get<UsageError>(read);
            EXPECT_EQ(error.exitCode, 2);
            EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
            EXPECT_NE(error.message.find(c.path), std::string::npos) << error.message;
            EXPECT_NE(
                error.message.find(language == MessageLanguage::Chinese ? c.chinese : c.english),
                std::string::npos)
                << error.message;
            EXPECT_EQ(error.message.find("secret"), std::string::npos) << error.message;
            EXPECT_EQ(error.message.find("SECRETNAME"), std::string::npos) << error.message;
        }
    }
}

} // namespace
} // namespace tieba::cli
