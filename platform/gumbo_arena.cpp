#include "platform/gumbo_arena.h"

#include <algorithm>

namespace tieba::platform {
namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kSpareBlocksKept = 64; // 16 MiB, what a 2,000-hit result page takes

// The blocks of parses that are over, for the next parse on the thread. A program reads page
// after page, and fresh memory costs the kernel a page fault and a clearing per 4 KiB: a tenth
// of a large page's parse.
std::vector<std::unique_ptr<std::byte[]>>& spareBlocks() {
    thread_local std::vector<std::unique_ptr<std::byte[]>> spare;
    return spare;
}

void* allocateInArena(void* arena, std::size_t size) {
    return static_cast<GumboArena*>(arena)->allocate(size);
}

void freeNothing(void*, void*) {}

} // namespace

GumboArena::~GumboArena() {
    std::vector<Block>& spare = spareBlocks();
    for (Block& block : blocks_) {
        if (spare.size() == kSpareBlocksKept) {
            break;
        }
        spare.push_back(std::move(block));
    }
}

GumboOptions GumboArena::options() {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = allocateInArena;
    options.deallocator = freeNothing;
    options.userdata = this;
    options.max_errors = 0;
    return options;
}

void* GumboArena::allocate(std::size_t size) {
    size = (std::max<std::size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
    if (size > kBlockSize) {
        oversized_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return oversized_.back().get();
    }
    if (size > left_) {
        std::vector<Block>& spare = spareBlocks();
        if (spare.empty()) {
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize));
        } else {
            blocks_.push_back(std::move(spare.back()));
            spare.pop_back();
        }
        next_ = blocks_.back().get();
        left_ = kBlockSize;
    }
    void* memory = next_;
    next_ += size;
    left_ -= size;
    return memory;
}

} // namespace tieba::platform
