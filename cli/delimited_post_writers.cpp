/*
 * Turns posts into CSV or TSV rows: each field is cleaned of controls, then quoted for CSV or
 * backslash-escaped for TSV, and writeRow joins the header names or a post's texts with the
 * format's separator and line end.
 */
#include "cli/delimited_post_writers.h"

#include "cli/control_characters.h"
#include "cli/post_fields.h"

namespace tieba::cli {
namespace {

template <typename Fields, typename Escape>
void writeRow(std::ostream& out, const Fields& fields, Escape escape, char separator,
              std::string_view lineEnd) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) {
            out << separator;
        }
        out << escape(field);
        first = false;
    }
    out << lineEnd;
}

} // namespace

std::string csvField(std::string_view utf8) {
    const std::string text = withoutControlCharacters(utf8, ControlUse::Export);
    // Fields without '"', ',', CR or LF stay unquoted; `say "hi", ok` becomes `"say ""hi"", ok"`.
    if (text.find_first_of("\",\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + '"';
}

std::string tsvField(std::string_view utf8) {
    std::string escaped;
    for (const char c : withoutControlCharacters(utf8, ControlUse::Export)) {
        switch (c) {
        // Backslash is doubled so that a literal backslash before a t stays apart from an escaped
        // tab: text \t comes out as \\t.
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void CsvWriter::begin() {
    writeRow(out_, postFieldNames, csvField, ',', "\r\n");
}

void CsvWriter::write(const forum::Post& post) {
    writeRow(out_, postFieldTexts(post), csvField, ',', "\r\n");
}

void TsvWriter::begin() {
    writeRow(out_, postFieldNames, tsvField, '\t', "\n");
}

void TsvWriter::write(const forum::Post& post) {
    writeRow(out_, postFieldTexts(post), tsvField, '\t', "\n");
}

} // namespace tieba::cli
