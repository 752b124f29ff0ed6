/*
 * Tests parseCommandLine, which turns argument words into one of three results: the options to run
 * with, an ExitNow carrying text and an exit code for --help and --version, or a UsageError. Valid
 * lines are compared against a baseline from searchFor with each case's changes applied. Mistakes
 * are checked in English and in Chinese for a one-line message with a fixed prefix, the help
 * pointer at the end and no password text. The help text is also checked for each option's name
 * line followed by its English and Chinese lines, all within 80 terminal cells.
 */
#include "cli/command_line_options.h"
#include "cli/terminal_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace tieba::cli {
namespace {

// Defaults in the order base address, version, client address, mobile address and argument
// charset. The version reaches --version, and the three addresses reach the help text and the
// baseline options.
const CommandLineDefaults defaults{"http://forum.example", "1.2.3", "http://client.example",
                                   "https://forum.example", "UTF-8"};

// Uses English unless a case asks for Chinese; every call shares the same defaults.
ParsedCommandLine parse(const std::vector<std::string>& arguments,
                        MessageLanguage language = MessageLanguage::English) {
    return parseCommandLine(arguments, defaults, language);
}

// What a bare TARGET gives: the target and the three default addresses, with every other option at
// its default.
CommandLineOptions searchFor(const std::string& target) {
    CommandLineOptions options;
    options.target = target;
    options.baseAddress = defaults.baseAddress;
    options.clientAddress = defaults.clientAddress;
    options.mobileAddress = defaults.mobileAddress;
    return options;
}

TEST(CommandLineOptions, ValidCommandLinesGiveTheirOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<void(CommandLineOptions&)> expect; // changes from searchFor("t")
    };
    // An empty -b is the same as none, and a trailing slash, even a doubled one, is dropped from
    // addresses. Scheme and host are lowercased while the path keeps its case. After -- the next
    // word is the target even if it starts with -, and one word holding a space is one target.
    const Case cases[] = {
        {{"t"}, [](CommandLineOptions&) {}},
        {{"-b", "李毅", "t"}, [](CommandLineOptions& o) { o.bar = "李毅"; }},
        {{"-b", "", "t"}, [](CommandLineOptions&) {}},
        {{"t", "-p", "3", "-n", "5"},
         [](CommandLineOptions& o) {
             // -p and -n may come after TARGET.
             o.firstPage = 3;
             o.pageCount = 5;
         }},
        {{"--page=2", "--all", "t"},
         [](CommandLineOptions& o) {
             // --page=N works like --page N, and --all goes with --page but not with --pages.
             o.firstPage = 2;
             o.allPages = true;
         }},
        {{"--sort", "oldest", "t"},
         [](CommandLineOptions& o) { o.sort = forum::SortOrder::Oldest; }},
        {{"--sort", "relevance", "--threads-only", "t"},
         [](CommandLineOptions& o) {
             o.sort = forum::SortOrder::Relevance;
             o.threadsOnly = true;
         }},
        {{"-f", "csv", "t"}, [](CommandLineOptions& o) { o.format = OutputFormat::Csv; }},
        {{"-f", "table", "t"}, [](CommandLineOptions& o) { o.format = OutputFormat::Table; }},
        {{"--format", "json", "-f", "tsv", "t"},
         [](CommandLineOptions& o) { o.format = OutputFormat::Tsv; }}, // the last one counts
        {{"--timeout", "0.5", "--delay", "0", "--retries", "0", "t"},
         [](CommandLineOptions& o) {
             // The timeout takes fractions, and zero delay and zero retries are accepted.
             o.timeoutSeconds = 0.5;
             o.delaySeconds = 0;
             o.retries = 0;
         }},
        {{"--proxy", "127.0.0.1:3128", "t"},
         [](CommandLineOptions& o) { o.proxy = "127.0.0.1:3128"; }},
        {{"--proxy", "[::1]:8080", "t"}, [](CommandLineOptions& o) { o.proxy = "[::1]:8080"; }},
        {{"--proxy", "proxy.lan", "t"}, [](CommandLineOptions& o) { o.proxy = "proxy.lan"; }},
        {{"--cookie-file", "c.txt", "-q", "t"},
         [](CommandLineOptions& o) {
             // The cookie file path is kept as given, and -q sets quiet.
             o.cookieFile = "c.txt";
             o.quiet = true;
         }},
        {{"--base-address", "http://127.0.0.1:8080/", "t"},
         [](CommandLineOptions& o) { o.baseAddress = "http://127.0.0.1:8080"; }},
        // Scheme and host in any case: "HTTP://" used to pass this check and then fail.
        {{"--base-address", "HTTPS://Forum.EXAMPLE:8443/Mirror/", "t"},
         [](CommandLineOptions& o) { o.baseAddress = "https://forum.example:8443/Mirror"; }},
        // The proxy's own user name and password go to libcurl with it.
        {{"--proxy", "me:p%40ss@127.0.0.1:3128", "t"},
         [](CommandLineOptions& o) { o.proxy = "me:p%40ss@127.0.0.1:3128"; }},
        {{"--source", "client", "-b", "吧", "--client-address", "http://c.example//", "t"},
         [](CommandLineOptions& o) {
             // --source client needs a bar; here the client address also loses both trailing
             // slashes.
             o.source = SearchSource::Client;
             o.bar = "吧";
             o.clientAddress = "http://c.example";
         }},
        {{"--source", "web", "t"}, [](CommandLineOptions& o) { o.source = SearchSource::Web; }},
        {{"--source", "mobile", "--threads-only", "--sort", "oldest", "t"},
         [](CommandLineOptions& o) {
             // Mobile search across every bar needs --threads-only, and without a bar oldest is
             // accepted.
             o.source = SearchSource::Mobile;
             o.threadsOnly = true;
             o.sort = forum::SortOrder::Oldest;
         }},
        {{"--source", "mobile", "-b", "吧", "--mobile-address", "http://127.0.0.1:8080/", "t"},
         [](CommandLineOptions& o) {
             o.source = SearchSource::Mobile;
             o.bar = "吧";
             o.mobileAddress = "http://127.0.0.1:8080";
         }},
        {{"--mobile-address", "http://LOCALHOST", "t"},
         [](CommandLineOptions& o) { o.mobileAddress = "http://localhost"; }},
        // Oldest first stays allowed where the web search may serve it.
        {{"--sort", "oldest", "--source", "auto", "-b", "吧", "t"},
         [](CommandLineOptions& o) {
             // --source auto with oldest stays valid; the usage cases show that only client and
             // mobile with a bar reject it.
             o.sort = forum::SortOrder::Oldest;
             o.bar = "吧";
         }},
        {{"--sort", "relevance", "--source", "client", "-b", "吧", "t"},
         [](CommandLineOptions& o) {
             o.sort = forum::SortOrder::Relevance;
             o.source = SearchSource::Client;
             o.bar = "吧";
         }},
        {{"--", "-t"}, [](CommandLineOptions& o) { o.target = "-t"; }},
        {{"-p", "2147483646", "-n", "2", "t"},
         [](CommandLineOptions& o) {
             // Page 2147483646 plus 2 pages ends on page 2147483647, the largest int, so it is
             // accepted; 5 pages would go past it.
             o.firstPage = 2147483646;
             o.pageCount = 2;
         }},
        {{"-n", "1500", "--max-pages", "1500", "t"},
         [](CommandLineOptions& o) {
             // 1500 pages pass only because --max-pages is raised too; the default limit of 1000
             // rejects 1001.
             o.pageCount = 1500;
             o.maxPages = 1500;
         }},
        {{"two words"}, [](CommandLineOptions& o) { o.target = "two words"; }},
    };
    for (const Case& c : cases) {
        // Starts from the baseline and lets the case apply its own changes, so each case lists
        // only what differs.
        CommandLineOptions expected = searchFor("t");
        c.expect(expected);
        const ParsedCommandLine parsed = parse(c.arguments);
        // The ASSERT stops the loop at the first line that fails to parse and shows that line's
        // error; cases are named by their first argument only.
        ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed))
            << c.arguments.front() << ": " << std::get<UsageError>(parsed).message;
        // The whole struct is compared with ==, so any field a case does not change must keep its
        // default.
        EXPECT_TRUE(std::get<CommandLineOptions>(parsed) == expected) << c.arguments.front();
    }
}

