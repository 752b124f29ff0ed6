/*
 * Maps the exact lowercase names --format accepts to OutputFormat values; any other text, "CSV"
 * included, gives nullopt.
 */
#include "cli/output_format.h"

namespace tieba::cli {

std::optional<OutputFormat> outputFormatNamed(std::string_view name) {
    if (name == "table") {
        return OutputFormat::Table;
    }
    if (name == "jsonl") {
        return OutputFormat::Jsonl;
    }
    if (name == "json") {
        return OutputFormat::Json;
    }
    if (name == "csv") {
        return OutputFormat::Csv;
    }
    if (name == "tsv") {
        return OutputFormat::Tsv;
    }
    if (name == "xlsx") {
        return OutputFormat::Xlsx;
    }
    if (name == "atom") {
        return OutputFormat::Atom;
    }
    return std::nullopt;
}

} // namespace tieba::cli
