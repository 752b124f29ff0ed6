/*
 * Maps an errno value to a short phrase in the message language: a fixed phrase for the file and
 * output errors listed, otherwise strerror's text, framed as a system error in Chinese.
 */
#include "cli/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace tieba::cli {

std::string systemErrorText(MessageLanguage language, int errorNumber) {
    const auto say = [language](const char* english, const char* chinese) {
        return inLanguage(language, english, chinese);
    };
    switch (errorNumber) {
    case ENOENT:
        return say("no such file or directory", "没有这个文件或目录");
    // EACCES and EPERM share one phrase, so the user sees no difference between them.
    case EACCES:
    case EPERM:
        return say("permission denied", "没有权限");
    case EISDIR:
        return say("it is a directory", "这是一个目录");
    case ENOTDIR:
        return say("a part of the path is not a directory", "路径中有一部分不是目录");
    case ELOOP:
        return say("too many symbolic links", "符号链接层数过多");
    case ENAMETOOLONG:
        return say("the file name is too long", "文件名过长");
    case ENOSPC:
        return say("no space left on the device", "设备上没有剩余空间");
    case EDQUOT:
        return say("the disk quota is used up", "磁盘配额已用完");
    case EFBIG:
        return say("the file would grow too large", "文件将超出大小上限");
    case EROFS:
        return say("the file system is read-only", "文件系统是只读的");
    // EBADF is worded as a closed output: holdStandardDescriptors fills a closed stdout with a
    // read-only /dev/null, so writes to it fail with this number.
    case EBADF:
        return say("the output is closed", "输出已关闭");
    case EPIPE:
        return say("the reading end of the pipe is closed", "管道的读取端已关闭");
    case EIO:
        return say("input/output error", "输入/输出错误");
    default:
        break;
    }
    // strerror's words are not translated here, so a Chinese message shows them in full-width
    // parentheses after a fixed phrase.
    const std::string system = std::strerror(errorNumber);
    return inLanguage(language, system, "系统错误（" + system + "）");
}

} // namespace tieba::cli
