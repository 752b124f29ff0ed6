/*
 * Writes posts into an xlsx workbook through libxlsxwriter, one row per post. begin() opens the
 * workbook, makes the header and time formats and adds the first sheet. write() turns each field
 * into a cell, choosing date, link, number or text by field name and content. end() sets column
 * widths on every sheet and closes the workbook, which is when the file is built. Column widths
 * are kept once per field and shared by all sheets, growing as wider texts arrive.
 */
#include "cli/xlsx_post_writer.h"

#include "cli/post_fields.h"
#include "cli/terminal_cells.h"
#include "cli/xml_safe_text.h"
#include "forum/forum_time_point.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tieba::cli {
namespace {

constexpr std::size_t excelMaxCharacters = 32767;
constexpr std::size_t excelMaxLinkLength = 2079;
constexpr std::uint32_t excelMaxLinksPerSheet = 65530;
constexpr int widestColumn = 80;
// Excel shows 15 significant digits; a longer number is kept whole as text.
constexpr std::int64_t largestExactNumber = 999'999'999'999'999;

// Fields anyone may have typed: never read as a number, whatever they hold.
bool isFreeText(std::string_view field) {
    return field == "title" || field == "bar" || field == "author" || field == "snippet";
}

// Turns a libxlsxwriter error code into XlsxWriteError, prefixed with what was being written and
// followed by the library's own message.
void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) {
        throw XlsxWriteError(std::string(what) + ": " + lxw_strerror(error));
    }
}

// Excel reads "_x0041_" in a cell as "A"; its own escape for the underscore keeps it literal.
std::string withOoxmlEscapesKept(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A literal "_x0041_" becomes "_x005F_x0041_", which Excel reads back as the underscore
        // followed by "x0041_".
        const bool escapeLike =
            text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && text[i + 6] == '_' &&
            std::all_of(text.begin() + static_cast<long>(i + 2),
                        text.begin() + static_cast<long>(i + 6),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        out += escapeLike ? "_x005F" : "";
        out.push_back(text[i]);
    }
    return out;
}

// At most Excel's 32,767 characters, cut at a character's start.
std::string cutToExcelLength(std::string text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only bytes that are not continuations (10xxxxxx) count. The byte that starts the
        // 32,768th character is where the text is cut, so no character is split.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 &&
            ++characters > excelMaxCharacters) {
            text.resize(i);
            break;
        }
    }
    return text;
}

std::string cellText(std::string_view field) {
    // The cut comes last, so the added "_x005F" escapes count toward Excel's limit.
    return cutToExcelLength(withOoxmlEscapesKept(xmlSafeText(field)));
}

// A whole number written as Excel reads it back: no sign but "-", no leading zeros.
std::optional<std::int64_t> exactNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For example, "123" and "-45" pass, while "+5", "007", "-0", "1.5" and any number of 16
    // digits or more stay text.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        (text.size() > 1 && text[0] == '0') || text.rfind("-0", 0) == 0 ||
        value > largestExactNumber || value < -largestExactNumber) {
        return std::nullopt;
    }
    return value;
}

// The forum's wall clock, as Excel has no zones.
std::optional<lxw_datetime> forumDateTime(std::string_view isoTime) {
    using namespace std::chrono;
    const auto point = forum::timePointOfIsoTime(isoTime);
    if (!point) {
        return std::nullopt;
    }
    const sys_seconds local = *point + forum::forumUtcOffset;
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    // Times outside years 1900 to 9999 give no date, and the caller then writes the field as text.
    if (date.year() < year{1900} || date.year() > year{9999}) {
        return std::nullopt;
    }
    return lxw_datetime{static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())),
                        static_cast<int>(clock.hours().count()),
                        static_cast<int>(clock.minutes().count()),
                        static_cast<double>(clock.seconds().count())};
}

bool isWebLink(std::string_view text) {
    return (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) &&
           text.size() <= excelMaxLinkLength;
}

} // namespace

XlsxWriter::XlsxWriter(std::string path) : path_(std::move(path)), widths_(postFieldCount, 0) {
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // Scratch files go into the output's own folder, or the working folder when the path names
    // none.
    scratchFolder_ = folder.empty() ? std::string(".") : folder.string();
}