// In a GBK locale TARGET and --bar come as GBK and leave as UTF-8.
TEST(CommandLineOptions, TextsComeInTheLocalesCharset) {
    // The same defaults, but with the argument charset set to GBK, so TARGET and --bar must be
    // converted to the UTF-8 texts the expectations hold.
    CommandLineDefaults gbk = defaults;
    gbk.argumentCharset = "GBK";
    const ParsedCommandLine parsed = parseCommandLine(
        {"-b", "\xB1\xE0\xB3\xCC", "\xC4\xDA\xB4\xE6"}, gbk, MessageLanguage::English);
    ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed));
    EXPECT_EQ(std::get<CommandLineOptions>(parsed).bar, "编程");
    EXPECT_EQ(std::get<CommandLineOptions>(parsed).target, "内存");
    // A byte pair the conversion rejects becomes a usage error naming the charset, rather than
    // passing through.
    const ParsedCommandLine bad = parseCommandLine({"\xC4\x7F"}, gbk, MessageLanguage::English);
    ASSERT_TRUE(std::holds_alternative<UsageError>(bad));
    EXPECT_NE(std::get<UsageError>(bad).message.find("not GBK text"), std::string::npos);
}

TEST(CommandLineOptions, HelpAndVersionExitAtOnceWithZero) {
    // Help wins even after an invalid -p 0, so a bad value earlier on the line does not block
    // asking for help.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"-p", "0", "--help"}, {"--version"}}) {
        const ParsedCommandLine parsed = parse(arguments);
        ASSERT_TRUE(std::holds_alternative<ExitNow>(parsed)) << arguments.front();
        EXPECT_EQ(std::get<ExitNow>(parsed).exitCode, 0);
    }
    // The version text is the program name and the defaults' version, ended by a newline.
    EXPECT_EQ(std::get<ExitNow>(parse({"--version"})).text, "tieba-search-cli 1.2.3\n");
}

