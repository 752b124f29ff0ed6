/*
 * Checks transferFailureText, which turns a TransferFailure kind, a host and libcurl's own words
 * into one message in English or Chinese. A table of cases runs through both languages. Three more
 * calls then pass the trailing proxy argument as true, so that a failed connection is named as the
 * proxy's.
 */
#include "cli/transfer_failure_text.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

using platform::TransferFailure;

// libcurl's English stood inside Chinese messages ("Could not resolve host"); now each kind is
// worded in the message language, libcurl's words kept only where they add something.
TEST(TransferFailureText, EachKindInEachLanguage) {
    // The host is passed in the form the message should show it, with or without a port, because
    // the expected texts repeat it word for word.
    struct Case {
        TransferFailure failure;
        const char* host;
        const char* words;
        const char* english;
        const char* chinese;
    };
    // The Tls row keeps libcurl's words in parentheses, while most kinds drop them. The first
    // Other row expects the words without their trailing escape sequence. The last row has an
    // empty host and empty words and expects the bare generic text.
    const Case cases[] = {
        {TransferFailure::HostNotFound, "forum.invalid", "Could not resolve host: forum.invalid",
         "could not find the host forum.invalid (its name does not resolve)",
         "找不到主机 forum.invalid（域名无法解析）"},
        {TransferFailure::ProxyNotFound, "proxy.lan", "Could not resolve proxy: proxy.lan",
         "could not find the proxy proxy.lan", "找不到代理服务器 proxy.lan"},
        {TransferFailure::ConnectionRefused, "127.0.0.1:9",
         "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server",
         "127.0.0.1:9 refused the connection", "127.0.0.1:9 拒绝了连接"},
        {TransferFailure::CouldNotConnect, "10.9.9.9", "Failed to connect",
         "could not connect to 10.9.9.9", "无法连接到 10.9.9.9"},
        {TransferFailure::TimedOut, "h", "Connection timed out after 5000 milliseconds",
         "the connection timed out", "连接超时"},
        {TransferFailure::Tls, "h:8443", "SSL routines::wrong version number",
         "the TLS (https) connection to h:8443 failed (SSL routines::wrong version number)",
         "与 h:8443 的 TLS（https）连接失败（SSL routines::wrong version number）"},
        {TransferFailure::ConnectionLost, "h", "Empty reply from server",
         "the connection to h broke off before an answer", "与 h 的连接在回答之前中断"},
        {TransferFailure::Other, "h", "Weird server reply\x1b[31m", "Weird server reply",
         "请求失败（Weird server reply）"},
        {TransferFailure::Other, "", "", "the request failed", "请求失败"},
    };
    // Every row is checked in both languages, so a kind that is worded in only one of them fails
    // here.
    for (const Case& c : cases) {
        EXPECT_EQ(transferFailureText(MessageLanguage::English, c.failure, c.host, c.words),
                  c.english);
        EXPECT_EQ(transferFailureText(MessageLanguage::Chinese, c.failure, c.host, c.words),
                  c.chinese);
    }
    // Asked through a proxy, a connection's failure is the proxy's, and says so.
    EXPECT_EQ(transferFailureText(MessageLanguage::English, TransferFailure::ConnectionRefused,
                                  "127.0.0.1:1", "", true),
              "the proxy 127.0.0.1:1 refused the connection");
    // The Chinese message puts the proxy first, just as the English one does, instead of reusing
    // the plain ConnectionRefused wording.
    EXPECT_EQ(transferFailureText(MessageLanguage::Chinese, TransferFailure::ConnectionRefused,
                                  "127.0.0.1:1", "", true),
              "代理服务器 127.0.0.1:1 拒绝了连接");
    // ProxyNotFound already names the proxy, so the proxy argument changes nothing: the text
    // equals the table row that was called without it.
    EXPECT_EQ(transferFailureText(MessageLanguage::English, TransferFailure::ProxyNotFound,
                                  "proxy.lan", "", true),
              "could not find the proxy proxy.lan");
}

} // namespace
} // namespace tieba::cli