XlsxWriter::~XlsxWriter() {
    if (workbook_ != nullptr) {
        // Not ended: the output is being abandoned; closing still frees the scratch files.
        workbook_close(workbook_);
    }
}

void XlsxWriter::begin() {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // tmpdir points into scratchFolder_, so that string must not change while the workbook is
    // open.
    options.tmpdir = scratchFolder_.data();
    workbook_ = workbook_new_opt(path_.c_str(), &options);
    if (workbook_ == nullptr) {
        throw XlsxWriteError("cannot start a workbook at " + path_);
    }
    // Both formats must exist before addSheet, which writes the header with headerFormat_.
    headerFormat_ = workbook_add_format(workbook_);
    format_set_bold(headerFormat_);
    timeFormat_ = workbook_add_format(workbook_);
    format_set_num_format(timeFormat_, "yyyy-mm-dd hh:mm");
    addSheet();
}

void XlsxWriter::addSheet() {
    // Sheets are named "posts", then "posts 2", "posts 3" and so on, since sheets_ has not yet
    // grown when the name is made.
    const std::string name =
        sheets_.empty() ? std::string("posts") : "posts " + std::to_string(sheets_.size() + 1);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.c_str());
    if (sheet == nullptr) {
        throw XlsxWriteError("cannot add the sheet " + name);
    }
    sheets_.push_back(sheet);
    for (std::size_t i = 0; i < postFieldCount; ++i) {
        const std::string header(postFieldNames[i]);
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), header.c_str(),
                                     headerFormat_),
              "writing the header row");
        widths_[i] = std::max(widths_[i], cellWidth(header) + 2);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The header is row 0 and link counting is per sheet, so both start again on each new sheet.
    row_ = 0;
    links_ = 0;
}

void XlsxWriter::write(const forum::Post& post) {
    // If the last row written is the sheet's final row (LXW_ROW_MAX - 1), the next post goes to
    // row 1 of a new sheet.
    if (row_ + 1 >= LXW_ROW_MAX) {
        addSheet();
    }
    ++row_;
    lxw_worksheet* sheet = sheets_.back();
    const auto texts = postFieldTexts(post);
    for (std::size_t i = 0; i < postFieldCount; ++i) {
        const std::string_view field = postFieldNames[i];
        const auto column = static_cast<lxw_col_t>(i);
        const std::string text = cellText(texts[i]);
        if (text.empty()) {
            continue; // a blank cell
        }
        int shownWidth = cellWidth(text);
        if (field == "time") {
            // A time that does not parse, or falls outside the date range, falls through to the
            // text write below.
            if (auto dateTime = forumDateTime(texts[i])) {
                check(worksheet_write_datetime(sheet, row_, column, &*dateTime, timeFormat_),
                      "writing a time");
                widths_[i] = std::max(widths_[i], 16 + 2); // "2024-08-05 16:45"
                continue;
            }
        } else if (field == "address" && isWebLink(text) && links_ < excelMaxLinksPerSheet) {
            check(worksheet_write_url(sheet, row_, column, text.c_str(), nullptr),
                  "writing a link");
            ++links_;
            widths_[i] = std::max(widths_[i], std::min(widestColumn, shownWidth + 2));
            continue;
        } else if (!isFreeText(field)) {
            if (const auto number = exactNumber(text)) {
                check(worksheet_write_number(sheet, row_, column, static_cast<double>(*number),
                                             nullptr),
                      "writing a number");
                // Numbers have at most 16 characters, so their width needs no cap at widestColumn.
                widths_[i] = std::max(widths_[i], shownWidth + 2);
                continue;
            }
        }
        check(worksheet_write_string(sheet, row_, column, text.c_str(), nullptr), "writing a text");
        widths_[i] = std::max(widths_[i], std::min(widestColumn, shownWidth + 2));
    }
}

void XlsxWriter::end() {
    for (lxw_worksheet* sheet : sheets_) {
        for (std::size_t i = 0; i < postFieldCount; ++i) {
            const auto column = static_cast<lxw_col_t>(i);
            worksheet_set_column(sheet, column, column, widths_[i], nullptr);
        }
    }
    lxw_workbook* workbook = workbook_;
    // workbook_ is cleared before closing, so the destructor never closes it a second time, even
    // when close fails and check throws.
    workbook_ = nullptr;
    check(workbook_close(workbook), ("writing " + path_).c_str());
}

} // namespace tieba::cli
