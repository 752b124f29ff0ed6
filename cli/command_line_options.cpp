/*
 * Turns the command line into CommandLineOptions. CLI11 first fills RawOptions with the text of
 * each option. --help, --version, parse errors and stray arguments are handled before any value is
 * checked. Checker then converts and checks the raw values in a fixed order and returns the first
 * mistake as a UsageError, so when several options are wrong, only the earliest in that order is
 * reported. TARGET, --bar and --author are converted from the locale's charset to UTF-8 with
 * argumentInUtf8, using the charset that CommandLineDefaults carries.
 */
#include "cli/command_line_options.h"

#include "cli/address_checks.h"
#include "cli/argument_charset.h"
#include "cli/help_text.h"
#include "cli/mobile_road_checks.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "forum/client_search_request.h"

#include <limits>

namespace tieba::cli {
namespace {

// A day: anything longer is a slip of the keyboard, and stays safe to turn into milliseconds.
constexpr double longestWaitSeconds = 86400;

// Turns the raw values into options, or names the first one that is wrong.
class Checker {
public:
    // Checker keeps a reference to raw. parseCommandLine builds it from a RawOptions on its own
    // stack and uses it only within that call.
    Checker(const RawOptions& raw, MessageLanguage language) : raw_(raw), language_(language) {}

