#include "app/search_client.h"

#include "app/forum_address.h"
#include "app/gbk_qstring.h"
#include "app/main_window.h"
#include "app/result_list.h"
#include "app/search_outcome_text.h"
#include "app/search_state.h"
#include "app/status_strip.h"
#include "extract/extract_all_between.h"
#include "forum/result_page_cuts.h"
#include "forum/search_request.h"
#include "text/percent_encoding.h"
#include "web/access_web_page.h"
#include "web/exchange_web_page.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <string>

namespace tieba {
namespace {

constexpr int kRowsPerPage = 9;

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

// The status bar's part 0 tells a refusal, a verification page or a failed request apart from a
// page without results; a page of the forum's own clears such a text again.
void showSearchOutcome(MainWindow& window, const SearchOutcome& outcome) {
    const std::optional<Text> text = searchOutcomeText(outcome.pageClass, outcome.status);
    StatusStrip* status = window.statusStrip();
    if (text) {
        status->setPartText(0, fromGbk(*text));
    } else if (isSearchOutcomeText(toGbk(status->partText(0)))) {
        status->setPartText(0, QString());
    }
}

bool windowIsClosing(const SearchOutcome& outcome) {
    return outcome.pageClass == forum::SearchPageClass::Cancelled;
}

void listPage(MainWindow& window, PageSource pageSource) {
    const SearchOutcome outcome = runSearchRequest(window, pageSource);
    if (windowIsClosing(outcome)) {
        return;
    }
    showSearchOutcome(window, outcome);
    fillResultList(window);
}

void clearListIfAsked(MainWindow& window) {
    if (window.clearBeforeSearch()->isChecked()) {
        window.resultList()->clear();
    }
}

} // namespace

SearchOutcome runSearchRequest(MainWindow& window, PageSource pageSource) {
    SearchState& state = searchState();
    const Text barName = percentEncode(toGbk(window.barNameBox()->text()));
    const Text target = percentEncode(toGbk(window.targetBox()->text()));
    const Text pageNumber = pageNumberText(pageSource, window);

    state.searchAddress = forum::searchAddress(forumBaseAddress(), barName, target, pageNumber);
    state.postBody = forum::searchBody(percentEncodeUtf8(toGbk(window.barNameBox()->text())));

    // What accessWebPage(searchAddress, 1, {}, {}, postBody) sends and returns, with the
    // exchange kept to tell what the answer was.
    WebRequest request;
    request.address = state.searchAddress;
    request.method = "POST";
    request.body = state.postBody;
    request.stop = window.closingToken();
    const BusyCursor busy;
    WebExchange exchange = exchangeWebPage(std::move(request));
    const SearchOutcome outcome{forum::classifySearchExchange(exchange), exchange.status};
    state.pageText = textOf(pageOf(std::move(exchange)));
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

    ResultList* list = window.resultList();
    for (int position = 1; position <= kRowsPerPage; ++position) {
        state.listPosition = position;
        const auto index = static_cast<std::size_t>(position) - 1;
        if (state.titles.size() <= index || state.links.size() <= index) {
            break;
        }
        auto* row = new QTreeWidgetItem(list);
        state.currentRow = list->indexOfTopLevelItem(row);
        row->setText(0, fromGbk(state.titles[index]));
        row->setText(1, fromGbk(state.links[index]));
    }
}

void readSearchInfo(MainWindow& window) {
    const SearchOutcome outcome = runSearchRequest(window, PageSource::PageBox);
    if (windowIsClosing(outcome)) {
        return;
    }
    const Text& page = searchState().pageText;
    const Text navigation = forum::resultPage::navigationText(page);
    window.lastPageLabel()->setText(fromGbk(forum::resultPage::lastPageNumber(page)));
    const std::optional<Text> text = searchOutcomeText(outcome.pageClass, outcome.status);
    window.statusStrip()->setPartText(0, fromGbk(text.value_or(navigation)));
}

} // namespace tieba
