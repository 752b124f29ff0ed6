#pragma once

#include "forum/post.h"

// Writes posts to a stream as they arrive, one format per implementation. Nothing is kept
// between posts, so memory stays flat however many pages a search runs over; the caller flushes
// the stream when a page is done.
namespace tieba::cli {

class PostWriter {
public:
    virtual ~PostWriter() = default;
    // Before the first post: a header row, an opening bracket.
    virtual void begin() = 0;
    virtual void write(const forum::Post& post) = 0;
    // After the last post, also when a search stops on an error, so that the output stays whole.
    virtual void end() = 0;
};

} // namespace tieba::cli
