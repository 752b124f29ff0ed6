#include "cli/search_run.h"

#include "cli/exit_codes.h"
#include "cli/page_messages.h"
#include "cli/post_writers.h"
#include "cli/progress_line.h"
#include "forum/client_search_request.h"
#include "forum/mobile_search_request.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <thread>

namespace tieba::cli {
namespace {

using forum::Reason;
using forum::Road;
using forum::SearchOutcome;

int exitCodeOf(Reason reason) {
    switch (reason) {
    case Reason::Verification:
    case Reason::Refused:
    case Reason::ClientError:
        return exit_code::Refused;
    case Reason::Unrecognised:
        return exit_code::UnrecognisedPage;
    case Reason::ServerFailure: // a failure that may pass, as no answer may
    case Reason::ClientBusy:
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::Cancelled:
        break;
    }
    return exit_code::NoAnswer;
}

// How the road that answered differs from the search asked for.
RoadDifference differenceOf(Road road, const CommandLineOptions& options) {
    switch (road) {
    case Road::Web:
        break;
    case Road::Client:
        return forum::clientInterfaceKeepsOrder(options.sort) ? RoadDifference::None
                                                              : RoadDifference::OwnOrder;
    case Road::Mobile: {
        const auto gap =
            forum::mobileSearchGap(options.bar.empty(), options.sort, options.threadsOnly);
        if (gap == forum::MobileSearchGap::OldestInOneBar) {
            return RoadDifference::OwnOrder;
        }
        if (gap == forum::MobileSearchGap::AllPostsInEveryBar) {
            return RoadDifference::ThreadStartsOnly;
        }
        break;
    }
    }
    return RoadDifference::None;
}

std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// Asks the engine for pages. With --delay 0 it works ahead: while a page is written, the next
// pages the search will ask for unless it ends are already being fetched and read, each on a
// thread of its own, so that the forum's answer time and the reading overlap.
class PageSource {
public:
    explicit PageSource(const SearchRun& run)
        : run_(run), roads_(roadsOf(run.options.source)),
          depth_(run.options.delaySeconds > 0 ? 0 : kPagesAhead),
          waiting_(forum::blockingWaiting()) {}

    // Page `page`. `wanted` tells of a later page whether the search will ask for it unless it
    // ends before, so that it may be fetched now.
    SearchOutcome fetch(int page, const std::function<bool(int)>& wanted) {
        for (int next = page + 1; next <= page + depth_; ++next) {
            if (wanted(next) && !ahead_.contains(next)) {
                ahead_.emplace(next, std::async(std::launch::async, [this, roads = roads_, next] {
                                   return search(roads, next);
                               }));
            }
        }
        SearchOutcome outcome;
        if (const auto found = ahead_.find(page); found != ahead_.end()) {
            outcome = found->second.get();
            ahead_.erase(found);
        } else {
            outcome = search(roads_, page);
        }
        std::vector<Road> next = forum::roadsForNextPage(roads_, outcome);
        if (next != roads_) {
            ahead_.clear(); // pages under way on the old roads are of no use now
            roads_ = std::move(next);
        }
        return outcome;
    }

private:
    static constexpr int kPagesAhead = 2;

    SearchOutcome search(std::vector<Road> roads, int page) const {
        const CommandLineOptions& options = run_.options;
        forum::SearchQuery query;
        query.barName = options.bar;
        query.target = options.target;
        query.page = page;
        query.sort = options.sort;
        query.threadsOnly = options.threadsOnly;
        query.roads = std::move(roads);
        return forum::searchPage(query, run_.settings, waiting_);
    }

    const SearchRun& run_;
    std::vector<Road> roads_;
    const int depth_;
    const forum::SearchWaiting waiting_;
    std::map<int, std::future<SearchOutcome>> ahead_;
};

} // namespace

std::vector<Road> roadsOf(SearchSource source) {
    switch (source) {
    case SearchSource::Web:
        return {Road::Web};
    case SearchSource::Client:
        return {Road::Client};
    case SearchSource::Mobile:
        return {Road::Mobile};
    case SearchSource::Auto:
        break;
    }
    // The engine passes over the client without a bar and the mobile road without a login.
    return {Road::Web, Road::Client, Road::Mobile};
}

int runSearch(const SearchRun& run, std::ostream& out, std::ostream& err) {
    const CommandLineOptions& options = run.options;
    const std::unique_ptr<PostWriter> writer =
        makePostWriter(run.format, out, run.terminalWidth, run.language);
    ProgressLine progress(err, run.progressLine, run.language);
    PageSource source(run);

    writer->begin();
    std::int64_t written = 0;
    int exitCode = exit_code::NoPosts;
    std::optional<std::int64_t> lastPage; // the last result page, once a page has named it
    for (int page = options.firstPage;; ++page) {
        if (page > options.firstPage && options.delaySeconds > 0) {
            std::this_thread::sleep_for(millisecondsOf(options.delaySeconds));
        }
        // Whether a later page will be asked for unless the search ends before: only once a
        // page has named the last one, so that no page past it is fetched ahead.
        const int done = page - options.firstPage + 1;
        const auto wanted = [&](int later) {
            return lastPage && later <= *lastPage &&
                   (options.allPages || later < options.firstPage + options.pageCount);
        };
        const SearchOutcome outcome = source.fetch(page, wanted);
        if (outcome.answeredBy && !outcome.failures.empty() && !options.quiet) {
            progress.finish();
            err << switchingRoadMessage(run.language, page, outcome.failures, *outcome.answeredBy,
                                        differenceOf(*outcome.answeredBy, options))
                << '\n';
        }
        if (const forum::RoadFailure* failure = outcome.finalFailure()) {
            progress.finish();
            err << pageFailureMessage(run.language, page, *failure) << '\n';
            exitCode = exitCodeOf(failure->reason);
            break;
        }
        for (const forum::Post& post : outcome.posts) {
            writer->write(post);
        }
        out.flush();
        written += static_cast<std::int64_t>(outcome.posts.size());
        if (outcome.facts.lastPage) {
            lastPage = outcome.facts.lastPage;
        }
        std::optional<int> pageCount = options.pageCount;
        if (options.allPages) {
            pageCount = lastPage ? std::optional(static_cast<int>(std::clamp<std::int64_t>(
                                       *lastPage - options.firstPage + 1, 1, INT_MAX)))
                                 : std::nullopt;
        }
        progress.show(done, pageCount, written);
        // The first page without posts ends the search: the ones after it hold none either.
        const bool more = options.allPages
                              ? forum::tellsOfLaterPages(outcome.facts, page)
                              : done < options.pageCount && !forum::isLastPage(outcome.facts, page);
        if (outcome.posts.empty() || !more) {
            break;
        }
    }
    progress.finish();
    writer->end();
    out.flush();
    if (exitCode != exit_code::NoPosts) {
        return exitCode; // a failure's code, also when pages were written before it
    }
    return written > 0 ? exit_code::PostsWritten : exit_code::NoPosts;
}

} // namespace tieba::cli