TEST(CommandLineOptions, HelpDescribesEveryOptionInBothLanguages) {
    const std::string help = std::get<ExitNow>(parse({"--help"})).text;
    // The printed help is exactly helpText with the same defaults, so the checks below cover both.
    EXPECT_EQ(help, helpText(defaults));
    struct Entry {
        const char* names;
        const char* english;
        const char* chinese;
    };
    const Entry entries[] = {
        {"-b, --bar NAME", "bar to search in", "要搜索的贴吧"},
        {"-p, --page N", "first result page", "从第几页结果开始"},
        {"-n, --pages N", "how many pages", "共取几页"},
        {"--all", "to the last result page", "最后一页"},
        {"--sort newest|oldest|relevance", "default newest", "结果排序"},
        {"--threads-only", "thread starts only", "只搜主题帖"},
        {"-f, --format table|jsonl|json|csv|tsv|xlsx|atom", "table on a terminal", "输出格式"},
        {"-o, --output FILE", "replaced whole", "输出文件"},
        {"--author NAME", "only posts by this author", "作者"},
        {"--since DATE", "from this date", "起的帖子"},
        {"--until DATE", "the whole day", "为止的帖子"},
        {"--archive FILE", "SQLite archive", "存档"},
        {"--new-only", "did not hold yet", "还没有"},
        {"--timeout SECONDS", "each request", "每个请求"},
        {"--delay SECONDS", "between pages", "翻页之间"},
        {"--retries N", "failed connection", "重试"},
        {"--proxy [USER:PASSWORD@]HOST[:PORT]", "HTTP proxy", "HTTP 代理"},
        {"--max-pages N", "at most N pages in one run", "一次最多取几页"},
        {"--cookie-file FILE", "cookies.txt", "Cookie"},
        {"--base-address URL", "default http://forum.example", "贴吧的地址"},
        {"--source web|client|mobile|auto|archive", "where to search", "搜索途径"},
        {"--client-address URL", "default http://client.example", "客户端接口"},
        {"--mobile-address URL", "default https://forum.example", "移动版搜索"},
        {"-q, --quiet", "nothing on stderr but errors", "只输出错误"},
        {"-h, --help", "show this help", "帮助"},
        {"--version", "show the version", "版本"},
    };
    // The fields, cid after pid, and what each sort does on the client interface.
    EXPECT_NE(help.find("  title, address, bar, author, time, snippet, tid, pid, cid, page\n"),
              std::string::npos);
    EXPECT_NE(help.find("cid: the reply's number when the hit is a reply inside a floor"),
              std::string::npos);
    EXPECT_NE(help.find("--sort oldest with --source client is a usage error"), std::string::npos);
    // Every help line must fit in 80 terminal cells as cellWidth counts them, Chinese lines
    // included.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(cellWidth(line), 80) << line;
    }
    for (const Entry& entry : entries) {
        // The option's line, then its English line, then its Chinese line.
        const auto at = help.find(std::string(entry.names) + "\n");
        ASSERT_NE(at, std::string::npos) << entry.names;
        // Each find moves to the start of the next line: the first gives the English line and the
        // second gives the Chinese line.
        const auto english = help.find('\n', at) + 1;
        const auto chinese = help.find('\n', english) + 1;
        const std::string englishLine = help.substr(english, chinese - english);
        const std::string chineseLine = help.substr(chinese, help.find('\n', chinese) - chinese);
        EXPECT_NE(englishLine.find(entry.english), std::string::npos) << entry.names;
        EXPECT_NE(chineseLine.find(entry.chinese), std::string::npos) << entry.names;
    }
}

