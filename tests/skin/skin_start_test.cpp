// Starts of the program as a whole, from directories of the tests' choosing: a small program
// that starts like the real one is copied there and run. And the library lookup behind it.
#include "skin/skin_blocks.h"
#include "skin/skin_library_loader.h"
#include "tests/skin/run_program.h"
#include "tests/skin/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tieba {
namespace {

namespace fs = std::filesystem;
using testing::contentOf;
using testing::ProgramRun;
using testing::ScratchDirectory;

// The folder that holds the built library, used by the loader tests as a place with a loadable
// copy.
const std::string kBuiltLibraryDirectory =
    fs::path(TIEBA_SKIN_BUILT_LIBRARY).parent_path().string();

// The look a start ends with when its own directory holds no usable library: the installed copy
// where one is installed on this machine, else the default look.
bool installedCopyExists() {
    // Only checks that the file is there; it does not check that it would load.
    return fs::exists(std::string(TIEBA_SKIN_LIBRARY_DIR) + "/SkinH_EL.dll");
}

// Counts newline characters, so one line ending in '\n' gives 1, and text without a trailing
// newline counts one fewer.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        // The scratch member is built before SetUp runs; an empty path means no root qualified for
        // ScratchReach::Anyone.
        if (scratch.path().empty()) {
            GTEST_SKIP() << "no folder that an unprivileged user can reach and run programs from: "
                            "the checkout is private and the temporary folders forbid programs";
        }
        // Makes bin, copies the probe in as the program, then opens bin to others with 0755 so an
        // unprivileged run can reach it; no library file is made, so each test starts without one.
        fs::create_directory(programDirectory);
        fs::copy_file(TIEBA_SKIN_START_PROBE, program);
        fs::permissions(programDirectory, fs::perms(0755), fs::perm_options::replace);
    }

    ProgramRun start(bool unprivileged = false) {
        return testing::runProgram(program, {}, scratch.path(), unprivileged);
    }

    // The right result depends on the machine: with an installed copy the start is skinned and
    // silent, and without one it falls back to the default look and writes one stderr line naming
    // the library file.
    void expectDefaultLookWithOneLine(const ProgramRun& run) {
        if (installedCopyExists()) {
            EXPECT_EQ(run.out, "look=skinned aero=on\n");
            EXPECT_EQ(run.err, "");
            return;
        }
        EXPECT_EQ(run.out, "look=default aero=off\n");
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find("SkinH_EL.dll"), std::string::npos) << run.err;
    }

    // Some starts run as an unprivileged user, who must reach the program.
    ScratchDirectory scratch{testing::ScratchReach::Anyone};
    // Members are initialized in declaration order, so scratch exists before these paths are built
    // from it; declaring scratch after them would build them from an empty path.
    const std::string programDirectory = scratch / "bin";
    const std::string program = programDirectory + "/tieba-search";
    const std::string library = programDirectory + "/SkinH_EL.dll";
};

// A start with no library beside it writes the embedded block as a read-only file of 88576 bytes,
// identical byte for byte, and comes up skinned.
TEST_F(ProgramStart, FirstStartPlacesTheLibraryAndWearsSkinNine) {
    const ProgramRun run = start();

    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "look=skinned aero=on\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(fs::file_size(library), 88576u);
    EXPECT_EQ(fs::status(library).permissions(), fs::perms(0444));
    const auto block = skinLibraryBlock();
    EXPECT_EQ(contentOf(library), std::string(block.begin(), block.end()));
}

TEST_F(ProgramStart, SecondStartLeavesAnotherFileOfThatNameUntouched) {
    // A foreign file with the library's name, mode 0640, and its write time are recorded to show
    // the start neither rewrites nor chmods it.
    testing::writeFile(library, "not the skin library", 0640);
    const auto written = fs::last_write_time(library);

    const ProgramRun run = start();

    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(contentOf(library), "not the skin library");
    EXPECT_EQ(fs::status(library).permissions(), fs::perms(0640));
    // An unchanged write time shows the file was not rewritten, even with the same content.
    EXPECT_EQ(fs::last_write_time(library), written);
    expectDefaultLookWithOneLine(run);
}

