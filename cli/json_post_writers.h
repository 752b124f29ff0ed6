#pragma once

#include "cli/post_writer.h"

#include <ostream>
#include <string>

// JSON output: the post fields as keys in export order, tid and pid numbers or null, page a number.
namespace tieba::cli {

// One post as one line of JSON, without the line end. Ill-formed UTF-8 becomes U+FFFD; besides
// the C0 controls JSON requires escaped, DEL, C1 controls and U+2028/U+2029 are escaped too, so
// that no reader splits a line inside an object and no raw control reaches a terminal.
std::string postJsonLine(const forum::Post& post);

// jsonl: one object per line.
class JsonLinesWriter : public PostWriter {
public:
    explicit JsonLinesWriter(std::ostream& out) : out_(out) {}
    void begin() override {}
    void write(const forum::Post& post) override;
    void end() override {}

private:
    std::ostream& out_;
};

// json: one array, opened by begin() and closed by end(); "[]" when no post came.
class JsonArrayWriter : public PostWriter {
public:
    explicit JsonArrayWriter(std::ostream& out) : out_(out) {}
    void begin() override;
    void write(const forum::Post& post) override;
    void end() override;

private:
    std::ostream& out_;
    bool empty_ = true;
};

} // namespace tieba::cli