// One mistaken command line with a fragment each language's message must contain. Fragments are
// parts, so a case need not spell out the whole message.
struct UsageCase {
    std::vector<std::string> arguments;
    const char* english; // part of the English message
    const char* chinese; // part of the Chinese message
};

const UsageCase usageCases[] = {
    {{}, "TARGET, the text to search for, is missing", "缺少 TARGET"},
    {{"-b", "吧"}, "TARGET, the text to search for, is missing", "缺少 TARGET"},
    {{"-p", "0", "t"},
     "--page must be a whole number from 1 up, not \"0\"",
     "--page 须为不小于 1 的整数"},
    {{"-p", "-2", "t"}, "--page must be a whole number from 1 up", "而不是“-2”"},
    {{"-p", "1.5", "t"}, "--page must be a whole number", "--page 须为"},
    {{"-p", "99999999999", "t"}, "--page must be a whole number", "--page 须为"},
    {{"-n", "0", "t"}, "--pages must be a whole number from 1 up", "--pages 须为不小于 1 的整数"},
    {{"-n", "2", "--all", "t"}, "--all and --pages do not go together", "不能同时使用"},
    // The last page asked for went past the largest int and came out negative.
    {{"--page", "2147483646", "-n", "5", "t"},
     "--page 2147483646 with --pages 5 goes past page 2147483647",
     "超出了第 2147483647 页"},
    {{"--max-pages", "0", "t"}, "--max-pages must be a whole number from 1 up", "--max-pages 须为"},
    {{"-n", "1001", "t"}, "--pages 1001 is more than --max-pages 1000 allows", "调高 --max-pages"},
    // Bytes that are not UTF-8 in a UTF-8 locale: GBK typed on another terminal.
    {{"\xB1\xE0\xB3\xCC"}, "TARGET holds bytes that are not UTF-8 text", "TARGET 含有不属于 UTF-8"},
    {{"-b", "\xFF", "t"}, "--bar holds bytes that are not UTF-8 text", "--bar 含有不属于"},
    {{"-f", "xml", "t"},
     "--format must be one of table, jsonl, json, csv, tsv, xlsx, atom, not \"xml\"",
     "--format 只能是"},
    {{"--sort", "hot", "t"}, "--sort must be one of newest, oldest, relevance", "--sort 只能是"},
    {{"--source", "app", "t"},
     "--source must be one of web, client, mobile, auto",
     "--source 只能是"},
    {{"--timeout", "0", "t"}, "--timeout must be a number of seconds above 0", "--timeout 须为"},
    {{"--timeout", "-1", "t"}, "--timeout must be", "--timeout 须为"},
    {{"--timeout", "inf", "t"}, "--timeout must be", "--timeout 须为"},
    {{"--timeout", "1e9", "t"}, "--timeout must be", "--timeout 须为"},
    {{"--delay", "-0.5", "t"}, "--delay must be a number of seconds from 0", "--delay 须为"},
    {{"--delay", "1s", "t"}, "--delay must be", "--delay 须为"},
    {{"--retries", "-1", "t"}, "--retries must be a whole number from 0 up", "--retries 须为"},
    {{"--proxy", "http://p:80", "t"}, "--proxy must be HOST or HOST:PORT", "--proxy 须为"},
    {{"--proxy", "p:0", "t"}, "--proxy must be", "--proxy 须为"},
    {{"--proxy", "p:65536", "t"}, "--proxy must be", "--proxy 须为"},
    {{"--proxy", "p:80/x", "t"}, "--proxy must be", "--proxy 须为"},
    {{"--proxy", ":80", "t"}, "--proxy must be", "--proxy 须为"},
    {{"--base-address", "forum.example", "t"},
     "--base-address must be an http:// or https:// address with a host",
     "--base-address 须为"},
    {{"--base-address", "ftp://forum.example", "t"}, "--base-address must be", "须为"},
    {{"--base-address", "http://", "t"}, "--base-address must be", "须为"},
    {{"--base-address", "http://a b", "t"}, "--base-address must be", "须为"},
    {{"--base-address", "http://u@h", "t"}, "takes no user name", "不接受用户名"},
    {{"--base-address", "http://h?x=1", "t"}, "--base-address must be", "须为"},
    {{"--client-address", "tiebac.baidu.com", "t"}, "--client-address must be", "须为"},
    {{"--source", "client", "t"}, "--source client searches one bar", "--source client 只能"},
    {{"--source", "client", "-b", "", "t"}, "--source client searches one bar", "请用 --bar"},
    // The mobile road: where a login may go, and the searches it has.
    {{"--mobile-address", "tieba.baidu.com", "t"}, "--mobile-address must be an https://", "须为"},
    {{"--mobile-address", "http://tieba.baidu.com", "t"},
     "your login never travels unencrypted, not \"http://tieba.baidu.com\"",
     "登录 Cookie 不以明文发送"},
    {{"--mobile-address", "http://127.0.0.2:80", "t"}, "http:// only for 127.0.0.1", "只限"},
    {{"--mobile-address", "http://localhost.example", "t"}, "unencrypted", "明文"},
    {{"--source", "mobile", "-b", "吧", "--sort", "oldest", "t"},
     "--source mobile sorts a bar's posts by newest or relevance only",
     "只能按最新或相关度排序"},
    {{"--source", "mobile", "t"},
     "--source mobile searches every bar for thread starts only: add --threads-only",
     "只搜主题帖"},
    {{"--source", "client", "-b", "吧", "--sort", "oldest", "t"},
     "--sort oldest does not go with --source client: the client interface has no oldest-first "
     "order",
     "客户端接口没有从旧到新的排序"},
    {{"--frobnicate", "t"}, "unknown option \"--frobnicate\"", "未知选项“--frobnicate”"},
    {{"-x", "t"}, "unknown option \"-x\"", "未知选项"},
    {{"two", "words"}, "unexpected argument \"words\"", "多余的参数“words”"},
    {{"t", "-p"}, "\"--page\" needs a value", "“--page”缺少取值"},
    {{"-b"}, "\"--bar\" needs a value", "缺少取值"},
    {{"-p", "\x1b[31mx", "t"}, "not \"x\"", "而不是“x”"},
    // A password never reaches a message.
    {{"--proxy", "http://me:secret@p:80", "t"}, "not \"http://me:***@p:80\"", "me:***@p:80"},
    {{"--proxy", "me:secret@p:80/x", "t"}, "--proxy must be", "“me:***@p:80/x”"},
    {{"--base-address", "http://me:secret@h/", "t"},
     "--base-address takes no user name or password",
     "--base-address 不接受用户名或密码"},
    {{"--client-address", "HTTPS://me:se@cret@h", "t"},
     "\"HTTPS://me:***@h\"",
     "不接受用户名或密码"},
    {{"--base-address=http://me:secret@h", "--bogus", "t"}, "unknown option", "未知选项"},
};

