/*
 * Checks OutputFile, which sends a run's output to a temporary file in the target's folder and
 * puts it in the target's place on commit. Without commit, after a failed write or through a
 * signal handler, the old file stays whole and no temporary file is left. contentOf and filesIn
 * show this by reading the target and counting the folder's entries. Two tests fork so that a file
 * size limit or a SIGTERM handler affects only the child.
 */
#include "cli/output_file.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tieba::cli {
namespace {

// Reads the whole file as raw bytes.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t filesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(OutputFile, NothingShowsUntilTheRunEndsWell) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("out.jsonl");
    std::ofstream(path) << "old\n";
    {
        OutputFile file(path);
        file.stream() << "new line 1\n";
        file.stream().flush();
        // Even after a flush the target still holds the old text, because writes go only to the
        // temporary file.
        EXPECT_EQ(contentOf(path), "old\n"); // a reader sees the old file whole
        EXPECT_EQ(std::filesystem::path(file.temporaryPath()).parent_path(), folder.path());
        file.stream() << "new line 2\n";
        file.commit();
    }
    EXPECT_EQ(contentOf(path), "new line 1\nnew line 2\n");
    EXPECT_EQ(filesIn(folder.path()), 1u);
    // Permissions of any new file, not the private ones of a temporary file.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // umask can only be read by setting it, so it is set and put straight back. With a mask of
    // 022, the file must be 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(OutputFile, AFailedRunLeavesTheOldFileWhole) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("out.csv");
    std::ofstream(path) << "old\n";
    {
        OutputFile file(path);
        file.stream() << "half a run";
    } // no commit: the run failed
    EXPECT_EQ(contentOf(path), "old\n");
    // Destruction without commit discards the temporary file, leaving only out.csv.
    EXPECT_EQ(filesIn(folder.path()), 1u);

    // A missing folder is said at once, before any page.
    EXPECT_THROW(OutputFile(folder.file("missing/out.csv")), OutputFileError);
}

// In a child with a file size limit: writes past it fail with EFBIG, as on a full disk.
TEST(OutputFile, AFailedWriteIsReportedAtCommit) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("out.jsonl");
    std::ofstream(path) << "old\n";
    // The child writes 100000 bytes under a 4096-byte limit with SIGXFSZ ignored. It exits 0 only
    // when OutputFileError carries EFBIG, 1 when nothing is thrown, and 2 for any other error
    // number.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        int code = 1;
        try {
            OutputFile file(path);
            file.stream() << std::string(100000, 'x');
            file.commit();
        } catch (const OutputFileError& error) {
            code = error.errorNumber() == EFBIG ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contentOf(path), "old\n");
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

// Set only in the forked child, for its signal handler.
const OutputFile* interruptedFile = nullptr;

// Runs inside the SIGTERM handler, so it uses the object's signal-handler removal and _exit
// instead of normal unwinding.
extern "C" void removeAndExit(int) {
    interruptedFile->removeTemporaryFromSignalHandler();
    ::_exit(130);
}

TEST(OutputFile, AnInterruptedRunRemovesItsTemporaryFile) {
    tieba::testing::ScratchFolder folder;
    const std::string path = folder.file("out.atom");
    std::ofstream(path) << "old\n";
    // The child writes one byte to this pipe after flushing, so the parent counts files and sends
    // SIGTERM only once the temporary file exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        OutputFile file(path);
        interruptedFile = &file;
        ::signal(SIGTERM, removeAndExit);
        file.stream() << std::string(100000, 'x');
        file.stream().flush();
        (void)!::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(filesIn(folder.path()), 2u); // the temporary file is there while the run writes
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit 130 shows that the handler ran, not the child's own _exit(0).
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130);
    EXPECT_EQ(contentOf(path), "old\n");
    EXPECT_EQ(filesIn(folder.path()), 1u);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace tieba::cli