    // Each value is converted and checked at once and stored in options. The function returns at
    // the first failure, so later options are never looked at once one is wrong.
    ParsedCommandLine checked(const CommandLineDefaults& defaults) {
        CommandLineOptions options;
        // --bar is converted before anything else, so bytes that are not valid in the charset are
        // reported even when other options are wrong too.
        const auto bar = argumentInUtf8(raw_.bar, defaults.argumentCharset);
        if (!bar) {
            return charsetError("--bar", defaults.argumentCharset);
        }
        options.bar = *bar;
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
        // raw_.pages always holds text, possibly a default. Only the option's count shows whether
        // --pages was actually typed, and only then does it clash with --all.
        if (raw_.all && raw_.pagesOption->count() > 0) {
            return error("--all and --pages do not go together", "--all 与 --pages 不能同时使用");
        }
        const auto maxPages = wholeNumber(raw_.maxPages);
        if (!maxPages || *maxPages < 1) {
            return wholeNumberError("--max-pages", raw_.maxPages, 1);
        }
        options.maxPages = *maxPages;
        // Without --all, --pages 20 with --max-pages 10 is refused. With --all the page count is
        // not compared against the limit.
        if (!raw_.all && options.pageCount > options.maxPages) {
            const std::string count = std::to_string(options.pageCount);
            const std::string most = std::to_string(options.maxPages);
            return error("--pages " + count + " is more than --max-pages " + most +
                             " allows; raise --max-pages to ask for that many",
                         "--pages " + count + " 超过了 --max-pages " + most +
                             " 的上限；要取这么多页，请调高 --max-pages");
        }
        // Page numbers are whole numbers of the system's int: the last page asked for must be one.
        if (!raw_.all &&
            options.firstPage > std::numeric_limits<int>::max() - options.pageCount + 1) {
            // Reached when firstPage + pageCount - 1 would pass INT_MAX. The bound is written as a
            // subtraction so the check itself cannot overflow: --pages 1 allows --page up to
            // INT_MAX, and --pages 10 allows it only up to INT_MAX - 9.
            return error("--page " + raw_.page + " with --pages " + raw_.pages +
                             " goes past page " + std::to_string(std::numeric_limits<int>::max()) +
                             ", the last page number there can be",
                         "--page " + raw_.page + " 加上 --pages " + raw_.pages + " 超出了第 " +
                             std::to_string(std::numeric_limits<int>::max()) + " 页，即页码的上限");
        }
        const auto sort = sortOrderNamed(raw_.sort);
        if (!sort) {
            return oneOfError("--sort", raw_.sort, "newest, oldest, relevance");
        }
        options.sort = *sort;
        // Only an explicitly given --format is checked. Without -f, options.format stays empty,
        // and the xlsx check further on sees no format.
        if (raw_.formatOption->count() > 0) {
            options.format = outputFormatNamed(raw_.format);
            if (!options.format) {
                return oneOfError("--format", raw_.format,
                                  "table, jsonl, json, csv, tsv, xlsx, atom");
            }
        }
        const auto timeout = decimalNumber(raw_.timeout);
        // 0 is refused for --timeout but allowed for --delay below. Both are capped at one day,
        // longestWaitSeconds.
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
        // --retries starts from 0, unlike the page counts, which start from 1.
        if (!retries || *retries < 0) {
            return wholeNumberError("--retries", raw_.retries, 0);
        }
        options.retries = *retries;
        // An empty --proxy skips the check.
        if (!raw_.proxy.empty() && !isProxyAddress(raw_.proxy)) {
            return error(
                "--proxy must be HOST or HOST:PORT with a port from 1 to 65535, optionally after "
                "USER:PASSWORD@, without scheme or path, not " +
                    quoted(raw_.proxy),
                "--proxy 须为 HOST 或 HOST:PORT（端口 1 到 65535），可在前面加 USER:PASSWORD@，"
                "不带协议和路径，而不是" +
                    quoted(raw_.proxy));
        }
        // When the option is empty the default address is used, and the default goes through the
        // same host check and canonicalization as a typed value.
        const std::string base = raw_.baseAddress.empty() ? defaults.baseAddress : raw_.baseAddress;
        if (!webAddressHost(base)) {
            return addressError("--base-address", base);
        }
        options.baseAddress = canonicalWebAddress(base);
        const auto source = searchSourceNamed(raw_.source);
        if (!source) {
            return oneOfError("--source", raw_.source, "web, client, mobile, auto, archive");
        }
        options.source = *source;
        const std::string client =
            raw_.clientAddress.empty() ? defaults.clientAddress : raw_.clientAddress;
        if (!webAddressHost(client)) {
            return addressError("--client-address", client);
        }
        options.clientAddress = canonicalWebAddress(client);
        // The two client rules come after --bar, --sort and --source are all known, since each
        // rule needs two of them.
        if (options.source == SearchSource::Client && options.bar.empty()) {
            return error("--source client searches one bar: name it with --bar",
                         "--source client 只能在一个贴吧内搜索：请用 --bar 指定贴吧");
        }
        if (options.source == SearchSource::Client &&
            !forum::clientInterfaceKeepsOrder(options.sort)) {
            return error("--sort oldest does not go with --source client: the client interface "
                         "has no oldest-first order (newest or relevance only)",
                         "--sort oldest 不能与 --source client 同用：客户端接口没有从旧到新的排序"
                         "（只有 newest 或 relevance）");
        }
        const std::string mobile =
            raw_.mobileAddress.empty() ? defaults.mobileAddress : raw_.mobileAddress;
        // The mobile address is canonicalized without the webAddressHost check the other two
        // addresses get. mobileRoadMistake then sees options with it in place.
        options.mobileAddress = canonicalWebAddress(mobile);
        if (const auto mistake = mobileRoadMistake(options, language_)) {
            return commandLineError(language_, *mistake);
        }
        if (auto mistake = collectingMistake(options, defaults)) {
            return *mistake;
        }
        // TARGET is checked last, so a command missing TARGET and also holding a wrong option
        // reports the option.
        if (raw_.target.empty()) {
            return error("TARGET, the text to search for, is missing",
                         "缺少 TARGET，即要搜索的内容");
        }
        const auto target = argumentInUtf8(raw_.target, defaults.argumentCharset);
        if (!target) {
            return charsetError("TARGET", defaults.argumentCharset);
        }
        options.target = *target;
        return options;
    }

private:
    // --author, --since, --until, -o, --archive, --new-only and the formats that need a file.
    std::optional<UsageError> collectingMistake(CommandLineOptions& options,
                                                const CommandLineDefaults& defaults) const {
        // The null check allows RawOptions without an author option. A given but empty --author,
        // or one whose bytes do not convert, gets the same message.
        if (raw_.authorOption != nullptr && raw_.authorOption->count() > 0) {
            const auto author = argumentInUtf8(raw_.author, defaults.argumentCharset);
            if (!author || author->empty()) {
                return error("--author needs an author's name", "--author 需要作者名");
            }
            options.author = *author;
        }
        // Both ends share one loop. The RangeEnd value tells rangeEndOfText which end it is
        // reading, and the name goes into the message. An empty text leaves that end unset.
        for (auto [text, end, name] : {std::tuple{&raw_.since, RangeEnd::Since, "--since"},
                                       std::tuple{&raw_.until, RangeEnd::Until, "--until"}}) {
            if (text->empty()) {
                continue;
            }
            const auto time = rangeEndOfText(*text, end);
            if (!time) {
                return error(std::string(name) +
                                 " must be a date (YYYY-MM-DD) or an ISO 8601 "
                                 "time, not " +
                                 quoted(*text),
                             std::string(name) + " 须为日期（YYYY-MM-DD）或 ISO 8601 时间，而不是" +
                                 quoted(*text));
            }
            (end == RangeEnd::Since ? options.range.since : options.range.until) = *time;
        }
        // Only a start strictly after the end is refused; equal times pass.
        if (options.range.since && options.range.until &&
            *options.range.since > *options.range.until) {
            return error("--since is after --until", "--since 晚于 --until");
        }
        options.outputPath = raw_.outputPath;
        options.archivePath = raw_.archivePath;
        options.newOnly = raw_.newOnly;
        // -f xlsx needs -o FILE. The other formats may write to standard output.
        if (options.format == OutputFormat::Xlsx && options.outputPath.empty()) {
            return error("-f xlsx writes a file: name it with -o FILE",
                         "-f xlsx 写入文件：请用 -o FILE 指定");
        }
        // When both --new-only and --source archive lack --archive, the message names --new-only.
        if (options.archivePath.empty() &&
            (options.newOnly || options.source == SearchSource::Archive)) {
            return error(std::string(options.newOnly ? "--new-only" : "--source archive") +
                             " needs the archive: name it with --archive FILE",
                         std::string(options.newOnly ? "--new-only" : "--source archive") +
                             " 需要存档：请用 --archive FILE 指定");
        }
        if (options.newOnly && options.source == SearchSource::Archive) {
            return error("--new-only collects: it does not go with --source archive",
                         "--new-only 用于收集，不能与 --source archive 同用");
        }
        return std::nullopt;
    }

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

