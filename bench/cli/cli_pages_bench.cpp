// tieba-search-cli over 100 result pages of a fake forum on 127.0.0.1 with --delay 0, against a
// bare libcurl loop fetching the same pages (bare_curl_pages), runs alternating; and its peak
// resident memory after 100 pages against that after 1 page. Then the same two loops when every
// answer takes 20 ms, as it does over a real network. Prints the medians as one JSON line.
//   cli_pages_bench [repetitions, default 7]
#include "tests/fake_forum/fake_forum_server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;

struct Run {
    double wallMs = 0;
    long peakKiB = 0;
    bool ok = false;
};

// Runs a program with stdout and stderr on /dev/null; its wall time and peak resident size.
Run timed(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Run run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    tieba::fakeforum::FakeForumServer server;
    tieba::fakeforum::RichPageShape shape;
    shape.lastPage = kPages;
    server.serveRichPages(shape);
    const std::string base = server.baseAddress();
    const auto cli = [&](const char* pages) {
        return timed({TIEBA_CLI_PROGRAM, "--base-address", base, "--delay", "0", "-q", "-f",
                      "jsonl", "-n", pages, "x"});
    };

    std::vector<double> ours, bare, peak100, peak1;
    bool ok = true;
    for (int i = 0; i < repetitions; ++i) {
        const Run hundred = cli("100");
        const Run baseline = timed({TIEBA_BARE_CURL_PAGES, base, std::to_string(kPages)});
        const Run one = cli("1");
        ok = ok && hundred.ok && baseline.ok && one.ok;
        ours.push_back(hundred.wallMs);
        bare.push_back(baseline.wallMs);
        peak100.push_back(static_cast<double>(hundred.peakKiB));
        peak1.push_back(static_cast<double>(one.peakKiB));
        std::fprintf(stderr, "run %d: cli %.1f ms, bare libcurl %.1f ms, peak %ld / %ld KiB\n", i,
                     hundred.wallMs, baseline.wallMs, hundred.peakKiB, one.peakKiB);
    }
    // The answer time of a real forum: 20 ms a page.
    server.setAnswerTime(std::chrono::milliseconds(20));
    std::vector<double> oursSlow, bareSlow;
    for (int i = 0; i < std::max(1, repetitions / 3); ++i) {
        const Run hundred = cli("100");
        const Run baseline = timed({TIEBA_BARE_CURL_PAGES, base, std::to_string(kPages)});
        ok = ok && hundred.ok && baseline.ok;
        oursSlow.push_back(hundred.wallMs);
        bareSlow.push_back(baseline.wallMs);
        std::fprintf(stderr, "20 ms answers, run %d: cli %.1f ms, bare libcurl %.1f ms\n", i,
                     hundred.wallMs, baseline.wallMs);
    }
    std::printf("{\"cli_100_pages_ms\": %.1f, \"bare_curl_100_pages_ms\": %.1f, "
                "\"cli_peak_100_pages_kib\": %.0f, \"cli_peak_1_page_kib\": %.0f, "
                "\"cli_100_pages_20ms_answers_ms\": %.1f, "
                "\"bare_curl_100_pages_20ms_answers_ms\": %.1f}\n",
                median(ours), median(bare), median(peak100), median(peak1), median(oursSlow),
                median(bareSlow));
    return ok ? 0 : 1;
}
