#pragma once

#include "cli/message_language.h"
#include "cli/output_format.h"
#include "cli/post_time_range.h"
#include "cli/search_source.h"
#include "cli/usage_error.h"
#include "forum/search_request.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// tieba-search-cli's options, read and checked before any request is made.
namespace tieba::cli {

// Pages one run asks for at most unless --max-pages says otherwise: an answer that always says
// "more" must not keep a run going for ever.
inline constexpr int defaultMaxPages = 1000;

struct CommandLineOptions {
    std::string target;
    std::string bar; // empty: every bar
    int firstPage = 1;
    int pageCount = 1;
    bool allPages = false; // from firstPage to the last result page; pageCount is then unused
    int maxPages = defaultMaxPages; // no run asks for more pages than this
    forum::SortOrder sort = forum::SortOrder::Newest;
    bool threadsOnly = false;
    std::optional<OutputFormat> format; // unset: table on a terminal, else jsonl
    double timeoutSeconds = 60;         // per request, above 0
    double delaySeconds = 1;            // between pages
    int retries = 2;                    // extra tries after a time-out, failed connection or 5xx
    std::string proxy;                  // empty: none; else "HOST" or "HOST:PORT"
    std::string cookieFile;             // empty: send no cookies
    std::string baseAddress;            // no trailing slash
    SearchSource source = SearchSource::Auto;
    std::string clientAddress; // no trailing slash
    bool quiet = false;
    std::string mobileAddress;         // no trailing slash; https, or http to this machine
    std::optional<std::string> author; // --author: only this author's posts
    PostTimeRange range;               // --since, --until
    std::string outputPath;            // -o: empty for stdout
    std::string archivePath;           // --archive: empty for none
    bool newOnly = false;              // only posts the archive did not hold yet

    bool operator==(const CommandLineOptions&) const = default;
};

// What the build and the environment decide.
struct CommandLineDefaults {
    std::string baseAddress;   // "http://" + the forum host the build targets
    std::string version;       // shown by --version after the program's name
    std::string clientAddress; // "http://" + the client interface's host the build targets
    std::string mobileAddress; // "https://" + the forum host the build targets
    // The locale's charset, in which TARGET and --bar come (cli/argument_charset.h).
    std::string argumentCharset;
};

// --help or --version: print `text` on stdout and exit with `exitCode`.
struct ExitNow {
    std::string text;
    int exitCode = 0;
};

using ParsedCommandLine = std::variant<CommandLineOptions, ExitNow, UsageError>;

// `arguments` without the program's name. TARGET and --bar are turned from
// defaults.argumentCharset into UTF-8; bytes that are not text in it are a usage error. Usage
// errors are worded in `language`.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const CommandLineDefaults& defaults, MessageLanguage language);

// The same from main's arguments.
ParsedCommandLine parseCommandLine(int argc, const char* const argv[],
                                   const CommandLineDefaults& defaults, MessageLanguage language);

// --help: every option described in English and in Chinese.
std::string helpText(const CommandLineDefaults& defaults);

} // namespace tieba::cli
