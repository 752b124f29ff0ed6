/*
 * Checks the builders of the web search request: searchAddress places base, kw, qw and pn
 * unchanged into a fixed set of query keys, and searchBody wraps the word in a UTF-8 form body.
 * Search options change only sm, un and only_thread.
 */
#include "forum/search_request.h"

#include <gtest/gtest.h>

namespace tieba::forum {
namespace {

TEST(SearchRequest, DefaultOptionsGiveTheWindowsAddressAndBody) {
    // Arguments go in as given, neither encoded nor trimmed, so " 3" stays " 3" and empty values
    // leave empty keys.
    EXPECT_EQ(searchAddress("http://h", "%D6%D0", "%41%31", "2"),
              "http://h/f/search/res?isnew=1&kw=%D6%D0&qw=%41%31&rn=10&un=&sm=1&sd=&ed=&pn=2");
    EXPECT_EQ(searchAddress("http://h", "", "", " 3"),
              "http://h/f/search/res?isnew=1&kw=&qw=&rn=10&un=&sm=1&sd=&ed=&pn= 3");
    EXPECT_EQ(searchBody("%E4%B8%AD"), "ie=utf-8&word=%E4%B8%AD");
    EXPECT_EQ(searchBody(""), "ie=utf-8&word=");
}

TEST(SearchRequest, SortThreadsOnlyAndAuthorChangeOnlyTheirKeys) {
    struct Case {
        SearchOptions options;
        const char* tail;
    };
    // Oldest, Newest and Relevance give sm values 0, 1 and 2.
    const Case cases[] = {
        {{SortOrder::Oldest, false, ""}, "un=&sm=0&sd=&ed=&pn=1"},
        {{SortOrder::Newest, false, ""}, "un=&sm=1&sd=&ed=&pn=1"},
        {{SortOrder::Relevance, false, ""}, "un=&sm=2&sd=&ed=&pn=1"},
        {{SortOrder::Newest, true, ""}, "un=&sm=1&sd=&ed=&pn=1&only_thread=1"},
        {{SortOrder::Newest, false, "%D6%D0"}, "un=%D6%D0&sm=1&sd=&ed=&pn=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchAddress("http://h", "a", "b", "1", c.options),
                  std::string("http://h/f/search/res?isnew=1&kw=a&qw=b&rn=10&") + c.tail);
    }
}

} // namespace
} // namespace tieba::forum
