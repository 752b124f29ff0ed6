// The four buttons and the list menu, against a fake forum server on 127.0.0.1.
#include "app/gbk_qstring.h"
#include "app/qt_event_pump.h"
#include "app/search_outcome_text.h"
#include "app/search_state.h"
#include "tests/app/test_forum_address.h"
#include "tests/app/window_test_support.h"
#include "tests/fake_forum/fake_client_search.h"
#include "tests/fake_forum/fake_forum_server.h"
#include "tests/fake_forum/result_page_builder.h"
#include "tests/support/gbk_literal.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tieba {
namespace {

using namespace std::chrono_literals;
using fakeforum::FakeForumServer;
using fakeforum::PageVariant;
using testing::click;
using testing::control;
using testing::qs;
using testing::type;

// Turns bytes in the forum's GBK encoding into a QString by way of the UTF-8 text that
// testing::utf8FromGbk gives, so GBK expectations can be compared with what the window shows.
QString fromGbkBytes(const std::string& gbk) {
    return QString::fromStdString(testing::utf8FromGbk(gbk));
}

// The rows of the list as (title, address) pairs.
std::vector<std::pair<QString, QString>> rows(const MainWindow& window) {
    // Column 0 of each top-level item is the title and column 1 the address; rows come out in list
    // order, so a comparison also checks order.
    std::vector<std::pair<QString, QString>> all;
    const ResultList* list = window.resultList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        all.emplace_back(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1));
    }
    return all;
}

// The rows the fake forum's page `pageNumber` lists, `count` of them.
std::vector<std::pair<QString, QString>> expectedRows(int pageNumber, int count,
                                                      const std::string& bar = "test",
                                                      const std::string& target = "A1") {
    // The shape carries the page number, bar and target that the fake forum's page builder used
    // for the request, so resultTitle and resultLink rebuild exactly the titles and links that
    // page held.
    fakeforum::ResultPageShape shape;
    shape.pageNumber = pageNumber;
    shape.barName = bar;
    shape.target = target;
    std::vector<std::pair<QString, QString>> all;
    // Results are numbered from 1: count 3 gives the first three results of that page, and count 0
    // gives an empty list.
    for (int i = 1; i <= count; ++i) {
        all.emplace_back(fromGbkBytes(fakeforum::resultTitle(shape, i)),
                         fromGbkBytes(fakeforum::resultLink(shape, i)));
    }
    return all;
}

