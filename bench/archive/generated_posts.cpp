#include "bench/archive/generated_posts.h"

#include "forum/forum_time.h"

#include <algorithm>

namespace tieba::bench {
namespace {

std::string utf8(char32_t c) {
    std::string out;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// Zipf's law: the word of rank r is used in proportion to 1/r.
std::vector<double> zipfCumulative(std::size_t count) {
    std::vector<double> cumulative(count);
    double sum = 0;
    for (std::size_t r = 0; r < count; ++r) {
        sum += 1.0 / static_cast<double>(r + 1);
        cumulative[r] = sum;
    }
    for (double& value : cumulative) {
        value /= sum;
    }
    return cumulative;
}

constexpr std::size_t characterCount = 3000;
constexpr std::size_t wordCount = 20000;
constexpr std::size_t barCount = 200;
constexpr std::int64_t firstTime = 1577808000; // 2020-01-01T00:00:00+08:00
constexpr std::int64_t timeSpan = 5LL * 365 * 24 * 3600;

} // namespace

PostGenerator::PostGenerator(std::uint64_t seed) : random_(seed) {
    // The same characters and words whatever the seed, so that targets mean the same.
    std::mt19937_64 fixed(20240805);
    std::vector<char32_t> characters;
    while (characters.size() < characterCount) {
        const auto c = static_cast<char32_t>(0x4E00 + fixed() % (0x9FA5 - 0x4E00));
        if (std::find(characters.begin(), characters.end(), c) == characters.end()) {
            characters.push_back(c);
        }
    }
    for (std::size_t i = 0; i < wordCount; ++i) {
        const std::uint64_t roll = fixed() % 100;
        const std::size_t length = roll < 15 ? 1 : roll < 65 ? 2 : roll < 90 ? 3 : 4;
        std::string word;
        for (std::size_t j = 0; j < length; ++j) {
            word += utf8(characters[fixed() % characters.size()]);
        }
        words_.push_back(word);
        wordLengths_.push_back(length);
    }
    wordWeights_ = zipfCumulative(wordCount);
    barWeights_ = zipfCumulative(barCount);
}

std::size_t PostGenerator::zipf(const std::vector<double>& cumulative) {
    const double roll = static_cast<double>(random_() >> 11) / 9007199254740992.0;
    const auto found = std::lower_bound(cumulative.begin(), cumulative.end(), roll);
    return std::min(static_cast<std::size_t>(found - cumulative.begin()), cumulative.size() - 1);
}

std::string PostGenerator::text(std::size_t atLeast, std::size_t atMost) {
    const std::size_t length = atLeast + random_() % (atMost - atLeast + 1);
    std::string out;
    std::size_t characters = 0;
    while (characters < length) {
        const std::size_t word = zipf(wordWeights_);
        out += words_[word];
        characters += wordLengths_[word];
        if (random_() % 12 == 0) {
            out += "，";
            ++characters;
        }
    }
    return out;
}

std::string PostGenerator::wordOfLength(std::size_t characters, std::size_t rankAtLeast) const {
    for (std::size_t rank = rankAtLeast; rank < words_.size(); ++rank) {
        if (wordLengths_[rank] == characters) {
            return words_[rank];
        }
    }
    return {};
}

forum::Post PostGenerator::next() {
    forum::Post post;
    const std::int64_t n = serial_++;
    post.tid = 9000000000 + n / 5;
    post.pid = 150000000000 + n;
    if (random_() % 10 == 0) {
        post.cid = 160000000000 + n;
    }
    post.address = "http://tieba.example/p/" + std::to_string(*post.tid) +
                   "?pid=" + std::to_string(*post.pid) +
                   "&cid=" + (post.cid ? std::to_string(*post.cid) : "0") + "#" +
                   std::to_string(*post.pid);
    post.title = text(8, 25);
    post.snippet = text(40, 120);
    post.bar = "吧" + std::to_string(zipf(barWeights_));
    post.author = "用户" + std::to_string(random_() % 50000);
    post.time =
        forum::forumTimeOfUnixSeconds(firstTime + static_cast<std::int64_t>(random_() % timeSpan));
    post.page = static_cast<int>(1 + n % 50);
    return post;
}

} // namespace tieba::bench
