#pragma once

#include "cli/command_line_options.h"

#include <CLI/CLI.hpp>

// The options as CLI11 sees them, shared by the parser and --help so that the two cannot drift.
namespace tieba::cli {

// Values as typed; each is converted and checked after CLI11 has split the command line, so
// that every message is ours and in the user's language.
struct RawOptions {
    std::string target;
    std::string bar;
    std::string page = "1";
    std::string pages = "1";
    std::string maxPages = std::to_string(defaultMaxPages);
    std::string sort = "newest";
    std::string format;
    std::string timeout = "60";
    std::string delay = "1";
    std::string retries = "2";
    std::string proxy;
    std::string cookieFile;
    std::string baseAddress;
    std::string source = "auto";
    std::string clientAddress;
    std::string mobileAddress;
    std::string author;
    std::string since;
    std::string until;
    std::string outputPath;
    std::string archivePath;
    bool newOnly = false;
    const CLI::Option* authorOption = nullptr;
    bool all = false;
    bool threadsOnly = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    const CLI::Option* pagesOption = nullptr;
    const CLI::Option* maxPagesOption = nullptr;
    const CLI::Option* formatOption = nullptr;
};

// Registers every option with its value name and its description in English and Chinese.
void addOptions(CLI::App& app, RawOptions& raw, const CommandLineDefaults& defaults);

} // namespace tieba::cli
