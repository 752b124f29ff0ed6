#include "cli/search_run.h"

#include "cli/exit_codes.h"
#include "cli/page_messages.h"
#include "cli/post_writers.h"
#include "cli/progress_line.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <thread>

namespace tieba::cli {
namespace {

using forum::PageVerdict;
using forum::SearchPageResult;
using SourceKind = forum::SearchSourceKind;

// Pauses before a retry: 1 s, 2 s, 4 s ... at most 30 s.
std::chrono::milliseconds retryPause(int retry) {
    const int doublings = std::min(retry - 1, 5);
    return std::min(std::chrono::milliseconds(1000) * (1 << doublings),
                    std::chrono::milliseconds(30000));
}

// Worth another try: no answer, or a server error that may pass. Refusals and verification
// pages are not.
bool worthRetrying(const SearchPageResult& result) {
    return result.verdict == PageVerdict::NoAnswer ||
           (result.verdict == PageVerdict::Refused && result.status >= 500 && !result.errorCode);
}

int exitCodeOf(PageVerdict verdict) {
    switch (verdict) {
    case PageVerdict::Verification:
    case PageVerdict::Refused:
        return exit_code::Refused;
    case PageVerdict::Unrecognised:
        return exit_code::UnrecognisedPage;
    case PageVerdict::NoAnswer:
        return exit_code::NoAnswer;
    case PageVerdict::Posts:
        break;
    }
    return exit_code::PostsWritten;
}

std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// Asks the forum for pages. With --delay 0 it works ahead: while a page is written, the next
// pages the search will ask for unless it ends are already being fetched and read, each on a
// thread of its own, so that the forum's answer time and the reading overlap.
class PageSource {
public:
    explicit PageSource(const SearchRun& run)
        : run_(run), query_{run.options.bar, run.options.target, run.options.sort,
                            run.options.threadsOnly},
          source_(run.options.source == SearchSource::Client ? SourceKind::Client
                                                             : SourceKind::Web),
          depth_(run.options.delaySeconds > 0 ? 0 : kPagesAhead) {}

    struct Fetched {
        SearchPageResult result;
        int tries = 0;
        SourceKind source = SourceKind::Web;
        std::string note; // for stderr: the turn to the client interface
    };

    // Page `page`. `wanted` tells of a later page whether the search will ask for it unless it
    // ends before, so that it may be fetched now.
    Fetched fetch(int page, const std::function<bool(int)>& wanted) {
        Fetched fetched = take(page, wanted);
        const bool refused = fetched.result.verdict == PageVerdict::Verification ||
                             fetched.result.verdict == PageVerdict::Refused;
        // The client interface searches one bar: without one the web page's word stands.
        if (source_ == SourceKind::Client || !refused ||
            run_.options.source != SearchSource::Auto || query_.barName.empty()) {
            return fetched;
        }
        const std::string note = switchingToClientMessage(run_.language, page, fetched.result);
        ahead_.clear(); // web pages under way are of no use now; each ends within its time-out
        source_ = SourceKind::Client;
        fetched = take(page, wanted);
        fetched.note = note;
        return fetched;
    }

private:
    static constexpr int kPagesAhead = 2;

    Fetched take(int page, const std::function<bool(int)>& wanted) {
        for (int next = page + 1; next <= page + depth_; ++next) {
            if (wanted(next) && !ahead_.contains(next)) {
                const SourceKind source = source_;
                ahead_.emplace(next, std::async(std::launch::async, [this, source, next] {
                                   return fetchWithRetries(source, next);
                               }));
            }
        }
        const auto found = ahead_.find(page);
        if (found == ahead_.end()) {
            return fetchWithRetries(source_, page);
        }
        Fetched fetched = found->second.get();
        ahead_.erase(found);
        return fetched;
    }

    Fetched fetchWithRetries(SourceKind source, int page) const {
        Fetched fetched{{}, 0, source, {}};
        for (;;) {
            ++fetched.tries;
            const WebExchange exchange =
                forum::fetchSearchPage(source, query_, run_.connection, page);
            fetched.result = forum::readSearchPage(source, exchange, run_.connection, page);
            if (!worthRetrying(fetched.result) || fetched.tries > run_.options.retries) {
                return fetched;
            }
            std::this_thread::sleep_for(retryPause(fetched.tries));
        }
    }

    const SearchRun& run_;
    const forum::SearchQuery query_;
    SourceKind source_;
    const int depth_;
    std::map<int, std::future<Fetched>> ahead_;
};

// The page says it is the last: its pager's last page, or the client's has_more.
bool saysItIsTheLast(const SearchPageResult& result, int page) {
    if (result.hasMore.has_value()) {
        return !*result.hasMore;
    }
    return result.lastPage.has_value() && page >= *result.lastPage;
}

// Whether a page after `page` is still to be read with --all: only one the page tells of.
bool morePagesAfter(const SearchPageResult& result, int page) {
    return (result.hasMore.has_value() || result.lastPage.has_value()) &&
           !saysItIsTheLast(result, page);
}

} // namespace

int runSearch(const SearchRun& run, std::ostream& out, std::ostream& err) {
    const CommandLineOptions& options = run.options;
    const std::unique_ptr<PostWriter> writer =
        makePostWriter(run.format, out, run.terminalWidth, run.language);
    ProgressLine progress(err, run.progressLine, run.language);
    PageSource source(run);

    writer->begin();
    std::int64_t written = 0;
    int exitCode = exit_code::NoPosts;
    std::optional<int> lastPage; // the last result page, once a page has named it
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
        const PageSource::Fetched fetched = source.fetch(page, wanted);
        const SearchPageResult& result = fetched.result;
        if (!fetched.note.empty() && !options.quiet) {
            progress.finish();
            err << fetched.note << '\n';
        }
        if (result.verdict != PageVerdict::Posts) {
            progress.finish();
            err << pageFailureMessage(run.language, fetched.source, page, result, fetched.tries)
                << '\n';
            exitCode = exitCodeOf(result.verdict);
            break;
        }
        for (const forum::Post& post : result.posts) {
            writer->write(post);
        }
        out.flush();
        written += static_cast<std::int64_t>(result.posts.size());
        if (result.lastPage) {
            lastPage = result.lastPage;
        }
        std::optional<int> pageCount = options.pageCount;
        if (options.allPages) {
            pageCount = lastPage ? std::optional(std::max(*lastPage - options.firstPage + 1, 1))
                                 : std::nullopt;
        }
        progress.show(done, pageCount, written);
        // The first page without posts ends the search: the ones after it hold none either.
        const bool more = options.allPages
                              ? morePagesAfter(result, page)
                              : done < options.pageCount && !saysItIsTheLast(result, page);
        if (result.posts.empty() || !more) {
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
