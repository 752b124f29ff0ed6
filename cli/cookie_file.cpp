#include "cli/cookie_file.h"

#include "platform/ascii_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tieba::cli {
namespace {

constexpr std::string_view httpOnlyPrefix = "#HttpOnly_";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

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

bool domainMatches(std::string_view domain, bool subdomains, std::string_view host) {
    if (host.empty()) {
        return true;
    }
    if (domain.starts_with('.')) {
        domain.remove_prefix(1);
        subdomains = true;
    }
    const std::string lower = platform::foldedAscii(domain);
    if (host == lower) {
        return true;
    }
    return subdomains && host.size() > lower.size() && host.ends_with(lower) &&
           host[host.size() - lower.size() - 1] == '.';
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

std::optional<std::string> netscapeHeader(const std::vector<std::string_view>& lines,
                                          std::string_view host) {
    std::string header;
    for (std::string_view line : lines) {
        if (line.starts_with(httpOnlyPrefix)) {
            line.remove_prefix(httpOnlyPrefix.size());
        } else if (line.starts_with('#')) {
            continue;
        }
        const auto fields = splitOn(line, '\t');
        // A ';' or '=' out of place would make one cookie into others in the header.
        if (fields.size() != 7 || fields[5].empty() ||
            fields[5].find_first_of("=; ") != std::string_view::npos ||
            fields[6].find(';') != std::string_view::npos || hasControl(fields[5]) ||
            hasControl(fields[6])) {
            return std::nullopt;
        }
        if (domainMatches(fields[0], fields[1] == "TRUE", host)) {
            header.append(header.empty() ? "" : "; ")
                .append(fields[5])
                .append("=")
                .append(fields[6]);
        }
    }
    return header;
}

std::optional<std::string> oneLineHeader(std::string_view line) {
    line = trimmed(line);
    if (platform::foldedAscii(line.substr(0, 7)) == "cookie:") {
        line = trimmed(line.substr(7));
    }
    std::string header;
    for (std::string_view pair : splitOn(line, ';')) {
        pair = trimmed(pair);
        if (pair.empty()) {
            continue;
        }
        if (pair.find('=') == 0 || pair.find('=') == std::string_view::npos || hasControl(pair)) {
            return std::nullopt;
        }
        header.append(header.empty() ? "" : "; ").append(pair);
    }
    if (header.empty()) {
        return std::nullopt;
    }
    return header;
}

std::string errorText(int error) {
    return std::strerror(error);
}

// errno of a failed read, or 0 with the whole file in `text`.
int readAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

} // namespace

std::optional<std::string> cookieHeaderFromText(std::string_view text, std::string_view host) {
    const auto lines = contentLines(text);
    const bool netscape = std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.starts_with('#') || line.find('\t') != std::string_view::npos;
    });
    if (netscape) {
        return netscapeHeader(lines, host);
    }
    if (lines.size() != 1) {
        return std::nullopt;
    }
    return oneLineHeader(lines.front());
}

std::variant<CookieFile, UsageError> readCookieFile(const std::string& path, std::string_view host,
                                                    MessageLanguage language) {
    const std::string name = quotedArgument(language, path);
    auto unreadable = [&](int error) {
        return usageError(inLanguage(language, "cannot read the cookie file " + name + ": ",
                                     "无法读取 Cookie 文件" + name + "：") +
                          errorText(error));
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return unreadable(errno);
    }
    struct stat status {};
    std::string text;
    int failure = 0;
    if (::fstat(fd, &status) != 0) {
        failure = errno;
    } else if (S_ISDIR(status.st_mode)) {
        failure = EISDIR;
    } else {
        failure = readAll(fd, text);
    }
    ::close(fd);
    if (failure != 0) {
        return unreadable(failure);
    }
    auto header = cookieHeaderFromText(text, host);
    if (!header) {
        return usageError(inLanguage(
            language,
            "the cookie file " + name +
                " is neither a Netscape cookies.txt nor one \"name=value; name=value\" line",
            "Cookie 文件" + name +
                "既不是 Netscape 格式的 cookies.txt，也不是一行“name=value; name=value”"));
    }
    return CookieFile{std::move(*header), (status.st_mode & (S_IRGRP | S_IROTH)) != 0};
}

std::string cookieFileReadableWarning(const std::string& path, MessageLanguage language) {
    const std::string name = quotedArgument(language, path);
    return std::string(programName) +
           inLanguage(language,
                      ": warning: other users can read the cookie file " + name +
                          "; chmod 600 keeps it yours",
                      "：警告：其他用户可以读取 Cookie 文件" + name + "；chmod 600 可只留给自己");
}

} // namespace tieba::cli
