/*
 * Reads a cookie file and decides between its two forms. readCookieFile opens the path without
 * blocking, refuses anything but a regular file of at most cookieFileMaxBytes, reads it and hands
 * the text to cookiesOfText. That drops a byte order mark, CRs and blank lines, takes the text for
 * a Netscape jar when any line starts with '#' or holds a tab, and otherwise expects exactly one
 * header line. Both forms are checked only for what would break the Cookie header, and their
 * contents never reach a message.
 */
#include "cli/cookie_file.h"

#include "cli/system_error_text.h"
#include "platform/ascii_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tieba::cli {
namespace {

constexpr std::string_view httpOnlyPrefix = "#HttpOnly_";

// Empty when the text is only spaces and tabs; otherwise both ends are cut, so " a=1\t" gives
// "a=1".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Keeps empty parts: "a;;b" gives "a", "", "b", and text without the separator comes back whole as
// one part.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// A control character in a cookie would end or split the request's header line.
bool hasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::vector<std::string_view> contentLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // a byte order mark from a Windows editor
    }
    std::vector<std::string_view> lines;
    for (std::string_view line : splitOn(text, '\n')) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!trimmed(line).empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Which cookies go where is libcurl's to decide; here only what would break the Cookie line.
std::optional<std::string> netscapeText(const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::string_view line : lines) {
        // Every line goes into the jar as it stands, comments included; only cookie lines are
        // checked, with "#HttpOnly_" lines read as cookies and other '#' lines skipped.
        text.append(line).append("\n");
        if (line.starts_with(httpOnlyPrefix)) {
            line.remove_prefix(httpOnlyPrefix.size());
        } else if (line.starts_with('#')) {
            continue;
        }
        // Field 5 is the name and field 6 the value: a name may not be empty or hold '=', ';' or a
        // space, and a value may not hold ';'.
        const auto fields = splitOn(line, '\t');
        // A ';' or '=' out of place would make one cookie into others in the header.
        if (fields.size() != 7 || fields[5].empty() ||
            fields[5].find_first_of("=; ") != std::string_view::npos ||
            fields[6].find(';') != std::string_view::npos || hasControl(fields[5]) ||
            hasControl(fields[6])) {
            return std::nullopt;
        }
    }
    return text;
}

std::optional<std::string> oneLineHeader(std::string_view line) {
    line = trimmed(line);
    // Case-insensitive, so "COOKIE: a=1" and "cookie:a=1" both lose the prefix.
    if (platform::foldedAscii(line.substr(0, 7)) == "cookie:") {
        line = trimmed(line.substr(7));
    }
    std::string header;
    for (std::string_view pair : splitOn(line, ';')) {
        pair = trimmed(pair);
        if (pair.empty()) {
            continue;
        }
        // A pair needs a name before its first '=': "=x" and a bare "x" are refused, while empty
        // pairs from ";;" were already skipped.
        if (pair.find('=') == 0 || pair.find('=') == std::string_view::npos || hasControl(pair)) {
            return std::nullopt;
        }
        header.append(header.empty() ? "" : "; ").append(pair);
    }
    // A line of only separators, or only "Cookie:", leaves no pair.
    if (header.empty()) {
        return std::nullopt;
    }
    return header;
}

// errno of a failed read, or 0 with the file in `text`, at most `limit` bytes and one more when
// it holds more.
int readUpTo(int fd, std::size_t limit, std::string& text) {
    char buffer[4096];
    // Reading stops once the text holds limit + 1 bytes, enough to show the caller that the file
    // exceeds the limit without reading all of it; EINTR just retries.
    while (text.size() <= limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, std::min(static_cast<std::size_t>(got), limit + 1 - text.size()));
        } else if (got == 0) {
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Closes the descriptor on every way out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<CookieFile> cookiesOfText(std::string_view text) {
    const auto lines = contentLines(text);
    // One comment line or one tab is enough to take the whole text as a jar, so a header line
    // beside it then fails the seven-field check.
    const bool netscape = std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.starts_with('#') || line.find('\t') != std::string_view::npos;
    });
    CookieFile file;
    if (netscape) {
        auto jar = netscapeText(lines);
        if (!jar) {
            return std::nullopt;
        }
        file.netscape = std::move(*jar);
        return file;
    }
    // A header file must be exactly one non-blank line; two such lines are refused, not joined.
    if (lines.size() != 1) {
        return std::nullopt;
    }
    auto header = oneLineHeader(lines.front());
    if (!header) {
        return std::nullopt;
    }
    file.header = std::move(*header);
    return file;
}

std::variant<CookieFile, UsageError> readCookieFile(const std::string& path,
                                                    MessageLanguage language) {
    const std::string name = quotedArgument(language, path);
    const auto refused = [&](const std::string& english, const std::string& chinese) {
        return usageError(language, inLanguage(language, "the cookie file " + name + " " + english,
                                               "Cookie 文件" + name + chinese));
    };
    const auto unreadable = [&](int error) {
        return usageError(language,
                          inLanguage(language, "cannot read the cookie file " + name + ": ",
                                     "无法读取 Cookie 文件" + name + "：") +
                              systemErrorText(language, error));
    };
    // Not blocking: opening a FIFO would otherwise wait for a writer that may never come.
    const OpenFile file(path);
    // The failed open's errno, so a missing file and a refused permission each get their own
    // system text.
    if (file.fd() < 0) {
        return unreadable(errno);
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) {
        return unreadable(errno);
    }
    // A directory opens read-only without error, so it is caught here and reported with EISDIR.
    if (S_ISDIR(status.st_mode)) {
        return unreadable(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return refused("is not a regular file (a pipe, a socket or a device)",
                       "不是普通文件（而是管道、套接字或设备）");
    }
    const auto tooLarge = [&] {
        return refused("is larger than 1 MiB: no browser's cookies take that much",
                       "超过 1 MiB：浏览器的 Cookie 不会有这么多");
    };
    // The size from fstat turns a large file away before any byte is read; the read below still
    // guards against growth.
    if (static_cast<std::size_t>(status.st_size) > cookieFileMaxBytes) {
        return tooLarge();
    }
    std::string text;
    if (const int error = readUpTo(file.fd(), cookieFileMaxBytes, text); error != 0) {
        return unreadable(error);
    }
    if (text.size() > cookieFileMaxBytes) {
        return tooLarge(); // it grew while it was read
    }
    std::optional<CookieFile> cookies = cookiesOfText(text);
    if (!cookies) {
        return refused("is neither a Netscape cookies.txt nor one \"name=value; name=value\" line",
                       "既不是 Netscape 格式的 cookies.txt，也不是一行“name=value; name=value”");
    }
    // Taken from fstat on the descriptor that was read, so the warning concerns that same file.
    cookies->readableByOthers = (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
    return std::move(*cookies);
}

std::string cookieFileReadableWarning(const std::string& path, MessageLanguage language) {
    const std::string name = quotedArgument(language, path);
    return messagePrefix(language) +
           inLanguage(language,
                      "warning: other users can read the cookie file " + name +
                          "; chmod 600 keeps it yours",
                      "警告：其他用户可以读取 Cookie 文件" + name + "；chmod 600 可只留给自己");
}

} // namespace tieba::cli
