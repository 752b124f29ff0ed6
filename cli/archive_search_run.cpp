/*
 * Runs a search against the local archive and streams the results into the chosen writer. It
 * builds one ArchiveQuery from the command-line options, then asks the archive for page 1, 2 and
 * so on until a page reports no more pages, writing each post and flushing the output after every
 * page. An ArchiveError or a failed flush ends the run with OutputFailed. Otherwise the exit code
 * tells whether any post was written.
 */
#include "cli/checked_output.h"
#include "cli/collecting_messages.h"
#include "cli/exit_codes.h"
#include "cli/run_messages.h"
#include "cli/search_run.h"

#include <ostream>

namespace tieba::cli {
namespace {

// Oldest and Relevance map to the same archive orders; Newest breaks out of the switch, so it and
// any value the switch does not name both reach the Newest return below.
archive::ArchiveOrder orderOf(forum::SortOrder sort) {
    switch (sort) {
    case forum::SortOrder::Oldest:
        return archive::ArchiveOrder::Oldest;
    case forum::SortOrder::Relevance:
        return archive::ArchiveOrder::Relevance;
    case forum::SortOrder::Newest:
        break;
    }
    return archive::ArchiveOrder::Newest;
}

} // namespace

int runArchiveSearch(const SearchRun& run, CheckedOutput& output, std::ostream& err) {
    const CommandLineOptions& options = run.options;
    archive::ArchiveQuery query;
    query.target = options.target;
    // An empty --bar leaves query.bar as ArchiveQuery sets it, rather than assigning an empty
    // name.
    if (!options.bar.empty()) {
        query.bar = options.bar;
    }
    query.author = options.author;
    query.since = options.range.since;
    query.until = options.range.until;
    query.threadsOnly = options.threadsOnly;
    query.order = orderOf(options.sort);

    const std::unique_ptr<PostWriter> writer = writerFor(run, output.stream());
    writer->begin();
    std::int64_t written = 0;
    try {
        // Pages count from 1 and the loop has no bound of its own: only a page with morePages
        // false, an error or a failed flush ends it.
        for (query.page = 1;; ++query.page) {
            const archive::ArchivePage page = run.archive->search(query);
            for (const forum::Post& post : archive::postsOf(page)) {
                writer->write(post);
                ++written;
            }
            // Flushing once per page lets a failed write, such as a full disk or a gone reader,
            // stop the run before the archive is asked for the next page.
            if (!output.flush()) {
                err << outputFailureMessage(run.language, *output.failure()) << '\n';
                return exit_code::OutputFailed;
            }
            if (!page.morePages) {
                break;
            }
        }
    } catch (const archive::ArchiveError& error) {
        err << archiveErrorMessage(run.language, options.archivePath, error) << '\n';
        return exit_code::OutputFailed;
    }
    writer->end();
    if (!output.flush()) {
        err << outputFailureMessage(run.language, *output.failure()) << '\n';
        return exit_code::OutputFailed;
    }
    // Posts are counted across all pages, so three pages that hold no posts end in NoPosts.
    return written > 0 ? exit_code::PostsWritten : exit_code::NoPosts;
}

} // namespace tieba::cli
