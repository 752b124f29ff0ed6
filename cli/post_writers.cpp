#include "cli/post_writers.h"

#include "cli/delimited_post_writers.h"
#include "cli/json_post_writers.h"
#include "cli/table_post_writer.h"

namespace tieba::cli {

std::unique_ptr<PostWriter> makePostWriter(OutputFormat format, std::ostream& out,
                                           int terminalWidth, MessageLanguage language) {
    switch (format) {
    case OutputFormat::Table:
        return std::make_unique<TableWriter>(out, terminalWidth, language);
    case OutputFormat::Jsonl:
        return std::make_unique<JsonLinesWriter>(out);
    case OutputFormat::Json:
        return std::make_unique<JsonArrayWriter>(out);
    case OutputFormat::Csv:
        return std::make_unique<CsvWriter>(out);
    case OutputFormat::Tsv:
        return std::make_unique<TsvWriter>(out);
    }
    return std::make_unique<JsonLinesWriter>(out);
}

} // namespace tieba::cli
