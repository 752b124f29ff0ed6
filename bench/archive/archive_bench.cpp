// The local archive against plain files of the same posts:
//   archive_bench --make-data=DIR [--posts=N]   makes DIR/archive.sqlite and DIR/posts.jsonl
//       of N generated posts (default 1,000,000) and DIR/targets.txt (a three-, a two- and a
//       one-character target, one a line); prints sizes as JSON
//   archive_bench --data=DIR [Google Benchmark flags]
//       offline search of DIR/archive.sqlite for each target (the first page of 50, newest
//       first, as the command line asks for it; counter "hits": posts holding the target), and
//       writing 100,000 posts (--write-posts=N) in pages of 20 into a new archive and, as the
//       baseline, as JSON lines (a flush a page), in DIR/scratch.
// compare_with_grep.py runs both and sets grep -c over posts.jsonl beside the searches.
#include "archive/post_archive.h"
#include "bench/archive/generated_posts.h"
#include "cli/json_post_writers.h"
#include "platform/sqlite_database.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tieba::archive::ArchiveAccess;
using tieba::archive::PostArchive;

constexpr std::size_t writePageSize = 20;
const tieba::archive::SearchDescription benchSearch{"目标", "", "web", "--all", false};

std::string option(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(name + "=", 0) == 0) {
            return argument.substr(name.size() + 1);
        }
    }
    return {};
}

std::chrono::sys_seconds now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

int makeData(const fs::path& folder, std::size_t count) {
    fs::create_directories(folder);
    fs::remove(folder / "archive.sqlite");
    fs::remove(folder / "archive.sqlite-wal");
    fs::remove(folder / "archive.sqlite-shm");
    tieba::bench::PostGenerator generator(1);
    {
        PostArchive archive((folder / "archive.sqlite").string(), ArchiveAccess::Collect);
        std::ofstream jsonl(folder / "posts.jsonl", std::ios::binary);
        std::vector<tieba::forum::Post> page;
        for (std::size_t i = 0; i < count; ++i) {
            page.push_back(generator.next());
            jsonl << tieba::cli::postJsonLine(page.back()) << '\n';
            if (page.size() == 1000 || i + 1 == count) {
                archive.storePage(page, benchSearch, now());
                page.clear();
            }
        }
    }
    {
        // Everything into the main file, so that its size is the archive's.
        tieba::platform::sqlite::Database database((folder / "archive.sqlite").string(),
                                                   tieba::platform::sqlite::OpenMode::ReadWrite,
                                                   std::chrono::seconds(5));
        database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::ofstream targets(folder / "targets.txt");
    targets << generator.wordOfLength(3, 500) << '\n'
            << generator.wordOfLength(2, 100) << '\n'
            << generator.wordOfLength(1, 50) << '\n';
    std::printf("{\"posts\": %zu, \"archive_bytes\": %ju, \"jsonl_bytes\": %ju}\n", count,
                static_cast<std::uintmax_t>(fs::file_size(folder / "archive.sqlite")),
                static_cast<std::uintmax_t>(fs::file_size(folder / "posts.jsonl")));
    return 0;
}

std::vector<std::string> readTargets(const fs::path& folder) {
    std::ifstream in(folder / "targets.txt");
    std::vector<std::string> targets;
    for (std::string line; std::getline(in, line);) {
        targets.push_back(line);
    }
    return targets;
}

void registerSearches(const fs::path& folder) {
    const std::string path = (folder / "archive.sqlite").string();
    const std::vector<std::string> targets = readTargets(folder);
    const char* const names[] = {"search/three_characters", "search/two_characters",
                                 "search/one_character"};
    for (std::size_t i = 0; i < targets.size() && i < 3; ++i) {
        const std::string target = targets[i];
        tieba::archive::ArchiveQuery counted;
        counted.target = target;
        const std::int64_t hits = PostArchive(path, ArchiveAccess::Search).count(counted);
        benchmark::RegisterBenchmark(names[i],
                                     [path, target, hits](benchmark::State& state) {
                                         PostArchive archive(path, ArchiveAccess::Search);
                                         tieba::archive::ArchiveQuery query;
                                         query.target = target;
                                         for (auto _ : state) {
                                             auto page = archive.search(query);
                                             benchmark::DoNotOptimize(page);
                                         }
                                         state.counters["hits"] = static_cast<double>(hits);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

std::vector<tieba::forum::Post> postsToWrite(std::size_t writePosts) {
    tieba::bench::PostGenerator generator(2);
    std::vector<tieba::forum::Post> posts;
    posts.reserve(writePosts);
    for (std::size_t i = 0; i < writePosts; ++i) {
        posts.push_back(generator.next());
    }
    return posts;
}

void registerWrites(const fs::path& folder, std::size_t writePosts) {
    const fs::path scratch = folder / "scratch";
    fs::create_directories(scratch);
    auto posts = std::make_shared<std::vector<tieba::forum::Post>>(postsToWrite(writePosts));
    benchmark::RegisterBenchmark(
        "write/archive",
        [scratch, posts](benchmark::State& state) {
            for (auto _ : state) {
                state.PauseTiming();
                for (const char* name : {"w.sqlite", "w.sqlite-wal", "w.sqlite-shm"}) {
                    fs::remove(scratch / name);
                }
                state.ResumeTiming();
                PostArchive archive((scratch / "w.sqlite").string(), ArchiveAccess::Collect);
                for (std::size_t start = 0; start < posts->size(); start += writePageSize) {
                    const std::vector<tieba::forum::Post> page(
                        posts->begin() + static_cast<long>(start),
                        posts->begin() + static_cast<long>(start + writePageSize));
                    archive.storePage(page, benchSearch, now());
                }
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("write/jsonl",
                                 [scratch, posts](benchmark::State& state) {
                                     for (auto _ : state) {
                                         std::ofstream out(scratch / "w.jsonl",
                                                           std::ios::binary | std::ios::trunc);
                                         tieba::cli::JsonLinesWriter writer(out);
                                         writer.begin();
                                         for (std::size_t i = 0; i < posts->size(); ++i) {
                                             writer.write((*posts)[i]);
                                             if ((i + 1) % writePageSize == 0) {
                                                 out.flush();
                                             }
                                         }
                                         writer.end();
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    if (const std::string folder = option(argc, argv, "--make-data"); !folder.empty()) {
        const std::string posts = option(argc, argv, "--posts");
        return makeData(folder, posts.empty() ? 1000000 : std::stoul(posts));
    }
    const std::string folder = option(argc, argv, "--data");
    if (folder.empty() || !fs::exists(fs::path(folder) / "archive.sqlite")) {
        std::fprintf(stderr,
                     "usage: archive_bench --make-data=DIR | --data=DIR [benchmark flags]\n");
        return 2;
    }
    // Our flags first out of the way of Google Benchmark's.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--data=", 0) != 0 && argument.rfind("--write-posts=", 0) != 0) {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    const std::string writePosts = option(argc, argv, "--write-posts");
    registerSearches(folder);
    registerWrites(folder, writePosts.empty() ? 100000 : std::stoul(writePosts));
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
