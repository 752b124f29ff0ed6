// Writes the same awkward posts in every export format, for check_post_writers_with_python.py to
// read back with Python's json and csv modules:
//   <directory>/posts.{jsonl,json,csv,tsv}  the posts
//   <directory>/empty.{jsonl,json,csv,tsv}  no posts at all
//   <directory>/posts.hex                   the posts' raw fields, one post a line:
//     <title> <address> <bar> <author> <time> <snippet> as hex bytes ("-" when empty),
//     then tid and pid ("none" when absent) and page in decimal.
#include "cli/post_writers.h"
#include "tests/support/hex_dump.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tieba::forum::Post;
using namespace std::string_literals;

// Each post carries text a writer must quote or escape: double quotes and commas, a tab, LF, CRLF
// and a lone CR, and literal backslashes. It also holds terminal escape sequences, C0, DEL and C1
// characters, a NUL kept by the s suffix, invalid UTF-8, an encoded surrogate, a line separator,
// an author starting with '=' and padding spaces.
std::vector<Post> awkwardPosts() {
    return {
        {.title = "say \"hi\", all",
         .address = "http://tieba.baidu.com/p/7?pid=8&cid=0#8",
         .bar = "李毅",
         .author = "tab\there",
         .time = "2024-08-05T16:45:00+08:00",
         .snippet = "line one\nline two\r\nline three\rend",
         .tid = 7,
         .pid = 8,
         .cid = std::nullopt,
         .page = 1},
        {.title = "C:\\path\\to\\",
         .address = "http://h/p/1",
         .bar = "cr\ronly",
         .author = "",
         .time = "",
         .snippet = "literal \\t and \\n and \\\\",
         .tid = std::nullopt,
         .pid = std::nullopt,
         .cid = std::nullopt,
         .page = 2},
        {.title = "\x1b[31mred\x1b[0m alert \x1b]0;owned\x07!",
         .address = "http://h/p/2?pid=3",
         .bar = "x\x01y\x7fz",
         .author = "c1\xc2\x85\xc2\x9b\x32Jx",
         .time = "2024-01-01T00:00:00+08:00",
         .snippet = "nul\0byte, bell\x07, esc\x1b"s,
         .tid = 9007199254740993, // past a double's exact integers
         .pid = 0,
         .cid = std::nullopt,
         .page = 3},
        {.title = "bad \xff\xfe bytes \xe4\xb8",
         .address = "http://h/p/4",
         .bar = "吧\xe2\x80\xa8sep",
         .author = "中文作者，全角",
         .time = "",
         .snippet = "\xed\xa0\x80 surrogate",
         .tid = 1,
         .pid = 2,
         .cid = std::nullopt,
         .page = 10},
        {.title = "\"\"",
         .address = "http://h/p/5",
         .bar = "comma,bar",
         .author = "=cmd|' /C calc'!A0",
         .time = "",
         .snippet = "  spaced  ",
         .tid = 5,
         .pid = 6,
         .cid = std::nullopt,
         .page = 1},
    };
}

// An absent tid or pid is written as 'none', so every line of the hex file has nine fields.
std::string numberText(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : "none";
}

// The raw fields go out as hex, so NUL, CR and invalid UTF-8 reach the checker unchanged, for
// comparison with what it reads back from each format.
void writeRaw(const std::string& path, const std::vector<Post>& posts) {
    using tieba::testing::hexBytes;
    std::ofstream out(path, std::ios::binary);
    for (const Post& p : posts) {
        out << hexBytes(p.title) << ' ' << hexBytes(p.address) << ' ' << hexBytes(p.bar) << ' '
            << hexBytes(p.author) << ' ' << hexBytes(p.time) << ' ' << hexBytes(p.snippet) << ' '
            << numberText(p.tid) << ' ' << numberText(p.pid) << ' ' << p.page << '\n';
    }
}

// Drives the writer as begin, one write per post, then end, passing 80 and English as
// makePostWriter's remaining arguments.
void writeFormat(const std::string& path, tieba::cli::OutputFormat format,
                 const std::vector<Post>& posts) {
    std::ofstream out(path, std::ios::binary);
    const auto writer =
        tieba::cli::makePostWriter(format, out, 80, tieba::cli::MessageLanguage::English);
    writer->begin();
    for (const Post& p : posts) {
        writer->write(p);
    }
    writer->end();
}

} // namespace

// Exits 2 with a usage line unless given exactly one argument. The directory must already exist,
// since nothing here creates it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: post_writers_dump <directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::vector<Post> posts = awkwardPosts();
    writeRaw(directory + "/posts.hex", posts);
    using tieba::cli::OutputFormat;
    const std::pair<OutputFormat, const char*> formats[] = {
        {OutputFormat::Jsonl, "jsonl"},
        {OutputFormat::Json, "json"},
        {OutputFormat::Csv, "csv"},
        {OutputFormat::Tsv, "tsv"},
    };
    // Each format is written twice, once with the posts and once with none, so the checker also
    // sees what begin and end alone produce.
    for (const auto& [format, extension] : formats) {
        writeFormat(directory + "/posts." + extension, format, posts);
        writeFormat(directory + "/empty." + extension, format, {});
    }
    return 0;
}
