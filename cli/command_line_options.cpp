#include "cli/command_line_options.h"

#include "cli/address_checks.h"
#include "cli/option_values.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace tieba::cli {
namespace {

// A day: anything longer is a slip of the keyboard, and stays safe to turn into milliseconds.
constexpr double longestWaitSeconds = 86400;

// Values as typed; each is converted and checked after CLI11 has split the command line, so
// that every message is ours and in the user's language.
struct RawOptions {
    std::string target;
    std::string bar;
    std::string page = "1";
    std::string pages = "1";
    std::string sort = "newest";
    std::string format;
    std::string timeout = "60";
    std::string delay = "1";
    std::string retries = "2";
    std::string proxy;
    std::string cookieFile;
    std::string baseAddress;
    std::string source = "auto";
    std::string clientAddress = defaultClientAddress;
    bool all = false;
    bool threadsOnly = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    const CLI::Option* pagesOption = nullptr;
    const CLI::Option* formatOption = nullptr;
};

std::string described(std::string_view english, std::string_view chinese) {
    return std::string(english).append("\n").append(chinese);
}

void addOptions(CLI::App& app, RawOptions& raw, const CommandLineDefaults& defaults) {
    app.set_help_flag(); // --help is ours, to describe every option in both languages
    app.allow_extras();  // unknown options and extra arguments are reported in our words
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("TARGET", raw.target, described("the text to search for", "要搜索的内容"));
    app.add_option("-b,--bar", raw.bar,
                   described("bar to search in; omitted or empty: every bar",
                             "要搜索的贴吧；省略或留空：所有贴吧"))
        ->type_name("NAME");
    app.add_option("-p,--page", raw.page,
                   described("first result page (default 1)", "从第几页结果开始（默认 1）"))
        ->type_name("N");
    raw.pagesOption = app.add_option("-n,--pages", raw.pages,
                                     described("how many pages (default 1)", "共取几页（默认 1）"))
                          ->type_name("N");
    app.add_flag("--all", raw.all,
                 described("from --page to the last result page", "从 --page 一直取到最后一页"));
    app.add_option("--sort", raw.sort,
                   described("order of the results (default newest)",
                             "结果排序：最新、最早或相关度（默认 newest）"))
        ->type_name("newest|oldest|relevance");
    app.add_flag("--threads-only", raw.threadsOnly, described("thread starts only", "只搜主题帖"));
    raw.formatOption = app.add_option("-f,--format", raw.format,
                                      described("output format (default: table on a terminal, "
                                                "else jsonl)",
                                                "输出格式（默认：终端上为 table，否则为 jsonl）"))
                           ->type_name("table|jsonl|json|csv|tsv");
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
    app.add_option("--proxy", raw.proxy, described("HTTP proxy", "HTTP 代理"))
        ->type_name("HOST[:PORT]");
    app.add_option(
           "--cookie-file", raw.cookieFile,
           described("cookies.txt (Netscape) or one \"name=value; name=value\" line to send",
                     "要发送的 Cookie：Netscape 格式的 cookies.txt，或一行“a=1; b=2”"))
        ->type_name("FILE");
    app.add_option("--base-address", raw.baseAddress,
                   described("the forum's address (default " + defaults.baseAddress + ")",
                             "贴吧的地址（默认 " + defaults.baseAddress + "）"))
        ->type_name("URL");
    app.add_option("--source", raw.source,
                   described("where to search: web, client interface (one bar) or auto "
                             "(default auto)",
                             "搜索途径：网页、客户端接口（仅限单个贴吧）或自动（默认 auto）"))
        ->type_name("web|client|auto");
    app.add_option("--client-address", raw.clientAddress,
                   described(std::string("the client interface's address (default ") +
                                 defaultClientAddress + ")",
                             std::string("客户端接口的地址（默认 ") + defaultClientAddress + "）"))
        ->type_name("URL");
    app.add_flag("-q,--quiet", raw.quiet,
                 described("nothing on stderr but errors", "stderr 上只输出错误"));
    app.add_flag("-h,--help", raw.help, described("show this help and exit", "显示本帮助并退出"));
    app.add_flag("--version", raw.version,
                 described("show the version and exit", "显示版本并退出"));
}

std::string optionNames(const CLI::Option& option) {
    std::string names;
    for (const std::string& name : option.get_snames()) {
        names += "-" + name + ", ";
    }
    if (names.empty()) {
        names = "    ";
    }
    const auto longNames = option.get_lnames();
    for (std::size_t i = 0; i < longNames.size(); ++i) {
        names += (i > 0 ? ", --" : "--") + longNames[i];
    }
    if (!option.get_type_name().empty()) {
        names += " " + option.get_type_name();
    }
    return names;
}

std::string indented(const std::string& lines, std::string_view indent) {
    std::string out;
    std::size_t start = 0;
    while (start <= lines.size()) {
        const auto end = std::min(lines.find('\n', start), lines.size());
        out.append(indent).append(lines, start, end - start).append("\n");
        start = end + 1;
    }
    return out;
}

std::string describedOptions(const CLI::App& app) {
    std::string text;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional()) {
            continue;
        }
        text += "  " + optionNames(*option) + "\n";
        text += indented(option->get_description(), "        ");
    }
    return text;
}

