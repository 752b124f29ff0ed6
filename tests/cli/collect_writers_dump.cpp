// Writes awkward posts as xlsx and as an Atom feed, for check_collect_writers_with_python.py to
// read back with openpyxl and xml.etree:
//   <directory>/posts.xlsx, posts.atom   the posts
//   <directory>/empty.xlsx, empty.atom   no posts at all
//   <directory>/posts.fields             the exported field names on the first line, then each
//                                        post's field texts as hex bytes ("-" when empty)
// The feed's search is "搜索 & <目标>" in the bar "李毅", updated 2024-08-06T00:00:00Z.
#include "cli/atom_post_writer.h"
#include "cli/post_fields.h"
#include "cli/xlsx_post_writer.h"
#include "tests/support/hex_dump.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tieba::forum::Post;
using namespace std::string_literals;

// Builds a post in bar 李毅 on page 1, with an address made from its ids. A missing tid or cid shows
// as 0 and a missing pid as nothing, so tid 7, pid 8, cid 9 gives .../p/7?pid=8&cid=9.
Post post(std::string title, std::string snippet, std::string time, std::optional<std::int64_t> tid,
          std::optional<std::int64_t> pid, std::optional<std::int64_t> cid, std::string author) {
    Post p;
    p.title = std::move(title);
    p.snippet = std::move(snippet);
    p.time = std::move(time);
    p.tid = tid;
    p.pid = pid;
    p.cid = cid;
    p.author = std::move(author);
    p.bar = "李毅";
    p.address = "http://tieba.example/p/" + (tid ? std::to_string(*tid) : "0") +
                "?pid=" + (pid ? std::to_string(*pid) : "") +
                "&cid=" + (cid ? std::to_string(*cid) : "0");
    p.page = 1;
    return p;
}

// The posts hold text beginning with =, +, - or @ that a spreadsheet reads as a formula, markup
// characters, every line-break style, control and escape bytes, a noncharacter, bytes that are not
// UTF-8, numbers with leading zeros or many digits, a time that is no time, and a 40000-character
// snippet, longer than the 32767 characters an xlsx cell holds.
std::vector<Post> awkwardPosts() {
    // The s suffix makes the fourth snippet a std::string, so the embedded NUL and the bytes after
    // it are kept rather than ending the text.
    std::vector<Post> posts = {
        post("=1+1", "+SUM(A1:A2)", "2024-08-05T16:45:00+08:00", 9117888152, 150718967291,
             std::nullopt, "@作者"),
        post("-2", "=HYPERLINK(\"http://x\",\"y\")", "2024-01-01T00:00:59+08:00", 7, 8, 9,
             "中文作者，全角"),
        post("<tag> & \"quotes\" 'apos'", "line one\nline two\r\nline three\rend",
             "2024-08-05T08:45:00Z", 1, 2, std::nullopt, ""),
        post("\x1b[31mred\x1b[0m bell\x07 \xef\xbf\xbe nonchar", "nul\0byte\x01, \xff\xfe bad"s, "",
             std::nullopt, std::nullopt, std::nullopt, "x\x7fy"),
        post("_x0041_ stays as typed", "0123 leading zero, 1e5, 12345678901234567890", "not a time",
             9007199254740993, 0, std::nullopt, "A"),
        post(std::string(60, 'w') + "很长的中文标题很长的中文标题很长的中文标题很长的中文标题",
             std::string(40000, 'x'), "2024-02-29T23:59:00+08:00", 3, 4, 5, "B"),
    };
    // Set after construction so that this one post has an address that is not a link and a page
    // other than 1.
    posts[4].address = "not a link";
    posts[4].page = 12;
    return posts;
}

// Writes one space-separated line of field names, then one line per post holding the
// postFieldTexts in the same order, so each text pairs with its name by position.
void writeFields(const std::string& path, const std::vector<Post>& posts) {
    // Binary mode keeps the bytes as written, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < tieba::cli::postFieldCount; ++i) {
        out << (i ? " " : "") << tieba::cli::postFieldNames[i];
    }
    out << '\n';
    for (const Post& p : posts) {
        const auto texts = tieba::cli::postFieldTexts(p);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            out << (i ? " " : "") << tieba::testing::hexBytes(texts[i]);
        }
        out << '\n';
    }
}

// Drives either writer through the PostWriter base in one sequence. With no posts only begin and
// end run, and that is what the empty outputs hold.
void writeAll(tieba::cli::PostWriter& writer, const std::vector<Post>& posts) {
    writer.begin();
    for (const Post& p : posts) {
        writer.write(p);
    }
    writer.end();
}

void writeFeed(const std::string& path, const std::vector<Post>& posts) {
    std::ofstream out(path, std::ios::binary);
    const tieba::cli::AtomFeedHeading heading{
        "搜索 & <目标>", "李毅",
        std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2024} / 8 / 6}}};
    // The writer is declared after the stream, so it is destroyed first and anything it writes on
    // destruction still reaches the open file.
    tieba::cli::AtomWriter writer(out, heading);
    writeAll(writer, posts);
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with status 2, like the usage errors of the command-line
    // parser.
    if (argc != 2) {
        std::fprintf(stderr, "usage: collect_writers_dump <directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::vector<Post> posts = awkwardPosts();
    writeFields(directory + "/posts.fields", posts);
    // Each pass writes an xlsx and Atom pair, once for the awkward posts and once with none. The
    // workbook goes out of scope at the end of its pass.
    for (const auto& [name, content] :
         {std::pair{"posts", posts}, std::pair{"empty", std::vector<Post>{}}}) {
        tieba::cli::XlsxWriter workbook(directory + "/" + name + ".xlsx");
        writeAll(workbook, content);
        writeFeed(directory + "/" + name + ".atom", content);
    }
    return 0;
}
