#pragma once

#include "cli/post_writer.h"

#include <ostream>
#include <string>
#include <string_view>

// CSV and TSV output: a header row of the field names, then one row per post. Every field first
// loses escape sequences and control characters other than tab, CR and LF (see
// control_characters.h): a spreadsheet or `cat` should never see them raw.
namespace tieba::cli {

// RFC 4180: a field holding '"', ',', CR or LF is quoted, its quotes doubled.
std::string csvField(std::string_view utf8);

// Backslash, tab, LF and CR written as \\, \t, \n and \r, so that a row is one line.
std::string tsvField(std::string_view utf8);

// csv: comma separated, CRLF line ends.
class CsvWriter : public PostWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void begin() override;
    void write(const forum::Post& post) override;
    void end() override {}

private:
    std::ostream& out_;
};

// tsv: tab separated, LF line ends.
class TsvWriter : public PostWriter {
public:
    explicit TsvWriter(std::ostream& out) : out_(out) {}
    void begin() override;
    void write(const forum::Post& post) override;
    void end() override {}

private:
    std::ostream& out_;
};

} // namespace tieba::cli
