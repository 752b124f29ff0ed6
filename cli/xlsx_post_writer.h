#pragma once

#include "cli/post_writer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// -f xlsx: a workbook that Excel, LibreOffice and WPS open as it is. A header row, bold and
// frozen; every field in a cell of its kind: texts as texts (never formulas, whatever they start
// with), numbers as numbers, `time` as a date and time shown yyyy-mm-dd hh:mm in the forum's
// zone, `address` as a link; columns as wide as their texts (Chinese characters count two).
namespace tieba::cli {

// libxlsxwriter's own words for what failed (a full disk, a folder that went away).
class XlsxWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// libxlsxwriter writes a file by name, not a stream: give it the output file's temporary path.
// Rows go to disk as they come (its constant-memory mode, its own scratch files beside the
// output), so memory stays flat; the workbook is put together by end(), which throws
// XlsxWriteError when it cannot be written. Past Excel's last row a new sheet begins.
class XlsxWriter : public PostWriter {
public:
    explicit XlsxWriter(std::string path);
    ~XlsxWriter() override;
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    void begin() override;
    void write(const forum::Post& post) override;
    void end() override;

private:
    void addSheet();

    std::string path_;
    std::string scratchFolder_;
    lxw_workbook* workbook_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    lxw_format* headerFormat_ = nullptr;
    lxw_format* timeFormat_ = nullptr;
    std::uint32_t row_ = 0;   // the last row written on the current sheet
    std::uint32_t links_ = 0; // links on the current sheet
    std::vector<int> widths_; // per field, in cells
};

} // namespace tieba::cli
