#include "app/search_client.h"

#include "app/forum_address.h"
#include "app/gbk_qstring.h"
#include "app/main_window.h"
#include "app/result_list.h"
#include "app/search_outcome_text.h"
#include "app/search_state.h"
#include "app/status_strip.h"
#include "extract/extract_all_between.h"
#include "forum/post_link.h"
#include "forum/post_path.h"
#include "forum/result_page_cuts.h"
#include "platform/event_pump.h"
#include "text/codepage_conversion.h"
#include "web/access_web_page.h"
#include "web/exchange_web_page.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <string>

namespace tieba {
namespace {

using forum::Road;
using forum::SearchOutcome;

// The client interface is asked for as many posts a page as the web search, so that its page N
// covers the same hits as the web's page N.
constexpr int kClientPostsPerPage = 10;

// A busy cursor while a request runs; nested requests stack and unstack their own.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

Text pageNumberText(PageSource pageSource, const MainWindow& window) {
    if (pageSource == PageSource::PageBox) {
        return toGbk(window.pageBox()->text());
    }
    return std::to_string(searchState().pageNumber);
}

// The client interface needs a page number from 1; the web search takes the text as it stands.
std::int64_t clientPageOf(const Text& pageText) {
    return forum::decimalNumber(trimBlanks(pageText)).value_or(0);
}

// Waits with the window's events running; closing the window ends the wait at once. The web
// request is what the search state keeps of each search.
forum::SearchWaiting windowWaiting(const MainWindow& window) {
    const std::stop_token closing = window.closingToken();
    return {
        [closing](Road road, WebRequest request) {
            if (road == Road::Web) {
                SearchState& state = searchState();
                state.searchAddress = request.address;
                state.postBody = textOf(request.body);
            }
            request.stop = closing;
            return exchangeWebPage(std::move(request));
        },
        [closing](std::chrono::milliseconds pause) {
            platform::EventPump& pump = platform::currentEventPump();
            const auto until = platform::EventPump::Clock::now() + pause;
            while (!closing.stop_requested() && platform::EventPump::Clock::now() < until) {
                pump.waitForEvents(until);
                pump.dispatchPending();
            }
        },
    };
}

bool windowIsClosing(const SearchOutcome& outcome) {
    return outcome.cancelled();
}

// The status bar's part 0 tells a refusal, a verification page or a failed request apart from a
// page without results, and says when the rows come from the client interface; a listing from
// the web clears such a note again.
void showSearchNote(MainWindow& window, const SearchOutcome& outcome) {
    if (const std::optional<Text> note = searchNoteText(outcome)) {
        window.statusStrip()->showSearchNote(fromGbk(*note));
    } else {
        window.statusStrip()->clearSearchNote();
    }
}

void addRows(MainWindow& window) {
    SearchState& state = searchState();
    ResultList* list = window.resultList();
    for (std::size_t index = 0; index < state.titles.size() && index < state.links.size();
         ++index) {
        state.listPosition = static_cast<std::int32_t>(index + 1);
        auto* row = new QTreeWidgetItem(list);
        state.currentRow = list->indexOfTopLevelItem(row);
        row->setText(0, fromGbk(state.titles[index]));
        row->setText(1, fromGbk(state.links[index]));
    }
}

// The client interface's hits as the window lists the web's: GBK titles and the post's path,
// which the copy menu puts after the forum's address.
void listClientPosts(MainWindow& window, const std::vector<forum::Post>& posts) {
    SearchState& state = searchState();
    state.links.clear();
    state.titles.clear();
    for (const forum::Post& post : posts) {
        state.links.push_back(forum::postPath(post.tid, post.pid, post.cid));
        state.titles.push_back(utf8ToGbk(post.title));
    }
    addRows(window);
}

void listPage(MainWindow& window, PageSource pageSource) {
    const SearchOutcome outcome = runSearchRequest(window, pageSource);
    if (windowIsClosing(outcome)) {
        return;
    }
    showSearchNote(window, outcome);
    if (outcome.answeredBy == Road::Client) {
        listClientPosts(window, outcome.posts);
    } else {
        fillResultList(window);
    }
}

void clearListIfAsked(MainWindow& window) {
    if (window.clearBeforeSearch()->isChecked()) {
        window.resultList()->clear();
    }
}

} // namespace

SearchOutcome runSearchRequest(MainWindow& window, PageSource pageSource) {
    const Text barName = toGbk(window.barNameBox()->text());
    const Text target = toGbk(window.targetBox()->text());
    const Text pageText = pageNumberText(pageSource, window);

    forum::SearchQuery query;
    query.barName = gbkToUtf8(barName);
    query.target = gbkToUtf8(target);
    query.page = clientPageOf(pageText);
    query.roads = {Road::Web, Road::Client};
    query.windowForm = forum::WindowWebForm{barName, target, pageText};

    forum::SearchSettings settings;
    settings.webAddress = forumBaseAddress();
    settings.clientAddress = forumClientAddress();
    settings.clientPostsPerPage = kClientPostsPerPage;
    settings.readWebPosts = false; // the window lists the web page through its own cuts

    const BusyCursor busy;
    SearchOutcome outcome = forum::searchPage(query, settings, windowWaiting(window));
    if (!windowIsClosing(outcome)) {
        const bool timedOut = !outcome.failures.empty() &&
                              outcome.failures.front().road == Road::Web &&
                              outcome.failures.front().reason == forum::Reason::TimedOut;
        searchState().pageText = timedOut ? Text(kTimeOutMessage) : textOf(outcome.webPage);
    }
    return outcome;
}

void loadResults(MainWindow& window) {
    clearListIfAsked(window);
    searchState().pageNumber = 1;
    listPage(window, PageSource::PageBox);
}

void previousPage(MainWindow& window) {
    clearListIfAsked(window);
    --searchState().pageNumber;
    listPage(window, PageSource::PageNumber);
}

void nextPage(MainWindow& window) {
    clearListIfAsked(window);
    ++searchState().pageNumber;
    listPage(window, PageSource::PageNumber);
}

void fillResultList(MainWindow& window) {
    SearchState& state = searchState();
    extractAllBetween(state.pageText, forum::resultPage::kLinkLeft, forum::resultPage::kLinkRight,
                      state.links);
    extractAllBetween(state.pageText, forum::resultPage::kTitleLeft, forum::resultPage::kTitleRight,
                      state.titles);
    addRows(window);
}

void readSearchInfo(MainWindow& window) {
    const SearchOutcome outcome = runSearchRequest(window, PageSource::PageBox);
    if (windowIsClosing(outcome)) {
        return;
    }
    StatusStrip* status = window.statusStrip();
    if (outcome.answeredBy == Road::Client) {
        const auto& lastPage = outcome.facts.lastPage;
        window.lastPageLabel()->setText(lastPage ? QString::number(*lastPage) : QString());
        status->setPartText(0, fromGbk(clientSummaryText(outcome)));
        return;
    }
    const Text& page = searchState().pageText;
    window.lastPageLabel()->setText(fromGbk(forum::resultPage::lastPageNumber(page)));
    if (const std::optional<Text> note = searchNoteText(outcome)) {
        status->showSearchNote(fromGbk(*note));
    } else {
        status->setPartText(0, fromGbk(outcome.facts.navigation));
    }
}

} // namespace tieba
