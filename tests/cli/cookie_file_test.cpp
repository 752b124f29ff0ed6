#include "cli/cookie_file.h"

#include <gtest/gtest.h>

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

TEST(CookieFile, EachFormGivesTheCookiesForTheHost) {
    struct Case {
        const char* name;
        const char* text;
        const char* host;
        const char* header;
    };
    const Case cases[] = {
        {"netscape, forum host", netscapeFile, "tieba.baidu.com",
         "BAIDUID=A1B2:FG=1; BDUSS=secret-bduss; STOKEN=s1"},
        {"netscape, parent domain", netscapeFile, "baidu.com",
         "BAIDUID=A1B2:FG=1; BDUSS=secret-bduss"},
        {"netscape, unrelated host", netscapeFile, "127.0.0.1", ""},
        {"netscape, subdomains flag", "example.org\tTRUE\t/\tFALSE\t0\ta\t1\n", "x.example.org",
         "a=1"},
        {"netscape, host only", "example.org\tFALSE\t/\tFALSE\t0\ta\t1\n", "x.example.org", ""},
        {"netscape, domain case", "Example.ORG\tFALSE\t/\tFALSE\t0\ta\t1\n", "example.org", "a=1"},
        {"netscape, empty value", "h\tFALSE\t/\tFALSE\t0\ta\t\n", "h", "a="},
        {"netscape, every host", netscapeFile, "",
         "BAIDUID=A1B2:FG=1; BDUSS=secret-bduss; STOKEN=s1; ELSEWHERE=no; EVIL=no; WENKU=no"},
        {"netscape, comments only", "# Netscape HTTP Cookie File\n", "h", ""},
        {"one line", "BAIDUID=a; BDUSS=b\n", "h", "BAIDUID=a; BDUSS=b"},
        {"one line, tidied", "\xEF\xBB\xBF  a=1;b=2 ;; c=3=4 \r\n\n", "h", "a=1; b=2; c=3=4"},
        {"one line, copied header", "Cookie: a=1; b=2", "h", "a=1; b=2"},
    };
    for (const Case& c : cases) {
        const auto header = cookieHeaderFromText(c.text, c.host);
        ASSERT_TRUE(header.has_value()) << c.name;
        EXPECT_EQ(*header, c.header) << c.name;
    }
}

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
        EXPECT_FALSE(cookieHeaderFromText(text, "h").has_value()) << text;
    }
}

class CookieFileOnDisk : public ::testing::Test {
protected:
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
        const auto read = readCookieFile(path, "tieba.baidu.com", MessageLanguage::English);
        ASSERT_TRUE(std::holds_alternative<CookieFile>(read));
        EXPECT_EQ(std::get<CookieFile>(read).header,
                  "BAIDUID=A1B2:FG=1; BDUSS=secret-bduss; STOKEN=s1");
        EXPECT_EQ(std::get<CookieFile>(read).readableByOthers, c.readableByOthers)
            << static_cast<int>(c.permissions);
        std::filesystem::remove(path);
    }
    const std::string warning =
        cookieFileReadableWarning("/home/u/c.txt", MessageLanguage::English);
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_NE(warning.find("\"/home/u/c.txt\""), std::string::npos) << warning;
    EXPECT_NE(cookieFileReadableWarning("c.txt", MessageLanguage::Chinese).find("其他用户"),
              std::string::npos);
}

TEST_F(CookieFileOnDisk, MissingUnreadableOrMalformedFilesAreUsageErrorsThatKeepTheSecrets) {
    const std::string malformed =
        write("bad.txt", "h\tFALSE\t/\tFALSE\t0\tSECRETNAME\tsecret-value; x\n", perms::owner_read);
    const std::string directory = directory_.string();
    struct Case {
        std::string path;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {(directory_ / "missing.txt").string(), "cannot read the cookie file",
         "无法读取 Cookie 文件"},
        {directory, "cannot read the cookie file", "无法读取 Cookie 文件"},
        {malformed, "is neither a Netscape cookies.txt nor one", "既不是 Netscape 格式"},
    };
    for (const Case& c : cases) {
        for (const auto language : {MessageLanguage::English, MessageLanguage::Chinese}) {
            const auto read = readCookieFile(c.path, "h", language);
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
