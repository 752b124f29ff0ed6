// forum_bench [--write-page=<file>] [Google Benchmark flags]
//
// ReadResultPage: every field of every hit of a 2,000-hit result page of the fake forum, GBK
// bytes in, Posts out. ConvertPage and ParsePage time its first two steps alone, to show where
// the time goes. With --write-page the page is written to the file instead, for the Python side
// of compare_with_python.py.
#include "forum/result_page_reader.h"
#include "platform/icu_codec.h"
#include "platform/libxml_html_sax.h"
#include "tests/fake_forum/rich_result_page_builder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace tieba;

constexpr int kHits = 2000;

const std::string& benchPage() {
    static const std::string page = [] {
        fakeforum::RichPageShape shape;
        shape.hitCount = kHits;
        shape.linkAttributes = fakeforum::LinkAttributes::Mixed;
        shape.oddEvery = 10;
        return fakeforum::buildRichResultPage(shape);
    }();
    return page;
}

std::string utf8Page() {
    return platform::convertBytes(benchPage(), platform::CodePage::Gbk, platform::CodePage::Utf8);
}

void ReadResultPage(benchmark::State& state) {
    const std::string& page = benchPage();
    std::size_t hits = 0;
    for (auto _ : state) {
        const forum::ResultPageReading reading =
            forum::readResultPage(page, "http://127.0.0.1:8080", 3);
        hits = reading.posts.size();
        benchmark::DoNotOptimize(reading.posts.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["pageBytes"] = static_cast<double>(page.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}

void ConvertPage(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8Page().data());
    }
}

// The parser's events with nothing done on them.
class CountingHandler final : public platform::HtmlHandler {
public:
    void startElement(std::string_view, const platform::HtmlAttributes&) override { ++events; }
    void endElement(std::string_view) override { ++events; }
    void text(std::string_view) override { ++events; }
    std::size_t events = 0;
};

void ParsePage(benchmark::State& state) {
    const std::string utf8 = utf8Page();
    for (auto _ : state) {
        CountingHandler handler;
        platform::parseHtml(utf8, handler);
        benchmark::DoNotOptimize(handler.events);
    }
}

BENCHMARK(ReadResultPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ParsePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--write-page=", 13) == 0) {
        std::ofstream out(argv[1] + 13, std::ios::binary);
        out << benchPage();
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
