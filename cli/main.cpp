// tieba-search-cli: the forum's post search from the command line, every field of every hit.
#include "cli/argument_charset.h"
#include "cli/checked_output.h"
#include "cli/collecting_messages.h"
#include "cli/command_line_options.h"
#include "cli/cookie_file.h"
#include "cli/exit_codes.h"
#include "cli/line_end_on_interrupt.h"
#include "cli/mobile_road_checks.h"
#include "cli/output_file.h"
#include "cli/run_messages.h"
#include "cli/search_run.h"
#include "cli/standard_descriptors.h"
#include "cli/system_error_text.h"
#include "cli/temporary_file_on_interrupt.h"
#include "cli/terminal.h"
#include "cli/xlsx_post_writer.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <variant>

int main(int argc, char* argv[]) {
    using namespace tieba::cli;
    // Returns early on a parsed ExitNow or UsageError; only when neither matched is the variant
    // read as CommandLineOptions, which std::get would throw on if it held anything else.
    holdStandardDescriptors(); // before anything is opened
    // Unties the C++ streams from C stdio, so std::cout and std::cerr keep their own buffers
    // instead of going through stdio on each write.
    std::ios::sync_with_stdio(false);
    const MessageLanguage language = messageLanguageFromEnvironment();
    const CommandLineDefaults defaults{
        "http://" TIEBA_FORUM_HOST, TIEBA_VERSION, "http://" TIEBA_FORUM_CLIENT_HOST,
        "https://" TIEBA_FORUM_HOST, argumentCharsetFromEnvironment()};
    const ParsedCommandLine parsed = parseCommandLine(argc, argv, defaults, language);
    CheckedOutput output(STDOUT_FILENO);
    // The ExitNow text goes to stdout, and its own exit code is returned only if that text reached
    // stdout; a failed flush turns the result into OutputFailed.
    if (const auto* now = std::get_if<ExitNow>(&parsed)) {
        output.stream() << now->text;
        if (!output.flush()) {
            std::cerr << outputFailureMessage(language, *output.failure()) << '\n';
            return exit_code::OutputFailed;
        }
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
    // Truncates to whole milliseconds: 0.5 seconds gives 500 ms, 1.2345 gives 1234 ms.
    run.settings.timeout =
        std::chrono::milliseconds(static_cast<long long>(options.timeoutSeconds * 1000.0));
    run.settings.retries = options.retries;
    if (!options.cookieFile.empty()) {
        auto read = readCookieFile(options.cookieFile, language);
        if (const auto* error = std::get_if<UsageError>(&read)) {
            std::cerr << error->message << '\n';
            return error->exitCode;
        }
        const CookieFile& cookies = std::get<CookieFile>(read);
        if (cookies.readableByOthers) {
            std::cerr << cookieFileReadableWarning(options.cookieFile, language) << '\n';
        }
        // The one cookie file serves all three roads with the same header, while the Netscape form
        // is kept apart as the cookie jar.
        run.settings.webCookies = cookies.header;
        run.settings.clientCookies = cookies.header;
        run.settings.mobileCookies = cookies.header;
        run.settings.cookieJar = cookies.netscape;
    }
    // Runs after the cookie file is read because hasMobileLogin inspects run.settings, which only
    // then holds the cookies.
    if (const auto error =
            missingLoginError(options, tieba::forum::hasMobileLogin(run.settings), language)) {
        std::cerr << error->message << '\n';
        return error->exitCode;
    }

    // The archive before any request: one another run is writing is refused now, not later.
    std::optional<tieba::archive::PostArchive> archive;
    if (!options.archivePath.empty()) {
        try {
            // An archive search opens the archive for searching; every other source opens it for
            // collecting.
            archive.emplace(options.archivePath, options.source == SearchSource::Archive
                                                     ? tieba::archive::ArchiveAccess::Search
                                                     : tieba::archive::ArchiveAccess::Collect);
        } catch (const tieba::archive::ArchiveError& error) {
            std::cerr << archiveErrorMessage(language, options.archivePath, error) << '\n';
            return exit_code::Usage;
        }
        // run.archive points into the optional, which lives until main returns, past both runs
        // below.
        run.archive = &*archive;
    }
    // Truncated to whole seconds.
    run.startedAt =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());

    // -o: a temporary file beside FILE, renamed onto it when the run ends.
    std::optional<OutputFile> outputFile;
    std::optional<CheckedOutput> fileOutput;
    if (!options.outputPath.empty()) {
        try {
            outputFile.emplace(options.outputPath);
        } catch (const OutputFileError& error) {
            std::cerr << outputFileMessage(language, options.outputPath,
                                           systemErrorText(language, error.errorNumber()))
                      << '\n';
            return exit_code::OutputFailed;
        }
        // Output goes straight to the temporary file's descriptor, and writers that open a file by
        // name get the same temporary path, so both land in what commit() renames.
        fileOutput.emplace(outputFile->descriptor());
        run.writerFilePath = outputFile->temporaryPath();
    }
    CheckedOutput& out = fileOutput ? *fileOutput : output;

    // With -o, stdout no longer carries the output, so it counts as no terminal: the default
    // format becomes jsonl and the width 80.
    const bool stdoutIsTerminal = outputFile ? false : isTerminal(STDOUT_FILENO);
    run.format = formatOrDefault(options.format, stdoutIsTerminal);
    run.terminalWidth = stdoutIsTerminal ? terminalWidth(STDOUT_FILENO) : 80;
    const bool stderrIsTerminal = isTerminal(STDERR_FILENO);
    // A progress line only makes sense when stderr is a terminal, -q is absent and more than one
    // page may be fetched (--all or --pages above 1).
    run.progressLine =
        stderrIsTerminal && !options.quiet && (options.allPages || options.pageCount > 1);
    const LineEndOnInterrupt lineEnd(run.progressLine);
    // Declared after outputFile, so it is destroyed before it in reverse order of declaration.
    std::optional<TemporaryFileOnInterrupt> removeOnInterrupt;
    if (outputFile) {
        removeOnInterrupt.emplace(*outputFile);
    }
    // Stays NoPosts only if the run throws; any run that returns sets it.
    int exitCode = exit_code::NoPosts;
    try {
        exitCode = options.source == SearchSource::Archive ? runArchiveSearch(run, out, std::cerr)
                                                           : runSearch(run, out, std::cerr);
    } catch (const XlsxWriteError& error) {
        std::cerr << outputFileMessage(language, options.outputPath, error.what()) << '\n';
        return exit_code::OutputFailed; // the temporary file goes with outputFile
    }
    // Pages written before a failure of the forum are kept, as on stdout; a failed write keeps
    // nothing, and an existing FILE stays as it was.
    if (outputFile && exitCode != exit_code::OutputFailed) {
        try {
            outputFile->commit();
        } catch (const OutputFileError& error) {
            std::cerr << outputFileMessage(language, options.outputPath,
                                           systemErrorText(language, error.errorNumber()))
                      << '\n';
            return exit_code::OutputFailed;
        }
    }
    // A table without rows would leave a person wondering; a script has the exit code.
    if (exitCode == exit_code::NoPosts && !options.quiet &&
        (stdoutIsTerminal || stderrIsTerminal)) {
        std::cerr << noPostsFoundMessage(language) << '\n';
    }
    return exitCode;
}
