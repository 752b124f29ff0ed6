/*
 * Builds one-line error messages about the archive and the output file, each prefixed with the
 * program name. The text is in English or Chinese as MessageLanguage chooses, with the path quoted
 * by quotedArgument.
 */
#include "cli/collecting_messages.h"

#include "cli/usage_error.h"

namespace tieba::cli {

std::string archiveErrorMessage(MessageLanguage language, const std::string& path,
                                const archive::ArchiveError& error) {
    using archive::ArchiveErrorKind;
    const std::string named = quotedArgument(language, path);
    std::string why;
    // Each ArchiveErrorKind has its own wording. Only Failed adds the error's own text from
    // what(), after a colon.
    switch (error.kind()) {
    case ArchiveErrorKind::Busy:
        why = inLanguage(
            language, "the archive " + named + " is in use by another run; try again when it ends",
            "存档 " + named + " 正被另一次运行使用；请待其结束后再试");
        break;
    case ArchiveErrorKind::CannotOpen:
        why = inLanguage(language, "cannot open the archive " + named, "无法打开存档 " + named);
        break;
    case ArchiveErrorKind::NotAnArchive:
        why = inLanguage(language, named + " is no archive of this program",
                         named + " 不是本程序的存档");
        break;
    case ArchiveErrorKind::NewerVersion:
        why = inLanguage(language,
                         "the archive " + named + " was made by a newer version of this program",
                         "存档 " + named + " 由更新版本的本程序建立");
        break;
    case ArchiveErrorKind::Failed:
        why = inLanguage(language, "could not use the archive " + named + ": " + error.what(),
                         "无法使用存档 " + named + "：" + error.what());
        break;
    }
    return std::string(programName) + ": " + why;
}

std::string outputFileMessage(MessageLanguage language, const std::string& path,
                              const std::string& reason) {
    // The reason is appended as given, in whatever language it came in; only the words around it
    // follow the chosen language.
    return std::string(programName) + ": " +
           inLanguage(language,
                      "could not write the output file " + quotedArgument(language, path) + ": ",
                      "无法写入输出文件 " + quotedArgument(language, path) + "：") +
           reason;
}

} // namespace tieba::cli
