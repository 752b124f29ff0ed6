/*
 * Registers the command line's options with CLI11, binding each to a string or bool field of
 * RawOptions so that CLI11 only splits the command line and stores text, while conversion and
 * checking happen later. Each description has two lines, English and then Chinese. Defaults that
 * come from the build, such as the forum addresses, arrive in CommandLineDefaults and are written
 * into the descriptions. The Option pointers of --pages, --format and --author are stored in
 * RawOptions for later use.
 */
#include "cli/option_table.h"

namespace tieba::cli {
namespace {

// For example described("a", "b") gives "a\nb", the English line first.
std::string described(std::string_view english, std::string_view chinese) {
    return std::string(english).append("\n").append(chinese);
}

} // namespace

void addOptions(CLI::App& app, RawOptions& raw, const CommandLineDefaults& defaults) {
    // Called with no arguments, set_help_flag removes CLI11's own help flag, so -h,--help can be
    // added below as a plain flag that only sets raw.help.
    app.set_help_flag(); // --help is ours, to describe every option in both languages
    // Unknown options and surplus arguments no longer make CLI11 fail; they are left over for the
    // caller to report.
    app.allow_extras();  // unknown options and extra arguments are reported in our words
    // A repeated option keeps its last value: --page 2 --page 5 leaves "5". option_defaults only
    // affects options added after it, so it has to come before every add_option.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Positional: no dash, the first bare argument lands in raw.target.
    app.add_option("TARGET", raw.target, described("the text to search for", "要搜索的内容"));
    app.add_option("-b,--bar", raw.bar,
                   described("bar to search in; omitted or empty: every bar",
                             "要搜索的贴吧；省略或留空：所有贴吧"))
        ->type_name("NAME");
    app.add_option("-p,--page", raw.page,
                   described("first result page (default 1)", "从第几页结果开始（默认 1）"))
        ->type_name("N");
    // The returned Option is kept so that whether --pages was given can be asked later, apart from
    // its default text "1".
    raw.pagesOption = app.add_option("-n,--pages", raw.pages,
                                     described("how many pages (default 1)", "共取几页（默认 1）"))
                          ->type_name("N");
    app.add_flag("--all", raw.all,
                 described("from --page to the last result page", "从 --page 一直取到最后一页"));
    // Made once from defaultMaxPages, the same number RawOptions starts maxPages with, and used in
    // both wordings.
    const std::string maxPages = std::to_string(defaultMaxPages);
    app.add_option("--max-pages", raw.maxPages,
                   described("at most N pages in one run, whatever --pages or --all say "
                             "(default " +
                                 maxPages + ")",
                             "一次最多取几页，不论 --pages 或 --all（默认 " + maxPages + "）"))
        ->type_name("N");
    // The accepted names appear only in the type name; the text stays as typed until it is
    // converted.
    app.add_option("--sort", raw.sort,
                   described("order of the results (default newest); client interface: no oldest",
                             "结果排序：最新、最早或相关度（默认 newest）；客户端接口无 oldest"))
        ->type_name("newest|oldest|relevance");
    app.add_flag("--threads-only", raw.threadsOnly, described("thread starts only", "只搜主题帖"));
    // raw.format has no default text, since the default format depends on whether stdout is a
    // terminal.
    raw.formatOption = app.add_option("-f,--format", raw.format,
                                      described("output format (default: table on a terminal, "
                                                "else jsonl)",
                                                "输出格式（默认：终端上为 table，否则为 jsonl）"))
                           ->type_name("table|jsonl|json|csv|tsv|xlsx|atom");
    app.add_option("-o,--output", raw.outputPath,
                   described("write to FILE, replaced whole when the run ends",
                             "写入输出文件 FILE（运行结束时整体替换）"))
        ->type_name("FILE");
    // Kept like --pages, so that a given --author can be told apart from none.
    raw.authorOption = app.add_option("--author", raw.author,
                                      described("only posts by this author", "只要该作者的帖子"))
                           ->type_name("NAME");
    app.add_option("--since", raw.since,
                   described("only posts from this date or time on (YYYY-MM-DD or ISO 8601)",
                             "只要此日期或时间起的帖子（YYYY-MM-DD 或 ISO 8601；默认 +08:00）"))
        ->type_name("DATE");
    app.add_option("--until", raw.until,
                   described("only posts up to this date (the whole day) or time",
                             "只要此日期（含当天）或时间为止的帖子"))
        ->type_name("DATE");
    app.add_option("--archive", raw.archivePath,
                   described("keep every post written in this SQLite archive",
                             "把写出的帖子存入此 SQLite 存档"))
        ->type_name("FILE");
    app.add_flag("--new-only", raw.newOnly,
                 described("only posts the archive did not hold yet", "只输出存档中还没有的帖子"));
    app.add_option("--timeout", raw.timeout,
                   described("seconds to wait for each request (default 60)",
                             "每个请求最多等待的秒数（默认 60）"))
        ->type_name("SECONDS");
    app.add_option("--delay", raw.delay,
                   described("seconds to pause between pages (default 1; 0 allowed)",
                             "翻页之间暂停的秒数（默认 1；可为 0）"))
        ->type_name("SECONDS");
    app.add_option("--retries", raw.retries,
                   described("extra tries after a time-out, failed connection or HTTP 5xx "
                             "(default 2)",
                             "超时、连接失败或 HTTP 5xx 之后重试的次数（默认 2）"))
        ->type_name("N");
    app.add_option("--proxy", raw.proxy,
                   described("HTTP proxy, with its own user and password if it asks for them",
                             "HTTP 代理，需要时可带它的用户名和密码"))
        ->type_name("[USER:PASSWORD@]HOST[:PORT]");
    app.add_option(
           "--cookie-file", raw.cookieFile,
           described("cookies.txt (Netscape) or one \"name=value; ...\" line to send, <= 1 MiB",
                     "要发送的 Cookie：cookies.txt 或一行“a=1; b=2”，不超过 1 MiB"))
        ->type_name("FILE");
    app.add_option("--base-address", raw.baseAddress,
                   described("the forum's address (default " + defaults.baseAddress + ")",
                             "贴吧的地址（默认 " + defaults.baseAddress + "）"))
        ->type_name("URL");
    // raw.source starts as "auto", matching the default named in the description.
    app.add_option("--source", raw.source,
                   described("where to search: web, client, mobile, auto (default), archive",
                             "搜索途径：网页、客户端接口、移动版、自动（默认）或离线存档"))
        ->type_name("web|client|mobile|auto|archive");
    app.add_option("--client-address", raw.clientAddress,
                   described(std::string("the client interface's address (default ") +
                                 defaults.clientAddress + ")",
                             "客户端接口的地址（默认 " + defaults.clientAddress + "）"))
        ->type_name("URL");
    app.add_option("--mobile-address", raw.mobileAddress,
                   described("the mobile search's address (default " + defaults.mobileAddress + ")",
                             "移动版搜索的地址（默认 " + defaults.mobileAddress + "）"))
        ->type_name("URL");
    // Flags are bound to bools that stay false unless the flag appears.
    app.add_flag("-q,--quiet", raw.quiet,
                 described("nothing on stderr but errors", "stderr 上只输出错误"));
    // Added here because the built-in help flag was removed above.
    app.add_flag("-h,--help", raw.help, described("show this help and exit", "显示本帮助并退出"));
    app.add_flag("--version", raw.version,
                 described("show the version and exit", "显示版本并退出"));
}

} // namespace tieba::cli
