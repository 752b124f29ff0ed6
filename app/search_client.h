#pragma once

#include "forum/search_engine.h"

// The handlers of the four buttons: each asks the forum's search engine for a page and shows
// what it got.
namespace tieba {

class MainWindow;

// Where the "pn" value of a request comes from.
enum class PageSource { PageBox, PageNumber };

// Searches the page for the bar name and target in the window: the web search with the window's
// own request first, then, when that is refused and a bar is named, the client interface. Keeps
// the web request and the web page in the search state. Window events run while it encodes and
// waits, so another handler can run to its end inside it. Closing the window cancels the request
// at once (outcome.cancelled()); the handler must then leave the window alone.
forum::SearchOutcome runSearchRequest(MainWindow& window, PageSource pageSource);

void loadResults(MainWindow& window);    // "载入": the page in the page box; pageNumber becomes 1
void previousPage(MainWindow& window);   // "上一页": pageNumber - 1
void nextPage(MainWindow& window);       // "下一页": pageNumber + 1
void readSearchInfo(MainWindow& window); // "读取信息": navigation text and last page number

// Cuts links and titles out of the last web page and adds a row for each hit.
void fillResultList(MainWindow& window);

} // namespace tieba
