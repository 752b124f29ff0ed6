/*
 * Finds a root for a test's scratch directory, makes a uniquely named run-XXXXXX folder under it
 * with mkdtemp, and deletes that folder with all its contents on destruction. scratchRoot uses the
 * build-tree folder TIEBA_SKIN_SCRATCH. For ScratchReach::Anyone, when other users cannot pass
 * through that folder's parents, it turns to the system temporary folder or /var/tmp instead, and
 * each of those must be passable and mounted to allow execution. When no root qualifies, the
 * constructor leaves path_ empty, and the destructor and callers read that as no directory.
 */
#include "tests/skin/scratch_directory.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace tieba::testing {

namespace fs = std::filesystem;

namespace {

// Every folder on the way can be passed through by other users.
bool othersCanReach(const fs::path& directory) {
    for (fs::path at = directory; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        // A folder that cannot be stat'ed counts as unreachable, and so does one without the
        // others-execute bit, e.g. mode 0750.
        if (::stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
            return false;
        }
        // The parent_path() of the root is the root itself, so without this break an absolute path
        // would loop forever.
        if (at == at.root_path()) {
            break;
        }
    }
    return true;
}

bool allowsPrograms(const fs::path& directory) {
    struct statvfs mount {};
    // False when statvfs fails; otherwise true unless the filesystem is mounted noexec.
    return ::statvfs(directory.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC) == 0;
}

std::optional<fs::path> scratchRoot(ScratchReach reach) {
    const fs::path inBuildTree = TIEBA_SKIN_SCRATCH;
    // Only the parent chain is tested, because the scratch root itself may not exist yet and is
    // created later.
    if (reach == ScratchReach::Owner || othersCanReach(inBuildTree.parent_path())) {
        return inBuildTree;
    }
    std::error_code ignored;
    // On failure, temp_directory_path reports through `ignored` and returns an empty path, which
    // the empty() check then skips.
    for (const fs::path& shared : {fs::temp_directory_path(ignored), fs::path("/var/tmp")}) {
        if (!shared.empty() && othersCanReach(shared) && allowsPrograms(shared)) {
            // The effective user id keeps different users' roots apart, e.g. tieba-skin-tests-1000
            // under /tmp.
            return shared / ("tieba-skin-tests-" + std::to_string(::geteuid()));
        }
    }
    return std::nullopt;
}

} // namespace

ScratchDirectory::ScratchDirectory(ScratchReach reach) {
    const std::optional<fs::path> root = scratchRoot(reach);
    if (!root) {
        return;
    }
    // An existing root is kept as it is, and a root that cannot be made throws here.
    fs::create_directories(*root);
    std::string pattern = (*root / "run-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside pattern and creates the folder, so path_ is only given a
    // name that exists.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory under " + root->string());
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) {
        return;
    }
    std::error_code ignored;
    // Owner rwx is added to this folder and to each subfolder as the iterator yields it, before it
    // descends, so folders a test left at 0555 do not stop remove_all.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::operator/(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, std::string_view content, unsigned mode) {
    {
        // The inner scope closes and flushes the stream before the mode is set, so a read-only
        // mode such as 0444 cannot block the write.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    // replace sets exactly these bits, e.g. 0640 gives owner rw and group r, whatever umask
    // applied at creation.
    fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace);
}

} // namespace tieba::testing
