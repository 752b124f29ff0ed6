#pragma once

#include "cli/message_language.h"
#include "cli/output_format.h"
#include "cli/search_source.h"
#include "cli/usage_error.h"
#include "forum/search_request.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// tieba-search-cli's options, read and checked before any request is made.
namespace tieba::cli {

struct CommandLineOptions {
    std::string target;
    std::string bar; // empty: every bar
    int firstPage = 1;
    int pageCount = 1;
    bool allPages = false; // from firstPage to the last result page; pageCount is then unused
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
    std::string mobileAddress; // no trailing slash; https, or http to this machine

    bool operator==(const CommandLineOptions&) const = default;
};

// What the build decides.
struct CommandLineDefaults {
    std::string baseAddress;   // "http://" + the forum host the build targets
    std::string version;       // shown by --version after the program's name
    std::string clientAddress; // "http://" + the client interface's host the build targets
    std::string mobileAddress; // "https://" + the forum host the build targets
};

// --help or --version: print `text` on stdout and exit with `exitCode`.
struct ExitNow {
    std::string text;
    int exitCode = 0;
};

using ParsedCommandLine = std::variant<CommandLineOptions, ExitNow, UsageError>;

// `arguments` without the program's name. Usage errors are worded in `language`.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const CommandLineDefaults& defaults, MessageLanguage language);

// The same from main's arguments.
ParsedCommandLine parseCommandLine(int argc, const char* const argv[],
                                   const CommandLineDefaults& defaults, MessageLanguage language);

// --help: every option described in English and in Chinese.
std::string helpText(const CommandLineDefaults& defaults);

} // namespace tieba::cli