std::string helpOf(const CLI::App& app) {
    std::string text = "Usage / 用法: " + std::string(programName) + " [options] TARGET\n\n";
    text += "Searches the posts of Baidu Tieba for TARGET and writes every post found.\n";
    text += "在百度贴吧的帖子中搜索 TARGET，并写出找到的每一条。\n\n";
    text += "Options / 选项:\n" + describedOptions(app) + "\n";
    text += "Each retry waits longer than the one before. / 每次重试前的等待逐次加长。\n";
    text += "Messages follow LC_ALL, LC_MESSAGES or LANG: Chinese for zh, else English.\n";
    text += "提示信息的语言取自 LC_ALL、LC_MESSAGES 或 LANG：zh 为中文，其余为英文。\n\n";
    text += "Exit status / 退出状态:\n";
    text += "  0  at least one post written / 至少写出了一条\n";
    text += "  1  no posts / 没有结果\n";
    text += "  2  usage error / 用法错误\n";
    text += "  3  refused, or verification asked / 被拒绝或要求验证\n";
    text += "  4  no answer after the retries / 重试之后仍无应答\n";
    text += "  5  unrecognised page / 无法识别的页面\n";
    return text;
}

// Turns the raw values into options, or names the first one that is wrong.
class Checker {
public:
    Checker(const RawOptions& raw, MessageLanguage language) : raw_(raw), language_(language) {}

    ParsedCommandLine checked(const CommandLineDefaults& defaults) {
        CommandLineOptions options;
        options.bar = raw_.bar;
        options.allPages = raw_.all;
        options.threadsOnly = raw_.threadsOnly;
        options.quiet = raw_.quiet;
        options.cookieFile = raw_.cookieFile;
        options.proxy = raw_.proxy;

        const auto page = wholeNumber(raw_.page);
        if (!page || *page < 1) {
            return wholeNumberError("--page", raw_.page, 1);
        }
        options.firstPage = *page;
        const auto pages = wholeNumber(raw_.pages);
        if (!pages || *pages < 1) {
            return wholeNumberError("--pages", raw_.pages, 1);
        }
        options.pageCount = *pages;
        if (raw_.all && raw_.pagesOption->count() > 0) {
            return error("--all and --pages do not go together", "--all 与 --pages 不能同时使用");
        }
        const auto sort = sortOrderNamed(raw_.sort);
        if (!sort) {
            return oneOfError("--sort", raw_.sort, "newest, oldest, relevance");
        }
        options.sort = *sort;
        if (raw_.formatOption->count() > 0) {
            options.format = outputFormatNamed(raw_.format);
            if (!options.format) {
                return oneOfError("--format", raw_.format, "table, jsonl, json, csv, tsv");
            }
        }
        const auto timeout = decimalNumber(raw_.timeout);
        if (!timeout || *timeout <= 0 || *timeout > longestWaitSeconds) {
            return error("--timeout must be a number of seconds above 0, at most 86400, not " +
                             quoted(raw_.timeout),
                         "--timeout 须为大于 0、不超过 86400 的秒数，而不是" +
                             quoted(raw_.timeout));
        }
        options.timeoutSeconds = *timeout;
        const auto delay = decimalNumber(raw_.delay);
        if (!delay || *delay < 0 || *delay > longestWaitSeconds) {
            return error("--delay must be a number of seconds from 0 to 86400, not " +
                             quoted(raw_.delay),
                         "--delay 须为 0 到 86400 之间的秒数，而不是" + quoted(raw_.delay));
        }
        options.delaySeconds = *delay;
        const auto retries = wholeNumber(raw_.retries);
        if (!retries || *retries < 0) {
            return wholeNumberError("--retries", raw_.retries, 0);
        }
        options.retries = *retries;
        if (!raw_.proxy.empty() && !isProxyAddress(raw_.proxy)) {
            return error(
                "--proxy must be HOST or HOST:PORT with a port from 1 to 65535, "
                "without scheme or path, not " +
                    quoted(raw_.proxy),
                "--proxy 须为 HOST 或 HOST:PORT（端口 1 到 65535），不带协议和路径，而不是" +
                    quoted(raw_.proxy));
        }
        const std::string base = raw_.baseAddress.empty() ? defaults.baseAddress : raw_.baseAddress;
        if (!webAddressHost(base)) {
            return addressError("--base-address", base);
        }
        options.baseAddress = withoutTrailingSlashes(base);
        const auto source = searchSourceNamed(raw_.source);
        if (!source) {
            return oneOfError("--source", raw_.source, "web, client, auto");
        }
        options.source = *source;
        if (!webAddressHost(raw_.clientAddress)) {
            return addressError("--client-address", raw_.clientAddress);
        }
        options.clientAddress = withoutTrailingSlashes(raw_.clientAddress);
        if (options.source == SearchSource::Client && options.bar.empty()) {
            return error("--source client searches one bar: name it with --bar",
                         "--source client 只能在一个贴吧内搜索：请用 --bar 指定贴吧");
        }
        if (raw_.target.empty()) {
            return error("TARGET, the text to search for, is missing",
                         "缺少 TARGET，即要搜索的内容");
        }
        options.target = raw_.target;
        return options;
    }

private:
    UsageError error(const std::string& english, const std::string& chinese) const {
        return commandLineError(language_, inLanguage(language_, english, chinese));
    }

