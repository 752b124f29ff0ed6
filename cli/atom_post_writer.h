#pragma once

#include "cli/post_writer.h"

#include <chrono>
#include <ostream>
#include <string>

// -f atom: the posts as an Atom 1.0 feed (RFC 4287) a feed reader can follow; run with an
// archive and --new-only, each run's feed holds what is new.
namespace tieba::cli {

// What the feed says about itself.
struct AtomFeedHeading {
    std::string target;
    std::string bar;                    // empty: every bar
    std::chrono::sys_seconds updated{}; // the run's time: the feed changed then
};

// Each post is an entry: title, link and id (the post's address), author, updated (its time;
// the feed's when it has none), summary (the snippet), the bar as a category, and every exported
// field again as an element of the program's own namespace, so that no field is lost.
class AtomWriter : public PostWriter {
public:
    AtomWriter(std::ostream& out, AtomFeedHeading heading)
        : out_(out), heading_(std::move(heading)) {}
    void begin() override;
    void write(const forum::Post& post) override;
    void end() override;

private:
    std::ostream& out_;
    AtomFeedHeading heading_;
};

// The feed's title: the search as a reader lists it.
std::string atomFeedTitle(const AtomFeedHeading& heading);

} // namespace tieba::cli
