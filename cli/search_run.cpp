#include "cli/search_run.h"

#include "cli/exit_codes.h"
#include "cli/page_messages.h"
#include "cli/post_writers.h"
#include "cli/progress_line.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

namespace tieba::cli {
namespace {

using forum::PageVerdict;
using forum::SearchPageResult;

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

class PageSource {
public:
    PageSource(const SearchRun& run, std::ostream& err)
        : run_(run), err_(err), query_{run.options.bar, run.options.target, run.options.sort,
                                       run.options.threadsOnly},
          onClient_(run.options.source == SearchSource::Client) {}

    struct Fetched {
        SearchPageResult result;
        int tries = 0;
        PageSourceName source = PageSourceName::Web;
    };

    Fetched fetch(int page) {
        if (onClient_) {
            return fetchWithRetries(page, PageSourceName::Client);
        }
        Fetched web = fetchWithRetries(page, PageSourceName::Web);
        const bool refused = web.result.verdict == PageVerdict::Verification ||
                             web.result.verdict == PageVerdict::Refused;
        // The client interface searches one bar: without one the web page's word stands.
        if (!refused || run_.options.source != SearchSource::Auto || query_.barName.empty()) {
            return web;
        }
        if (!run_.options.quiet) {
            err_ << switchingToClientMessage(run_.language, page, web.result) << '\n';
        }
        onClient_ = true;
        return fetchWithRetries(page, PageSourceName::Client);
    }

private:
    Fetched fetchWithRetries(int page, PageSourceName source) {
        Fetched fetched{{}, 0, source};
        for (;;) {
            ++fetched.tries;
            fetched.result = source == PageSourceName::Client
                                 ? forum::searchClientPage(query_, run_.connection, page)
                                 : forum::searchWebPage(query_, run_.connection, page);
            if (!worthRetrying(fetched.result) || fetched.tries > run_.options.retries) {
                return fetched;
            }
            std::this_thread::sleep_for(retryPause(fetched.tries));
        }
    }

    const SearchRun& run_;
    std::ostream& err_;
    const forum::SearchQuery query_;
    bool onClient_;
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
    PageSource source(run, err);

    writer->begin();
    std::int64_t written = 0;
    int exitCode = exit_code::NoPosts;
    std::optional<int> pageCount;
    if (!options.allPages) {
        pageCount = options.pageCount;
    }
    for (int page = options.firstPage;; ++page) {
        if (page > options.firstPage && options.delaySeconds > 0) {
            std::this_thread::sleep_for(millisecondsOf(options.delaySeconds));
        }
        const PageSource::Fetched fetched = source.fetch(page);
        const SearchPageResult& result = fetched.result;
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
        if (options.allPages && result.lastPage) {
            pageCount = std::max(*result.lastPage - options.firstPage + 1, 1);
        }
        const int done = page - options.firstPage + 1;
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
