#pragma once

#include <optional>
#include <string_view>

namespace tieba::cli {

enum class OutputFormat { Table, Jsonl, Json, Csv, Tsv, Xlsx, Atom };

// "table", "jsonl", "json", "csv", "tsv", "xlsx" or "atom", as --format takes them.
std::optional<OutputFormat> outputFormatNamed(std::string_view name);

// Without --format: the table for a person at a terminal, jsonl for a pipe or a file.
inline OutputFormat formatOrDefault(std::optional<OutputFormat> chosen, bool stdoutIsTerminal) {
    return chosen.value_or(stdoutIsTerminal ? OutputFormat::Table : OutputFormat::Jsonl);
}

} // namespace tieba::cli
