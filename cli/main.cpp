// tieba-search-cli: the forum's post search from the command line, every field of every hit.
#include "cli/address_checks.h"
#include "cli/command_line_options.h"
#include "cli/cookie_file.h"
#include "cli/exit_codes.h"
#include "cli/mobile_road_checks.h"
#include "cli/search_run.h"
#include "cli/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <variant>

namespace {

using namespace tieba::cli;

// The cookies a host gets from --cookie-file, or the usage error the file makes.
std::variant<std::string, UsageError> cookiesFor(const CommandLineOptions& options,
                                                 const std::string& address,
                                                 MessageLanguage language, bool& warned) {
    if (options.cookieFile.empty()) {
        return std::string();
    }
    auto read = readCookieFile(options.cookieFile, webAddressHost(address).value_or(""), language);
    if (auto* error = std::get_if<UsageError>(&read)) {
        return *error;
    }
    const CookieFile& file = std::get<CookieFile>(read);
    if (file.readableByOthers && !warned) {
        std::cerr << cookieFileReadableWarning(options.cookieFile, language) << '\n';
        warned = true;
    }
    return file.header;
}

} // namespace

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    const MessageLanguage language = messageLanguageFromEnvironment();
    const CommandLineDefaults defaults{"http://" TIEBA_FORUM_HOST, TIEBA_VERSION,
                                       "http://" TIEBA_FORUM_CLIENT_HOST,
                                       "https://" TIEBA_FORUM_HOST};
    const ParsedCommandLine parsed = parseCommandLine(argc, argv, defaults, language);
    if (const auto* now = std::get_if<ExitNow>(&parsed)) {
        std::cout << now->text;
        return now->exitCode;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << error->message << '\n';
        return error->exitCode;
    }
    const CommandLineOptions& options = std::get<CommandLineOptions>(parsed);

    SearchRun run;
    run.options = options;
    run.language = language;
    run.settings.webAddress = options.baseAddress;
    run.settings.clientAddress = options.clientAddress;
    run.settings.mobileAddress = options.mobileAddress;
    run.settings.proxy = options.proxy;
    run.settings.timeout =
        std::chrono::milliseconds(static_cast<long long>(options.timeoutSeconds * 1000.0));
    run.settings.retries = options.retries;
    bool warned = false;
    for (auto [address, cookies] :
         {std::pair{&options.baseAddress, &run.settings.webCookies},
          std::pair{&options.clientAddress, &run.settings.clientCookies},
          std::pair{&options.mobileAddress, &run.settings.mobileCookies}}) {
        auto read = cookiesFor(options, *address, language, warned);
        if (const auto* error = std::get_if<UsageError>(&read)) {
            std::cerr << error->message << '\n';
            return error->exitCode;
        }
        *cookies = std::get<std::string>(read);
    }
    if (const auto error = missingLoginError(options, run.settings.mobileCookies, language)) {
        std::cerr << error->message << '\n';
        return error->exitCode;
    }

    const bool stdoutIsTerminal = isTerminal(STDOUT_FILENO);
    run.format = formatOrDefault(options.format, stdoutIsTerminal);
    run.terminalWidth = stdoutIsTerminal ? terminalWidth(STDOUT_FILENO) : 80;
    run.progressLine =
        isTerminal(STDERR_FILENO) && !options.quiet && (options.allPages || options.pageCount > 1);
    return runSearch(run, std::cout, std::cerr);
}
