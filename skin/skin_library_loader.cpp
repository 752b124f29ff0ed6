/*
 * Finds the skin library by trying each given directory in order, opening the library file there
 * and looking up its two entry points. The first copy that has both wins and is returned with its
 * path. Each place that fails adds a reason, and when none succeeds those reasons form a one-line
 * failure text. The installed order is the program's own directory, when it is known, and then the
 * build-time directory.
 */
#include "skin/skin_library_loader.h"

#include "skin/skin_library_file.h"

#include <string_view>

#ifndef TIEBA_SKIN_LIBRARY_DIR
#error "TIEBA_SKIN_LIBRARY_DIR must name the directory the skin library is installed in"
#endif

namespace tieba {
namespace {

// One object in the binary, so that the path stands there whole: at -O3 gcc may build the string
// from immediates, and the package check reads the installed program for this path.
[[gnu::used]] constexpr char kInstalledSkinLibraryDirectory[] = TIEBA_SKIN_LIBRARY_DIR;

template <typename Function>
Function* entryPoint(const SharedLibrary& library, const char* name) {
    // The symbol's address is reinterpreted as the entry point's type, so the declared signature
    // must match what the library exports.
    return reinterpret_cast<Function*>(library.symbol(name));
}

} // namespace

SkinLibraryLoad loadSkinLibrary(const std::vector<std::string>& directories) {
    std::string reasons;
    for (const std::string& directory : directories) {
        const std::string path = skinLibraryPath(directory);
        SharedLibrary::Opened opened = SharedLibrary::open(path);
        std::string reason = std::move(opened.failure);
        if (opened.library) {
            auto* attachRes =
                entryPoint<SkinAttachResFunction>(*opened.library, kSkinAttachResName);
            auto* setAero = entryPoint<SkinSetAeroFunction>(*opened.library, kSkinSetAeroName);
            if (attachRes != nullptr && setAero != nullptr) {
                return {LoadedSkinLibrary{std::move(*opened.library), path, attachRes, setAero},
                        {}};
            }
            // A library that opened but lacks a symbol is rejected. The message names the attach
            // function when that is missing and the other one otherwise.
            reason =
                path + ": lacks " + (attachRes == nullptr ? kSkinAttachResName : kSkinSetAeroName);
        }
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    std::string failure(kSkinLibraryFileName);
    failure += ": no usable copy (";
    // An empty list of directories leaves no reasons at all.
    failure += reasons.empty() ? std::string("no place to look") : reasons;
    failure += "); the window keeps its default look";
    // One line, whatever the loader's reasons hold.
    for (char& c : failure) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return {std::nullopt, failure};
}

std::vector<std::string> installedSkinLibraryDirectories() {
    std::vector<std::string> directories;
    if (std::optional<std::string> own = programDirectory()) {
        directories.push_back(std::move(*own));
    }
    directories.emplace_back(kInstalledSkinLibraryDirectory);
    return directories;
}

} // namespace tieba
