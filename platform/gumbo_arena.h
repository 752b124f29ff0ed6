#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <vector>

// Memory for one gumbo parse, handed out in order and released all at once. Gumbo allocates and
// frees every node, attribute and buffer one by one; on a large page malloc and free took a third
// of the parse and freeing the tree as long again. Here a free does nothing and the tree goes with
// its arena.
namespace tieba::platform {

class GumboArena {
public:
    GumboArena() = default;
    ~GumboArena();
    GumboArena(const GumboArena&) = delete;
    GumboArena& operator=(const GumboArena&) = delete;

    // Gumbo's defaults with this arena's allocator, and no parse errors kept: nobody reads them.
    GumboOptions options();

    void* allocate(std::size_t size);

private:
    using Block = std::unique_ptr<std::byte[]>;
    std::vector<Block> blocks_;    // of the common size; the thread reuses them afterwards
    std::vector<Block> oversized_; // one allocation each
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace tieba::platform
