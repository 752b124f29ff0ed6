#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tieba::cli {

// --help from the registered options: each option's line, then its English and Chinese line.
std::string helpOf(const CLI::App& app);

} // namespace tieba::cli