// Reads the pn query value of the latest request the fake server saw.
std::string lastPn(const FakeForumServer& server) {
    const auto requests = server.requests();
    return requests.empty() ? std::string("<none>")
                            : fakeforum::queryValue(requests.back().target, "pn");
}

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort() {
    // Listening on port 0 lets the system pick a free port; the port is read and the listener
    // closed again, so a connection to it finds nobody there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Every note the window can write into part 0, with the widest figures each can carry.
std::vector<QString> everyStatusNote() {
    using forum::Reason;
    using forum::Road;
    // All eight reasons are tried on each road, so every pairing the note text can take is
    // measured.
    const Reason reasons[] = {Reason::Verification, Reason::Refused,   Reason::ServerFailure,
                              Reason::Unrecognised, Reason::NoAnswer,  Reason::TimedOut,
                              Reason::ClientError,  Reason::ClientBusy};
    const auto failure = [](Road road, Reason reason) {
        forum::RoadFailure f;
        f.road = road;
        f.reason = reason;
        // A three-digit status and a ten-digit error code give the widest figures a note can
        // carry.
        f.status = reason == Reason::ServerFailure ? 503 : 451;
        f.errorCode = 2'200'000'001LL;
        return f;
    };
    std::vector<forum::SearchOutcome> outcomes;
    // For each web reason there are three kinds of outcome: the web failure alone; the same
    // failure but answered by the client road; and the web failure followed by each of the eight
    // client reasons. That makes 8 × (2 + 8) = 80 outcomes.
    for (const Reason web : reasons) {
        forum::SearchOutcome alone;
        alone.failures = {failure(Road::Web, web)};
        outcomes.push_back(alone);
        forum::SearchOutcome answered = alone;
        answered.answeredBy = Road::Client;
        outcomes.push_back(answered);
        for (const Reason client : reasons) {
            forum::SearchOutcome both = alone;
            both.failures.push_back(failure(Road::Client, client));
            outcomes.push_back(both);
        }
    }
    std::vector<QString> notes;
    for (const auto& outcome : outcomes) {
        // Only outcomes for which searchNoteText gives a note are kept, since the others leave
        // part 0 alone.
        if (const auto note = searchNoteText(outcome)) {
            notes.push_back(fromGbk(*note));
        }
    }
    // The client summary is measured twice: once with an eight-digit hit count and a seven-digit
    // last page, and once with empty facts and 100 posts.
    forum::SearchOutcome summary;
    summary.facts.totalHits = 99'999'999;
    summary.facts.lastPage = 9'999'999;
    notes.push_back(fromGbk(clientSummaryText(summary)));
    summary.facts = {};
    summary.posts.resize(100);
    notes.push_back(fromGbk(clientSummaryText(summary)));
    return notes;
}

class SearchClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both addresses point at a fresh fake server before the window opens, so every request in a
    // test goes to a server with no earlier requests on record.
    void init() {
        server_ = std::make_unique<FakeForumServer>();
        testing::forumAddressForTests() = server_->baseAddress();
        testing::clientAddressForTests() = server_->baseAddress();
        window_ = testing::openSearchWindow();
        QVERIFY(window_ != nullptr);
    }

    void cleanup() {
        // The window goes first, so nothing it owns can still be talking to the server when the
        // server is destroyed.
        window_.reset();
        server_.reset();
    }

    void sendsTheSearchAddressAndBody() {
        // The boxes are filled in before 按钮1 is clicked, because the request is built from their
        // text at the moment of the click.
        type(*window_, u"编辑框1", qs(u"中"));
        type(*window_, u"编辑框3", QStringLiteral("A1"));
        type(*window_, u"编辑框2", QStringLiteral("2"));
        click(*window_, u"按钮1");
        const auto requests = server_->requests();
        // One click sends exactly one POST. Bar, target and the page text all land in the query,
        // and the bar text goes into the body's word field as well.
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(requests[0].method, std::string("POST"));
        QCOMPARE(
            requests[0].target,
            std::string("/f/search/res?isnew=1&kw=%D6%D0&qw=%41%31&rn=10&un=&sm=1&sd=&ed=&pn=2"));
        QCOMPARE(requests[0].body, std::string("ie=utf-8&word=%E4%B8%AD"));
        // The search state keeps the full address (base plus target) and the body exactly as they
        // were sent.
        QCOMPARE(searchState().searchAddress, server_->baseAddress() + requests[0].target);
        QCOMPARE(searchState().postBody, requests[0].body);
    }

    void sendsEmptyBoxesAndPageTextsUnchanged() {
        // Empty bar and target boxes leave kw, qw and word present but empty.
        type(*window_, u"编辑框1", QString());
        type(*window_, u"编辑框3", QString());
        type(*window_, u"编辑框2", QStringLiteral(" 3"));
        click(*window_, u"按钮4");
        const auto requests = server_->requests();
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(requests.back().target,
                 std::string("/f/search/res?isnew=1&kw=&qw=&rn=10&un=&sm=1&sd=&ed=&pn= 3"));
        QCOMPARE(requests.back().body, std::string("ie=utf-8&word="));
    }

    void stepsPagesFromPageNumber() {
        // With nothing searched yet, stepping back sends pn -1 and stores -1.
        click(*window_, u"按钮2"); // "上一页" at start
        QCOMPARE(lastPn(*server_), std::string("-1"));
        QCOMPARE(searchState().pageNumber, -1);

        type(*window_, u"编辑框2", QStringLiteral("5"));
        // 按钮1 sends the page box's 5 but sets pageNumber to 1, so the listing is page 5 of the
        // fake forum while the counter reads 1.
        click(*window_, u"按钮1");
        QCOMPARE(lastPn(*server_), std::string("5"));
        QCOMPARE(searchState().pageNumber, 1);
        QCOMPARE(rows(*window_), expectedRows(5, 10));

        // 按钮3 steps from the counter and not from the box: 1 + 1 gives pn 2, stored as 2.
        click(*window_, u"按钮3");
        QCOMPARE(lastPn(*server_), std::string("2"));
        QCOMPARE(searchState().pageNumber, 2);
    }

    // Every hit of a page, the tenth included: no paging would ever reach a hit left out.
    void listsEveryHitOfAPage_data() {
        // Each row gives the number of results the fake page carries and the number of rows the
        // list should then show.
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("rowsListed");
        QTest::newRow("ten results") << 10 << 10;
        QTest::newRow("three results") << 3 << 3;
        QTest::newRow("no results") << 0 << 0;
    }

    void listsEveryHitOfAPage() {
        QFETCH(int, results);
        QFETCH(int, rowsListed);
        // The links and titles in the search state must hold as many entries as the page had
        // results, 10 included, and none when it had 0.
        server_->setResultCount(results);
        click(*window_, u"按钮1");
        QCOMPARE(rows(*window_), expectedRows(1, rowsListed));
        QCOMPARE(searchState().links.size(), static_cast<std::size_t>(results));
        QCOMPARE(searchState().titles.size(), static_cast<std::size_t>(results));
    }

    void appendsRowsWhenNotClearing() {
        // With 选择框1 unticked, a second identical search adds its two rows below the first two:
        // four rows in all, in the same order twice.
        control<QCheckBox>(*window_, u"选择框1")->setChecked(false);
        server_->setResultCount(2);
        click(*window_, u"按钮1");
        click(*window_, u"按钮1");
        const auto once = expectedRows(1, 2);
        auto twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        QCOMPARE(rows(*window_), twice);
    }

    void clearsBeforeListingWhenTicked() {
        // 选择框1 is ticked by default, so a later page with no results still empties the ten rows
        // the first search listed.
        click(*window_, u"按钮1");
        server_->setResultCount(0);
        click(*window_, u"按钮3");
        QCOMPARE(window_->resultList()->topLevelItemCount(), 0);
    }

    void listsPagesAsTheyWriteThem_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("rowsListed");
        // A page with CR LF line ends gives no rows at all, while markup in titles is kept as it
        // stands, so the first title still contains the <em> tags around the target.
        QTest::newRow("CR LF lines") << static_cast<int>(PageVariant::CrLfLines) << 0;
        QTest::newRow("markup in titles") << static_cast<int>(PageVariant::MarkupInTitles) << 10;
    }

    void listsPagesAsTheyWriteThem() {
        QFETCH(int, variant);
        QFETCH(int, rowsListed);
        server_->setVariant(static_cast<PageVariant>(variant));
        click(*window_, u"按钮1");
        QCOMPARE(window_->resultList()->topLevelItemCount(), rowsListed);
        if (rowsListed > 0) {
            QVERIFY(window_->resultList()->topLevelItem(0)->text(0).contains(
                QStringLiteral("<em>A1</em>")));
        }
    }

    void readsSearchInformation() {
        // The list is not cleared and the page is advanced to 2 first, so the check can show that
        // 按钮4 touches neither the rows, the links nor the counter.
        control<QCheckBox>(*window_, u"选择框1")->setChecked(false);
        click(*window_, u"按钮1");
        click(*window_, u"按钮3"); // pageNumber 2
        const auto rowsBefore = rows(*window_);
        const auto linksBefore = searchState().links;

        server_->setLastPage(41);
        type(*window_, u"编辑框2", QStringLiteral("1"));
        // 按钮4 sends the page box's 1 as pn, writes the page's navigation text into part 0 and the
        // last page, 41, into 透明标签1.
        click(*window_, u"按钮4");

        fakeforum::ResultPageShape shape;
        shape.lastPage = 41;
        QCOMPARE(window_->statusStrip()->partText(0),
                 fromGbkBytes(fakeforum::navigationText(shape)));
        QCOMPARE(control<QLabel>(*window_, u"透明标签1")->text(), QStringLiteral("41"));
        QCOMPARE(lastPn(*server_), std::string("1"));
        QCOMPARE(searchState().pageNumber, 2);
        QCOMPARE(rows(*window_), rowsBefore);
        QCOMPARE(searchState().links, linksBefore);
        // Part 1 keeps its fixed text whatever the search writes into part 0.
        QCOMPARE(window_->statusStrip()->partText(1), qs(u"伟大是一种职业——Q"));
    }

    void findsCapitalNavigationMarker() {
        // The navigation marker is still found when the page writes it in capitals, so part 0 gets
        // text.
        server_->setVariant(PageVariant::CapitalNavigation);
        click(*window_, u"按钮4");
        QVERIFY(!window_->statusStrip()->partText(0).isEmpty());
    }

    void emptiesControlsWhenMarkersAreMissing() {
        // A first lookup fills 透明标签1. Once the page has no last-page link, the next lookup empties
        // the label but still writes part 0.
        click(*window_, u"按钮4");
        QVERIFY(!control<QLabel>(*window_, u"透明标签1")->text().isEmpty());
        server_->setVariant(PageVariant::NoLastPageLink);
        click(*window_, u"按钮4");
        QVERIFY(control<QLabel>(*window_, u"透明标签1")->text().isEmpty());
        QVERIFY(!window_->statusStrip()->partText(0).isEmpty());
    }

    void copiesTheHighestSelectedAddress() {
        server_->setResultCount(3);
        click(*window_, u"按钮1");
        ResultList* list = window_->resultList();
        const std::string base = server_->baseAddress();
        QClipboard* clipboard = QGuiApplication::clipboard();

        // With no row selected, the first menu action copies the bare base address.
        window_->listMenu()->actions().first()->trigger();
        QCOMPARE(clipboard->text(), QString::fromStdString(base));

        // Rows 2 and 1 are selected, and row 1 is copied, the one highest in the list, whatever
        // order the selection was made in.
        list->topLevelItem(2)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
        window_->listMenu()->actions().first()->trigger();
        QCOMPARE(clipboard->text(), QString::fromStdString(base) + expectedRows(1, 2)[1].second);

        list->clearSelection();
        // A selected row with an empty address column copies the base address alone.
        list->topLevelItem(0)->setText(1, QString());
        list->topLevelItem(0)->setSelected(true);
        window_->listMenu()->actions().first()->trigger();
        QCOMPARE(clipboard->text(), QString::fromStdString(base));
    }

    void rightPressBelowRowsPopsUpTheMenu() {
        server_->setResultCount(1);
        click(*window_, u"按钮1");
        QMenu* menu = window_->listMenu();
        bool shown = false;
        // The check runs from a timer, because the press only returns once the menu is closed
        // again. The timer records whether the menu is the active popup, then closes it so the
        // test goes on.
        QTimer::singleShot(50ms, menu, [&] {
            shown = QApplication::activePopupWidget() == menu;
            menu->close();
        });
        QWidget* viewport = window_->resultList()->viewport();
        // The press lands 10 pixels above the viewport's bottom edge, below the single row, where
        // no item is hit.
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(40, viewport->height() - 10));
        QVERIFY(shown);
    }

    void runsASecondClickNestedInTheFirst() {
        server_->setResultCount(2);
        // The server holds its answer to the next request, so the first click is left waiting
        // while events keep running.
        server_->holdNextAnswers(1);
        bool nestedRan = false;
        // Once the server holds the first request, "载入" surely waits: "下一页" then runs
        // inside it, and its own request is answered at once.
        QTimer poll;
        // The poll runs inside the event loop that the first click's wait keeps turning. It fires
        // once the held request has arrived, clicks 按钮3 from inside that wait, and then releases
        // the held answer so the outer click can finish.
        QObject::connect(&poll, &QTimer::timeout, window_.get(), [&] {
            if (server_->requests().size() == 1) {
                poll.stop();
                click(*window_, u"按钮3");
                nestedRan = true;
                server_->releaseHeldAnswers();
            }
        });
        poll.start(1ms);
        click(*window_, u"按钮1");
        QVERIFY(nestedRan);
        // The nested handler cleared, listed page 2 and returned; the first then listed page 1
        // below it.
        auto expected = expectedRows(2, 2);
        const auto first = expectedRows(1, 2);
        expected.insert(expected.end(), first.begin(), first.end());
        // The nested click cleared the list and listed page 2 first; the outer one then added page
        // 1 below it. The counter keeps the nested click's 2, and exactly two requests were sent.
        QCOMPARE(rows(*window_), expected);
        QCOMPARE(searchState().pageNumber, 2);
        QCOMPARE(server_->requests().size(), std::size_t{2});
    }

    void showsAFailedRequestInTheStatusBar() {
        // The server is destroyed and the forum address points at a port nobody listens on, so the
        // request gets no answer at all.
        server_.reset();
        testing::forumAddressForTests() = "http://127.0.0.1:" + std::to_string(closedPort());
        click(*window_, u"按钮1");
        QCOMPARE(window_->statusStrip()->partText(0),
                 qs(u"搜索请求失败：没有收到网页，请检查网络后再试。"));
        QCOMPARE(window_->resultList()->topLevelItemCount(), 0);
        // A failed search lists nothing and leaves the counter at 1.
        QCOMPARE(searchState().pageNumber, 1);

        // The lookup fails the same way: part 0 repeats the text and 透明标签1 is left empty.
        click(*window_, u"按钮4");
        QCOMPARE(window_->statusStrip()->partText(0),
                 qs(u"搜索请求失败：没有收到网页，请检查网络后再试。"));
        QVERIFY(control<QLabel>(*window_, u"透明标签1")->text().isEmpty());
    }

    void clearsTheFailureOnceASearchWorks() {
        // The working address is saved, so it can be restored once the failure has been shown.
        const std::string working = testing::forumAddressForTests();
        testing::forumAddressForTests() = "http://127.0.0.1:" + std::to_string(closedPort());
        click(*window_, u"按钮1");
        QVERIFY(!window_->statusStrip()->partText(0).isEmpty());
        testing::forumAddressForTests() = working;
        click(*window_, u"按钮1");
        // A search that works empties part 0 and lists the full ten rows.
        QVERIFY(window_->statusStrip()->partText(0).isEmpty());
        QCOMPARE(window_->resultList()->topLevelItemCount(), 10);
    }

    // What the forum answers programs with since 2025. Each is asked again of the client
    // interface, ten posts a page, and its rows listed; part 0 says where they come from.
    void turnsToTheClientInterfaceWhenTheWebRefuses_data() {
        // Each row gives a page variant on which the web road fails but the client road answers,
        // together with the note part 0 should then carry.
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("note");
        const QString fromClient = qs(u"，结果来自客户端接口");
        QTest::newRow("403 with the verification page")
            << static_cast<int>(PageVariant::VerificationWith403)
            << qs(u"网页搜索要求验证") + fromClient;
        QTest::newRow("redirect to the captcha") << static_cast<int>(PageVariant::RedirectToCaptcha)
                                                 << qs(u"网页搜索要求验证") + fromClient;
        QTest::newRow("200 with the verification page")
            << static_cast<int>(PageVariant::VerificationWith200)
            << qs(u"网页搜索要求验证") + fromClient;
        QTest::newRow("500") << static_cast<int>(PageVariant::ServerError)
                             << qs(u"网页搜索出错（HTTP 500）") + fromClient;
        QTest::newRow("script-built shell")
            << static_cast<int>(PageVariant::ScriptShell) << qs(u"网页无法识别") + fromClient;
    }

    void turnsToTheClientInterfaceWhenTheWebRefuses() {
        QFETCH(int, variant);
        QFETCH(QString, note);
        server_->setVariant(static_cast<PageVariant>(variant));
        // The bar is named, because the client road searches within a bar; the same bar, target
        // and page come back in the signed request checked below.
        type(*window_, u"编辑框1", qs(u"吧"));
        type(*window_, u"编辑框3", qs(u"目标"));
        type(*window_, u"编辑框2", QStringLiteral("2"));
        click(*window_, u"按钮1");

        QCOMPARE(window_->statusStrip()->partText(0), note);
        const auto listed = rows(*window_);
        QCOMPARE(listed.size(), std::size_t{10});
        for (int i = 0; i < 10; ++i) {
            // fakeClientPost gives the post the fake client interface put in place i for this bar,
            // target and page, so the rows can be checked one by one.
            const auto post = fakeforum::fakeClientPost("吧", "目标", 2, i);
            QCOMPARE(listed[static_cast<std::size_t>(i)].first, QString::fromStdString(post.title));
            // A reply inside a floor opens at itself.
            const std::string pid = std::to_string(post.pid);
            // For a post without a cid, cid is written as 0 and the fragment points at the pid.
            // For example, tid 7 and pid 9 give /p/7?pid=9&cid=0#9.
            const std::string cid = post.cid ? std::to_string(*post.cid) : "0";
            const std::string path = "/p/" + std::to_string(post.tid) + "?pid=" + pid +
                                     "&cid=" + cid + "#" + (post.cid ? cid : pid);
            QCOMPARE(listed[static_cast<std::size_t>(i)].second, QString::fromStdString(path));
        }
        // The same bar, target and page, ten a page, through the one signed request.
        const auto requests = server_->requests();
        // queryValue reads a query string, so the form body gets a leading "?" before its fields
        // are read.
        QCOMPARE(requests.back().target, std::string("/c/s/searchpost"));
        QCOMPARE(fakeforum::queryValue("?" + requests.back().body, "pn"), std::string("2"));
        QCOMPARE(fakeforum::queryValue("?" + requests.back().body, "rn"), std::string("10"));
        QCOMPARE(fakeforum::percentDecode(fakeforum::queryValue("?" + requests.back().body, "kw")),
                 std::string("吧"));

        // The copy gives the full address, as for a web row.
        window_->resultList()->topLevelItem(3)->setSelected(true);
        window_->listMenu()->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(server_->baseAddress()) + listed[3].second);

        // The lookup: a summary in part 0, the client's last page over the list.
        click(*window_, u"按钮4");
        // The lookup on the client road writes the fake interface's 30 posts over 3 pages into
        // part 0, and 3 into 透明标签1.
        QCOMPARE(window_->statusStrip()->partText(0), qs(u"客户端接口：共 30 帖，3 页"));
        QCOMPARE(control<QLabel>(*window_, u"透明标签1")->text(), QStringLiteral("3"));

        // A web listing with results clears a note, as it would a refusal's.
        click(*window_, u"按钮1");
        QCOMPARE(window_->statusStrip()->partText(0), note);
        server_->setVariant(PageVariant::Normal);
        click(*window_, u"按钮1");
        QVERIFY(window_->statusStrip()->partText(0).isEmpty());
    }

    // When the client interface fails too, one short line tells both.
    void saysWhyBothRoadsFailed_data() {
        QTest::addColumn<QString>("clientAnswer");
        QTest::addColumn<QString>("note");
        QTest::newRow("an error code")
            << QStringLiteral(R"({"error_code":"110001","error_msg":"x"})")
            << qs(u"网页搜索被拒（HTTP 403）；客户端接口错误 110001");
        QTest::newRow("not JSON") << QStringLiteral("<html></html>")
                                  << qs(u"网页搜索被拒（HTTP 403）；客户端接口的回答无法识别");
    }

    void saysWhyBothRoadsFailed() {
        QFETCH(QString, clientAnswer);
        QFETCH(QString, note);
        // Only the next web request is answered 403; the client road gets the fixed answer from
        // the row, either a JSON error code or markup it cannot read.
        server_->misbehaveNext({fakeforum::Misbehaviour::Forbidden});
        server_->serveFixedClientAnswer(clientAnswer.toStdString());
        click(*window_, u"按钮1");
        QCOMPARE(window_->statusStrip()->partText(0), note);
        // When both roads fail, nothing is listed.
        QCOMPARE(window_->resultList()->topLevelItemCount(), 0);
    }

    void saysWhyNothingCameWhereNoClientCanHelp_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("barName");
        QTest::addColumn<QString>("text");
        // A row with no bar name never reaches the client road. A row with the bar test, on a page
        // that simply has no posts, expects empty text.
        const QString verification = qs(u"论坛要求安全验证（百度安全验证），不能搜索。");
        // The client interface searches one bar: without one the web's reason stands alone.
        QTest::newRow("verification without a bar")
            << static_cast<int>(PageVariant::VerificationWith403) << QString() << verification;
        QTest::newRow("500 without a bar")
            << static_cast<int>(PageVariant::ServerError) << QString()
            << qs(u"论坛的服务器出错（HTTP 500），请稍后再试。");
        QTest::newRow("script-built shell without a bar")
            << static_cast<int>(PageVariant::ScriptShell) << QString()
            << qs(u"收到的网页无法识别，论坛的搜索页可能已改版。");
        // The forum's own pages without posts are no refusal: nothing to say, nothing to ask.
        QTest::newRow("no-result block")
            << static_cast<int>(PageVariant::NoResultBlock) << QStringLiteral("test") << QString();
        QTest::newRow("CR LF page")
            << static_cast<int>(PageVariant::CrLfLines) << QStringLiteral("test") << QString();
    }

    void saysWhyNothingCameWhereNoClientCanHelp() {
        QFETCH(int, variant);
        QFETCH(QString, barName);
        QFETCH(QString, text);
        // Whatever the row, no request may go to the client path and the counter stays at 1.
        server_->setVariant(static_cast<PageVariant>(variant));
        type(*window_, u"编辑框1", barName);
        click(*window_, u"按钮1");
        QCOMPARE(window_->statusStrip()->partText(0), text);
        QCOMPARE(window_->resultList()->topLevelItemCount(), 0);
        QCOMPARE(searchState().pageNumber, 1);
        QVERIFY(searchState().links.empty());
        for (const auto& request : server_->requests()) {
            QVERIFY(request.target != "/c/s/searchpost");
        }

        // Only where a reason was shown does the lookup repeat it and leave 透明标签1 empty; the empty
        // rows stop after the search.
        if (!text.isEmpty()) {
            click(*window_, u"按钮4");
            QCOMPARE(window_->statusStrip()->partText(0), text);
            QVERIFY(control<QLabel>(*window_, u"透明标签1")->text().isEmpty());
        }
    }

    // Every text the window writes into part 0 fits it, at the window's size in its font.
    void statusTextsFitTheirPart() {
        // The room is the label's contents width minus its indent, measured in the label's own
        // font, and each note must fit within it; a failure prints the text with both widths.
        QLabel* part0 = window_->statusStrip()->findChild<QLabel*>(QStringLiteral("part0"));
        QVERIFY(part0 != nullptr);
        const int room = part0->contentsRect().width() - part0->indent();
        const QFontMetrics metrics(part0->font());
        for (const QString& text : everyStatusNote()) {
            QVERIFY2(
                metrics.horizontalAdvance(text) <= room,
                qPrintable(
                    text +
                    QStringLiteral(": %1 > %2").arg(metrics.horizontalAdvance(text)).arg(room)));
        }
    }

    void verificationWinsOverItsStatus() {
        // On a verification page that comes with status 403, part 0 shows the verification text
        // rather than the status, even for 按钮3, and the counter reads 1.
        server_->setVariant(PageVariant::VerificationWith403);
        type(*window_, u"编辑框1", QString());
        click(*window_, u"按钮3"); // "下一页" too
        QCOMPARE(window_->statusStrip()->partText(0),
                 qs(u"论坛要求安全验证（百度安全验证），不能搜索。"));
        QCOMPARE(searchState().pageNumber, 1);
    }

private:
    // A fresh server and window are made in init and destroyed in cleanup, for each test.
    std::unique_ptr<FakeForumServer> server_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace
} // namespace tieba

// Hands a new test object to the caller, which takes ownership of it.
QObject* makeSearchClientTest() {
    return new tieba::SearchClientTest;
}

#include "search_client_test.moc"
