// Prints what readResultPage reads from each page file, one JSON object a line, for
// check_reader_against_html5lib.py to compare with its own reading:
//   {"file": ..., "lastPage": 76 or null, "posts": [{"title": ..., ..., "tid": 1 or null}, ...]}
// A file beside a page named as the page but ending in .content-type holds the Content-Type
// header the page is read with: page.html, page.content-type.
// Usage: result_page_dump <base address> <page number> <page file>...
#include "forum/result_page_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Texts are UTF-8 already; only quotes, backslashes and control characters need escapes.
std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

template <typename Number>
std::string jsonNumber(const std::optional<Number>& number) {
    return number ? std::to_string(*number) : "null";
}

std::string postJson(const tieba::forum::Post& post) {
    return "{\"title\": " + jsonString(post.title) + ", \"address\": " + jsonString(post.address) +
           ", \"bar\": " + jsonString(post.bar) + ", \"author\": " + jsonString(post.author) +
           ", \"time\": " + jsonString(post.time) + ", \"snippet\": " + jsonString(post.snippet) +
           ", \"tid\": " + jsonNumber(post.tid) + ", \"pid\": " + jsonNumber(post.pid) +
           ", \"cid\": " + jsonNumber(post.cid) + ", \"page\": " + std::to_string(post.page) + "}";
}

// The first line of the page's .content-type file, or nullopt without one.
std::optional<std::string> contentTypeBeside(const std::string& pagePath) {
    std::ifstream in(std::filesystem::path(pagePath).replace_extension(".content-type"));
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: result_page_dump <base address> <page number> <page>...\n");
        return 2;
    }
    const std::string baseAddress = argv[1];
    const int pageNumber = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::ostringstream content;
        content << in.rdbuf();
        const std::optional<std::string> contentType = contentTypeBeside(argv[i]);
        const tieba::forum::ResultPageReading reading =
            tieba::forum::readResultPage(content.str(), baseAddress, pageNumber, contentType);
        std::string line = "{\"file\": " + jsonString(argv[i]) +
                           ", \"lastPage\": " + jsonNumber(reading.lastPage) + ", \"posts\": [";
        for (std::size_t p = 0; p < reading.posts.size(); ++p) {
            line += (p == 0 ? "" : ", ") + postJson(reading.posts[p]);
        }
        std::printf("%s]}\n", line.c_str());
    }
    return 0;
}
