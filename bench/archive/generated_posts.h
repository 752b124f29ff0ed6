#pragma once

#include "forum/post.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Posts made up for the archive's benchmark, alike from run to run: titles and snippets of
// Chinese words drawn as words are used (a few often, most seldom), over bars, authors and five
// years of times.
namespace tieba::bench {

class PostGenerator {
public:
    explicit PostGenerator(std::uint64_t seed);

    forum::Post next();

    // The first word of `characters` characters at `rankAtLeast` or further down the list (rank
    // 0 is the most used), for targets whose hit counts are like a real search's.
    std::string wordOfLength(std::size_t characters, std::size_t rankAtLeast) const;

private:
    std::string text(std::size_t atLeast, std::size_t atMost);
    std::size_t zipf(const std::vector<double>& cumulative);

    std::mt19937_64 random_;
    std::vector<std::string> words_;
    std::vector<std::size_t> wordLengths_;
    std::vector<double> wordWeights_;
    std::vector<double> barWeights_;
    std::int64_t serial_ = 0;
};

} // namespace tieba::bench
