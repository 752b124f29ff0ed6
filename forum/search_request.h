#pragma once

#include "text/gbk_text.h"

#include <string_view>

// The forum's post search as the window asks it: a POST to /f/search/res with the query in the
// address and the bar name again in the form body.
namespace tieba::forum {

// Order of the hits: the forum's "sm" value.
enum class SortOrder { Oldest = 0, Newest = 1, Relevance = 2 };

struct SearchOptions {
    SortOrder sort = SortOrder::Newest;
    bool threadsOnly = false; // thread starts only: "&only_thread=1" at the end of the address
    Text encodedAuthor;       // one author's posts only: the "un" value, percent-encoded GBK
};

// Joins the search address from percent-encoded bar name and target and the page text, which
// goes in as it stands. With default options this is the window's address:
//   ("http://h", "%D6%D0", "%41%31", "2")
//     => "http://h/f/search/res?isnew=1&kw=%D6%D0&qw=%41%31&rn=10&un=&sm=1&sd=&ed=&pn=2"
Text searchAddress(std::string_view baseAddress, std::string_view encodedBarName,
                   std::string_view encodedTarget, std::string_view pageText,
                   const SearchOptions& options = {});

// The form body from the percent-encoded UTF-8 bar name: "%E4%B8%AD" => "ie=utf-8&word=%E4%B8%AD"
Text searchBody(std::string_view encodedUtf8BarName);

} // namespace tieba::forum