TEST_F(ProgramStart, ReadOnlyProgramDirectoryStillStarts) {
    // With mode 0555, bin has no write permission, so the start cannot place the library there.
    fs::permissions(programDirectory, fs::perms(0555), fs::perm_options::replace);

    // Runs as an unprivileged user because a privileged one could write into bin despite 0555.
    const ProgramRun run = start(true);

    EXPECT_EQ(run.exitStatus, 0);
    // No library appears, yet the run exits 0 with the fallback look.
    EXPECT_FALSE(fs::exists(library));
    expectDefaultLookWithOneLine(run);
}

TEST(InstalledSkinLibraryDirectories, AreTheProgramsOwnThenTheInstalledOne) {
    // The program's own directory is compared in canonical form, with symlinks resolved, and must
    // come before the installed folder.
    EXPECT_EQ(installedSkinLibraryDirectories(),
              (std::vector<std::string>{fs::canonical(TIEBA_SKIN_TEST_BINARY_DIR).string(),
                                        TIEBA_SKIN_LIBRARY_DIR}));
}

// Both an empty directory and one holding a non-ELF file are passed over for the built copy, and a
// good first directory wins outright.
TEST(LoadSkinLibrary, TriesEachDirectoryInTurn) {
    ScratchDirectory empty;
    ScratchDirectory broken;
    // Mode 0444 keeps the broken copy readable, so its failure comes from its content and not from
    // access.
    testing::writeFile(broken / "SkinH_EL.dll", "not an ELF file", 0444);
    const std::string built = kBuiltLibraryDirectory + "/SkinH_EL.dll";

    for (const std::string& first : {empty.path(), broken.path()}) {
        const SkinLibraryLoad load = loadSkinLibrary({first, kBuiltLibraryDirectory});
        ASSERT_TRUE(load.loaded.has_value()) << load.failure;
        EXPECT_EQ(load.loaded->path, built);
    }
    // With the good directory first, the empty one after it is never needed.
    const SkinLibraryLoad own = loadSkinLibrary({kBuiltLibraryDirectory, empty.path()});
    ASSERT_TRUE(own.loaded.has_value()) << own.failure;
    EXPECT_EQ(own.loaded->path, built);
}

TEST(LoadSkinLibrary, CopyWithoutBothEntryPointsIsPassedOver) {
    ScratchDirectory half;
    fs::copy_file(TIEBA_HALF_SKIN_LIBRARY, half / "SkinH_EL.dll");

    const SkinLibraryLoad alone = loadSkinLibrary({half.path()});
    EXPECT_FALSE(alone.loaded.has_value());
    // The copy lacking SkinH_SetAero is refused with that name in the failure, and a later
    // directory with a full copy still loads.
    EXPECT_NE(alone.failure.find("lacks SkinH_SetAero"), std::string::npos) << alone.failure;

    const SkinLibraryLoad next = loadSkinLibrary({half.path(), kBuiltLibraryDirectory});
    EXPECT_TRUE(next.loaded.has_value()) << next.failure;
}

TEST(LoadSkinLibrary, FailureIsOneLineNamingTheFileAndEveryPlace) {
    ScratchDirectory a;
    ScratchDirectory b;
    const SkinLibraryLoad load = loadSkinLibrary({a.path(), b.path()});

    ASSERT_FALSE(load.loaded.has_value());
    EXPECT_EQ(load.failure.find('\n'), std::string::npos);
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the file name.
    EXPECT_EQ(load.failure.rfind("SkinH_EL.dll", 0), 0u) << load.failure;
    EXPECT_NE(load.failure.find(a.path()), std::string::npos) << load.failure;
    EXPECT_NE(load.failure.find(b.path()), std::string::npos) << load.failure;
}

} // namespace
} // namespace tieba
