#include "cli/search_run.h"

#include "cli/address_checks.h"
#include "cli/checked_output.h"
#include "cli/collecting_messages.h"
#include "cli/exit_codes.h"
#include "cli/option_values.h"
#include "cli/page_messages.h"
#include "cli/post_filter.h"
#include "cli/post_writers.h"
#include "cli/progress_line.h"
#include "cli/run_messages.h"
#include "cli/seen_posts.h"
#include "forum/client_search_request.h"
#include "forum/mobile_search_request.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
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

// How the archive remembers this search.
archive::SearchDescription searchDescriptionOf(const CommandLineOptions& options) {
    std::string settings = "--sort ";
    settings += options.sort == forum::SortOrder::Newest   ? "newest"
                : options.sort == forum::SortOrder::Oldest ? "oldest"
                                                           : "relevance";
    if (options.author) {
        settings += " --author " + *options.author;
    }
    return {options.target, options.bar, std::string(searchSourceName(options.source)), settings,
            options.threadsOnly};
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
    SearchOutcome fetch(std::int64_t page, const std::function<bool(std::int64_t)>& wanted) {
        for (std::int64_t next = page + 1; next <= page + depth_; ++next) {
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

    SearchOutcome search(std::vector<Road> roads, std::int64_t page) const {
        const CommandLineOptions& options = run_.options;
        forum::SearchQuery query;
        query.barName = options.bar;
        query.target = options.target;
        query.page = page;
        query.sort = options.sort;
        query.threadsOnly = options.threadsOnly;
        query.author = options.author.value_or("");
        query.roads = std::move(roads);
        return forum::searchPage(query, run_.settings, waiting_);
    }

    const SearchRun& run_;
    std::vector<Road> roads_;
    const int depth_;
    const forum::SearchWaiting waiting_;
    std::map<std::int64_t, std::future<SearchOutcome>> ahead_;
};

// Where a failed connection went: the proxy, which http addresses are asked through, else the
// road's own host (and port).
struct FailedHost {
    std::string host;
    bool proxy = false;
};

FailedHost failedHost(const SearchRun& run, const forum::RoadFailure& failure) {
    const forum::SearchSettings& settings = run.settings;
    const std::string& address = failure.road == Road::Web      ? settings.webAddress
                                 : failure.road == Road::Client ? settings.clientAddress
                                                                : settings.mobileAddress;
    // The mobile road never hands its login to a proxy in the clear.
    if (!settings.proxy.empty() && address.starts_with("http://") && failure.road != Road::Mobile) {
        return {hostAndPort(run.settings.proxy), true};
    }
    return {hostAndPort(address), false};
}

} // namespace

std::vector<Road> roadsOf(SearchSource source) {
    switch (source) {
    case SearchSource::Web:
        return {Road::Web};
    case SearchSource::Client:
        return {Road::Client};
    case SearchSource::Mobile:
        return {Road::Mobile};
    case SearchSource::Archive: // no road: the archive is searched without the network
        return {};
    case SearchSource::Auto:
        break;
    }
    // The engine passes over the client without a bar and the mobile road without a login.
    return {Road::Web, Road::Client, Road::Mobile};
}

std::unique_ptr<PostWriter> writerFor(const SearchRun& run, std::ostream& out) {
    const CommandLineOptions& options = run.options;
    return makePostWriter(
        run.format, out,
        WriterSettings{run.terminalWidth, run.language,
                       AtomFeedHeading{options.target, options.bar, run.startedAt},
                       run.writerFilePath});
}

int runSearch(const SearchRun& run, CheckedOutput& output, std::ostream& err) {
    const CommandLineOptions& options = run.options;
    const std::unique_ptr<PostWriter> writer = writerFor(run, output.stream());
    const PostFilter filter{options.author, options.range};
    const archive::SearchDescription description = searchDescriptionOf(options);
    ProgressLine progress(err, run.progressLine, run.language);
    PageSource source(run);
    SeenPosts seenPosts;

    // Out with what is written; on a failed write, the one line that says so.
    const auto outputFailed = [&] {
        if (output.flush()) {
            return false;
        }
        progress.finish();
        err << outputFailureMessage(run.language, *output.failure()) << '\n';
        return true;
    };
    // A header that cannot be written: nothing is asked of the forum for an output that takes
    // nothing.
    writer->begin();
    if (outputFailed()) {
        return exit_code::OutputFailed;
    }
    std::int64_t written = 0;
    int exitCode = exit_code::NoPosts;
    const std::int64_t firstPage = options.firstPage;
    // No run goes past --max-pages, nor past the largest page number a post can carry.
    const std::int64_t lastAllowed =
        std::min<std::int64_t>(firstPage + options.maxPages - 1, std::numeric_limits<int>::max());
    std::optional<std::int64_t> lastPage; // the last result page, once a page has named it
    for (std::int64_t page = firstPage;; ++page) {
        if (page > firstPage && options.delaySeconds > 0) {
            std::this_thread::sleep_for(millisecondsOf(options.delaySeconds));
        }
        // Whether a later page will be asked for unless the search ends before: only once a
        // page has named the last one, so that no page past it is fetched ahead.
        const std::int64_t done = page - firstPage + 1;
        // Newest first with --since, any page may be the one that ends the run: none is asked
        // before it is known to be wanted.
        const bool mayEndAtSince =
            options.sort == forum::SortOrder::Newest && options.range.since.has_value();
        const auto wanted = [&](std::int64_t later) {
            return !mayEndAtSince && lastPage && later <= *lastPage && later <= lastAllowed &&
                   (options.allPages || later < firstPage + options.pageCount);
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
            const FailedHost where = failedHost(run, *failure);
            err << pageFailureMessage(run.language, page, *failure, where.host, where.proxy)
                << '\n';
            exitCode = exitCodeOf(failure->reason);
            break;
        }
        // Rows and the progress line never share a line of a terminal both go to.
        progress.finish();
        if (outcome.pageCut) {
            err << pageCutMessage(run.language, page) << '\n';
        }
        // Each post once a run; a page of nothing but posts written already ends it, since an
        // answer that repeats itself while it tells of more pages would never end it.
        std::vector<forum::Post> fresh = seenPosts.firstSightings(outcome.posts);
        if (fresh.empty() && !outcome.posts.empty()) {
            err << repeatedPageMessage(run.language, page) << '\n';
            break;
        }
        // Newest first, a page older than --since throughout: no later page holds a post in range.
        const bool pastSince = options.sort == forum::SortOrder::Newest && options.range.since &&
                               allOlderThan(outcome.posts, *options.range.since);
        std::vector<forum::Post> kept = keptPosts(filter, std::move(fresh));
        if (run.archive != nullptr) {
            try {
                const std::vector<bool> added =
                    run.archive->storePage(kept, description, run.startedAt);
                if (options.newOnly) {
                    kept = archive::newPostsOf(kept, added);
                }
            } catch (const archive::ArchiveError& error) {
                progress.finish();
                err << archiveErrorMessage(run.language, options.archivePath, error) << '\n';
                exitCode = exit_code::OutputFailed;
                break;
            }
        }
        for (const forum::Post& post : kept) {
            writer->write(post);
        }
        if (outputFailed()) {
            exitCode = exit_code::OutputFailed;
            break;
        }
        written += static_cast<std::int64_t>(kept.size());
        if (outcome.facts.lastPage) {
            lastPage = outcome.facts.lastPage;
        }
        std::optional<std::int64_t> pageCount = options.pageCount;
        if (options.allPages) {
            pageCount = lastPage ? std::optional(std::max<std::int64_t>(
                                       std::min(*lastPage, lastAllowed) - firstPage + 1, 1))
                                 : std::nullopt;
        }
        progress.show(done, pageCount, written);
        // The first page without posts ends the search: the ones after it hold none either.
        const bool more = options.allPages
                              ? forum::tellsOfLaterPages(outcome.facts, page)
                              : done < options.pageCount && !forum::isLastPage(outcome.facts, page);
        if (outcome.posts.empty() || !more || pastSince) {
            break;
        }
        if (page >= lastAllowed) {
            progress.finish();
            if (done >= options.maxPages) {
                err << pageCapMessage(run.language, options.maxPages) << '\n';
            }
            break;
        }
    }
    progress.finish();
    writer->end();
    if (exitCode != exit_code::OutputFailed && outputFailed()) {
        exitCode = exit_code::OutputFailed;
    }
    if (exitCode != exit_code::NoPosts) {
        return exitCode; // a failure's code, also when pages were written before it
    }
    return written > 0 ? exit_code::PostsWritten : exit_code::NoPosts;
}

} // namespace tieba::cli
