/*
 * Turns a transfer failure into one message line. The host and libcurl's words are first cleaned
 * of passwords and control characters, and the host is marked as the proxy where it is one; each
 * failure kind then picks an English or Chinese sentence with the host placed where that language
 * wants it. libcurl's words appear only for TLS failures and failures of no known kind.
 */
#include "cli/transfer_failure_text.h"

#include "cli/address_checks.h"
#include "cli/control_characters.h"

namespace tieba::cli {
namespace {

using platform::TransferFailure;

// Library words are shown without control characters or a password.
std::string shown(std::string_view text) {
    return withoutControlCharacters(withoutPasswords(text), ControlUse::Terminal);
}

} // namespace

std::string transferFailureText(MessageLanguage language, TransferFailure failure,
                                std::string_view host, std::string_view libcurlWords,
                                bool hostIsProxy) {
    // ProxyNotFound already says "the proxy" in its own sentence, so its host gets no second
    // prefix; an empty host gets none either.
    const bool namedAsProxy =
        hostIsProxy && !host.empty() && failure != TransferFailure::ProxyNotFound;
    const std::string name =
        (namedAsProxy ? inLanguage(language, "the proxy ", "代理服务器 ") : std::string()) +
        shown(host);
    const std::string words = shown(libcurlWords);
    const bool zh = language == MessageLanguage::Chinese;
    // " host" after an English phrase, "host " before a Chinese one; nothing without a host.
    const std::string after = name.empty() ? std::string() : " " + name;
    const std::string before = name.empty() ? std::string() : name + " ";
    // Chinese uses full-width parentheses with no space before them.
    const std::string inParentheses =
        words.empty() ? std::string() : (zh ? "（" + words + "）" : " (" + words + ")");
    switch (failure) {
    case TransferFailure::None:
        return {};
    case TransferFailure::HostNotFound:
        return zh ? "找不到主机" + after + "（域名无法解析）"
                  : "could not find the host" + after + " (its name does not resolve)";
    case TransferFailure::ProxyNotFound:
        return zh ? "找不到代理服务器" + after : "could not find the proxy" + after;
    case TransferFailure::ConnectionRefused:
        return zh ? before + "拒绝了连接"
                  : (name.empty() ? "the connection was refused"
                                  : name + " refused the connection");
    case TransferFailure::CouldNotConnect:
        // Without a name both languages fall back to the server; in Chinese the name follows the
        // verb phrase after a space.
        return zh ? "无法连接到" + (name.empty() ? std::string("服务器") : " " + name)
                  : "could not connect to" + (name.empty() ? std::string(" the server") : after);
    case TransferFailure::TimedOut:
        // A time-out names no host and adds no library words.
        return zh ? "连接超时" : "the connection timed out";
    case TransferFailure::Tls:
        return zh ? "与" + (name.empty() ? std::string("服务器") : " " + name + " ") +
                        "的 TLS（https）连接失败" + inParentheses
                  : "the TLS (https) connection" + (name.empty() ? "" : " to " + name) + " failed" +
                        inParentheses;
    case TransferFailure::ConnectionLost:
        return zh ? "与" + (name.empty() ? std::string("服务器") : " " + name + " ") +
                        "的连接在回答之前中断"
                  : "the connection" + (name.empty() ? "" : " to " + name) +
                        " broke off before an answer";
    case TransferFailure::Other:
        break;
    }
    // For a failure of no known kind, English shows libcurl's words alone as the message, Chinese
    // puts them in parentheses after a fixed phrase; without words both use the fixed phrase.
    if (words.empty()) {
        return zh ? "请求失败" : "the request failed";
    }
    return zh ? "请求失败" + inParentheses : words;
}

} // namespace tieba::cli