    // The bytes themselves are not shown: they would garble the very terminal that sent them.
    UsageError charsetError(const std::string& what, const std::string& charset) const {
        return error(what + " holds bytes that are not " + charset +
                         " text, the character set of the locale (LC_ALL, LC_CTYPE, LANG); set "
                         "the locale to the terminal's encoding",
                     what + " 含有不属于 " + charset +
                         " 的字节，而这是区域设置（LC_ALL、LC_"
                         "CTYPE、LANG）的字符集；请把区域设置改为终端所用的编码");
    }

    UsageError addressError(const std::string& option, std::string_view value) const {
        // An address carrying a user name or password gets its own message, pointing to
        // --cookie-file, instead of the general one.
        if (holdsUserPart(value)) {
            return error(
                option +
                    " takes no user name or password (the forum asks for none; "
                    "cookies go in --cookie-file), not " +
                    quoted(value),
                option +
                    " 不接受用户名或密码（论坛不需要；Cookie 请放在 --cookie-file 中），而不是" +
                    quoted(value));
        }
        return error(option + " must be an http:// or https:// address with a host, not " +
                         quoted(value),
                     option + " 须为带主机名的 http:// 或 https:// 地址，而不是" + quoted(value));
    }

    const RawOptions& raw_;
    MessageLanguage language_;
};

// CLI11 names the option before a colon: "--page: 1 required N missing".
std::string optionNamedIn(const std::string& message) {
    // A message with no colon gives an empty name, which makes parseError quote CLI11's message
    // whole.
    const auto colon = message.find(':');
    return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

UsageError parseError(const CLI::ParseError& failure, MessageLanguage language) {
    const std::string what = failure.what();
    // An ArgumentMismatch whose message names an option becomes "needs a value". Every other parse
    // error is passed on as CLI11's own text, quoted.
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
    // A lone "-" is too short to count as an option, so it is reported as an unexpected argument.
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
    // The empty description and the program name are all the App gets here; the options and their
    // defaults come from addOptions.
    CLI::App app{std::string(), std::string(programName)};
    RawOptions raw;
    addOptions(app, raw, defaults);
    // CLI11's vector form of parse takes the arguments last first, so the list is reversed before
    // parsing.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        return parseError(failure, language);
    }
    // --help is answered before --version, and both come before the stray-argument check and
    // before any value is checked, so neither is blocked by a mistake elsewhere.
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
    // Starts at 1 to leave out argv[0], the program's own name.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments, defaults, language);
}

} // namespace tieba::cli
