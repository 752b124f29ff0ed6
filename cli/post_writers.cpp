/*
 * Chooses the writer class for an output format and gives each one only the settings it uses: the
 * table gets width and language, Atom gets the feed heading, and xlsx gets the file path in place
 * of the stream.
 */
#include "cli/post_writers.h"

#include "cli/delimited_post_writers.h"
#include "cli/json_post_writers.h"
#include "cli/table_post_writer.h"
#include "cli/xlsx_post_writer.h"

namespace tieba::cli {

std::unique_ptr<PostWriter> makePostWriter(OutputFormat format, std::ostream& out,
                                           const WriterSettings& settings) {
    switch (format) {
    case OutputFormat::Table:
        return std::make_unique<TableWriter>(out, settings.terminalWidth, settings.language);
    case OutputFormat::Jsonl:
        return std::make_unique<JsonLinesWriter>(out);
    case OutputFormat::Json:
        return std::make_unique<JsonArrayWriter>(out);
    case OutputFormat::Csv:
        return std::make_unique<CsvWriter>(out);
    case OutputFormat::Tsv:
        return std::make_unique<TsvWriter>(out);
    case OutputFormat::Atom:
        return std::make_unique<AtomWriter>(out, settings.feed);
    case OutputFormat::Xlsx:
        return std::make_unique<XlsxWriter>(settings.filePath);
    }
    // Reached only for a format value outside the listed cases, which then gets the JSON Lines
    // writer.
    return std::make_unique<JsonLinesWriter>(out);
}

} // namespace tieba::cli
