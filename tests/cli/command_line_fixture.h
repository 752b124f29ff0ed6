#pragma once

// Runs tieba-search-cli as a user would, against a fake forum on 127.0.0.1 serving pages in the
// forum's full markup.
#include "tests/fake_forum/fake_forum_server.h"
#include "tests/fake_forum/rich_result_page_builder.h"
#include "tests/support/run_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tieba::testing {

using fakeforum::FakeForumServer;
using fakeforum::RichPageShape;

inline constexpr int kHitsPerPage = 10;
inline constexpr int kLastPage = 3;

inline RichPageShape richShape() {
    RichPageShape shape;
    shape.hitCount = kHitsPerPage;
    shape.lastPage = kLastPage;
    shape.linkAttributes = fakeforum::LinkAttributes::Mixed; // both attribute orders
    shape.oddEvery = 4;                                      // hits that lack a field
    return shape;
}

inline std::string queryValue(const std::string& target, const std::string& key) {
    return fakeforum::queryValue(target, key);
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The program with `server`'s address as both the forum's and the client interface's, no pause
// between pages, messages in English; `arguments` last.
inline CommandRun runAgainst(const FakeForumServer& server, std::vector<std::string> arguments,
                             std::vector<std::string> environment = {"LANG=C.UTF-8"}) {
    std::vector<std::string> words{TIEBA_CLI_PROGRAM,
                                   "--base-address",
                                   server.baseAddress(),
                                   "--client-address",
                                   server.baseAddress(),
                                   "--delay",
                                   "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return testing::runCommand(words, environment);
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { server_.serveRichPages(richShape()); }

    CommandRun run(std::vector<std::string> arguments,
                   std::vector<std::string> environment = {"LANG=C.UTF-8"}) {
        return runAgainst(server_, std::move(arguments), std::move(environment));
    }

    std::vector<fakeforum::RecordedRequest> searches() const {
        std::vector<fakeforum::RecordedRequest> web;
        for (const auto& request : server_.requests()) {
            if (request.target.rfind("/f/search/res", 0) == 0) {
                web.push_back(request);
            }
        }
        return web;
    }

    // Runs the program once in each machine format with `arguments` added and has Python's json
    // and csv modules read each output back and compare every field with `expected` (one object a
    // hit, in order). Empty when all agree, else what differs.
    std::string formatsDisagreeWith(const std::vector<nlohmann::ordered_json>& expected,
                                    const std::vector<std::string>& arguments) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tieba-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        {
            std::ofstream file(folder / "expected.jsonl");
            for (const auto& post : expected) {
                file << post.dump() << '\n';
            }
        }
        std::vector<std::string> check{TIEBA_REFERENCE_PYTHON, TIEBA_CLI_OUTPUT_CHECK,
                                       folder / "expected.jsonl"};
        std::string report;
        for (const char* format : {"json", "jsonl", "csv", "tsv"}) {
            std::vector<std::string> words = arguments;
            words.insert(words.begin(), {"-f", format});
            const CommandRun result = run(words);
            if (result.exitStatus != 0) {
                report += std::string(format) + ": exit " + std::to_string(result.exitStatus) +
                          ": " + result.err;
            }
            const std::filesystem::path file = folder / (std::string("out.") + format);
            std::ofstream(file, std::ios::binary) << result.out;
            check.push_back(file);
        }
        const CommandRun python = testing::runCommand(check);
        if (python.exitStatus != 0) {
            report += python.out + python.err;
        }
        std::filesystem::remove_all(folder);
        return report;
    }

    FakeForumServer server_;
};

} // namespace tieba::testing