    std::string quoted(std::string_view value) const { return quotedArgument(language_, value); }

    UsageError wholeNumberError(const std::string& option, std::string_view value,
                                int least) const {
        const std::string from = std::to_string(least);
        return error(option + " must be a whole number from " + from + " up, not " + quoted(value),
                     option + " 须为不小于 " + from + " 的整数，而不是" + quoted(value));
    }

    UsageError oneOfError(const std::string& option, std::string_view value,
                          const std::string& names) const {
        return error(option + " must be one of " + names + ", not " + quoted(value),
                     option + " 只能是 " + names + " 之一，而不是" + quoted(value));
    }

    UsageError addressError(const std::string& option, std::string_view value) const {
        return error(option + " must be an http:// or https:// address with a host, not " +
                         quoted(value),
                     option + " 须为带主机名的 http:// 或 https:// 地址，而不是" + quoted(value));
    }

    const RawOptions& raw_;
    MessageLanguage language_;
};

// CLI11 names the option before a colon: "--page: 1 required N missing".
std::string optionNamedIn(const std::string& message) {
    const auto colon = message.find(':');
    return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

UsageError parseError(const CLI::ParseError& failure, MessageLanguage language) {
    const std::string what = failure.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&failure) != nullptr &&
        !optionNamedIn(what).empty()) {
        const std::string option = quotedArgument(language, optionNamedIn(what));
        return commandLineError(
            language, inLanguage(language, option + " needs a value", option + "缺少取值"));
    }
    return commandLineError(language, quotedArgument(language, what));
}

UsageError extraArgumentError(const std::string& argument, MessageLanguage language) {
    const std::string quoted = quotedArgument(language, argument);
    if (argument.size() > 1 && argument.starts_with('-')) {
        return commandLineError(
            language, inLanguage(language, "unknown option " + quoted, "未知选项" + quoted));
    }
    return commandLineError(
        language, inLanguage(language,
                             "unexpected argument " + quoted +
                                 ": TARGET is one argument, quote it if it holds spaces",
                             "多余的参数" + quoted + "：TARGET 只能是一个参数，含空格时请加引号"));
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const CommandLineDefaults& defaults, MessageLanguage language) {
    CLI::App app{std::string(), std::string(programName)};
    RawOptions raw;
    addOptions(app, raw, defaults);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        return parseError(failure, language);
    }
    if (raw.help) {
        return ExitNow{helpOf(app)};
    }
    if (raw.version) {
        return ExitNow{std::string(programName) + " " + defaults.version + "\n"};
    }
    for (const std::string& extra : app.remaining()) {
        if (extra != "--") { // CLI11 lists the end of options among what it left
            return extraArgumentError(extra, language);
        }
    }
    return Checker(raw, language).checked(defaults);
}

ParsedCommandLine parseCommandLine(int argc, const char* const argv[],
                                   const CommandLineDefaults& defaults, MessageLanguage language) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments, defaults, language);
}

std::string helpText(const CommandLineDefaults& defaults) {
    CLI::App app{std::string(), std::string(programName)};
    RawOptions raw;
    addOptions(app, raw, defaults);
    return helpOf(app);
}

} // namespace tieba::cli
