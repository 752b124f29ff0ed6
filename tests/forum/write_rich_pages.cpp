// Writes the fake forum's rich result pages in their variants into a folder, as <name>.html,
// for check_reader_against_html5lib.py.
// Usage: write_rich_pages <folder>
#include "tests/fake_forum/rich_result_page_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using tieba::fakeforum::LinkAttributes;
using tieba::fakeforum::RichPageShape;

// Pairs the base name of an output file with the shape that buildRichResultPage renders into it.
struct NamedShape {
    const char* name;
    RichPageShape shape;
};

RichPageShape shape(LinkAttributes attributes, bool crlf, bool upperCase, int oddEvery,
                    int hitCount, int pageNumber, std::optional<int> lastPage) {
    RichPageShape s;
    s.linkAttributes = attributes;
    s.crlfLines = crlf;
    s.upperCaseTags = upperCase;
    s.oddEvery = oddEvery;
    s.hitCount = hitCount;
    s.pageNumber = pageNumber;
    s.lastPage = lastPage;
    // Only pages with more than 20 hits get a snippet filler of 30. Here that is mixed_odd_hits,
    // with 60 hits; every other page has 10 hits or fewer and gets 0.
    s.snippetFiller = hitCount > 20 ? 30 : 0;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_rich_pages <folder>\n");
        return 2;
    }
    // The first entry leaves every field at its RichPageShape default. The last asks for zero hits
    // and has no last page.
    const NamedShape pages[] = {
        {"as_window_cuts", RichPageShape{}},
        {"data_first_crlf", shape(LinkAttributes::DataFirst, true, false, 0, 10, 2, 76)},
        {"data_after_href_capitals",
         shape(LinkAttributes::DataAfterHref, false, true, 0, 10, 3, 9)},
        {"mixed_odd_hits", shape(LinkAttributes::Mixed, true, true, 2, 60, 5, 1234)},
        {"odd_hits_no_data_tid", shape(LinkAttributes::AsWindowCuts, false, false, 1, 7, 1, 76)},
        {"no_last_page_link", shape(LinkAttributes::Mixed, false, false, 3, 10, 76, std::nullopt)},
        {"no_result", shape(LinkAttributes::AsWindowCuts, false, false, 0, 0, 1, std::nullopt)},
    };
    for (const NamedShape& page : pages) {
        // The folder and the name are joined with "/", so the folder must already exist, because
        // ofstream does not create folders.
        const std::string path = std::string(argv[1]) + "/" + page.name + ".html";
        // Binary mode writes the builder's line ends byte for byte, so the crlf variants keep
        // their CR LF pairs.
        std::ofstream out(path, std::ios::binary);
        out << tieba::fakeforum::buildRichResultPage(page.shape);
        // A path that cannot be opened also leaves the stream failed, so this one check catches
        // both a bad path and a failed write.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return 0;
}