// Runs each case in both languages. The result must exit with 2 and be one line with no escape
// byte. It must start with the program-name prefix and use only that language's colon, contain no
// password text and hold the case's fragment. It must end with the help pointer.
TEST(CommandLineOptions, EachMistakeIsOneLineWithAPointerToHelpInTheUsersLanguage) {
    for (const UsageCase& c : usageCases) {
        // A case is named by its first argument, or "(none)" when the line is empty.
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        for (const auto language : {MessageLanguage::English, MessageLanguage::Chinese}) {
            const ParsedCommandLine parsed = parse(c.arguments, language);
            ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << name;
            const UsageError& error = std::get<UsageError>(parsed);
            EXPECT_EQ(error.exitCode, 2) << name;
            EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
            EXPECT_EQ(error.message.find('\x1b'), std::string::npos) << error.message;
            const bool zh = language == MessageLanguage::Chinese;
            // One colon style a language: full-width in Chinese throughout.
            EXPECT_TRUE(error.message.starts_with(zh ? "tieba-search-cli：" : "tieba-search-cli: "))
                << error.message;
            // A half-width ": " in a Chinese message, or a full-width colon in an English one,
            // fails the case.
            EXPECT_EQ(error.message.find(zh ? ": " : "："), std::string::npos) << error.message;
            // Several cases carry a password; none may show it, even when the error concerns
            // another option.
            EXPECT_EQ(error.message.find("secret"), std::string::npos) << error.message;
            EXPECT_NE(error.message.find(zh ? c.chinese : c.english), std::string::npos)
                << error.message;
            EXPECT_TRUE(error.message.ends_with(zh ? "（参见 --help）" : " (see --help)"))
                << error.message;
        }
    }
}

} // namespace
} // namespace tieba::cli
