#pragma once

#include <string>
#include <string_view>

namespace tieba::testing {

// Who must be able to reach a scratch directory.
enum class ScratchReach {
    Owner,  // the test itself
    Anyone, // also a program the test runs as another, unprivileged user
};

// A fresh directory, removed with everything in it, read-only parts included, when the test ends.
// It lies under the build tree (not /tmp, which may forbid loading libraries), unless it must be
// reachable by anyone and the checkout is not (a clone in a private folder): then under a shared
// temporary folder that allows running programs, when there is one. path() is empty when no
// place qualifies.
class ScratchDirectory {
public:
    explicit ScratchDirectory(ScratchReach reach = ScratchReach::Owner);
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const;

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string contentOf(const std::string& path);

// Writes `content` to a new file with the given mode.
void writeFile(const std::string& path, std::string_view content, unsigned mode);

} // namespace tieba::testing
