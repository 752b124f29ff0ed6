#pragma once

#include "cli/message_language.h"
#include "platform/transfer_failure.h"

#include <string>
#include <string_view>

namespace tieba::cli {

// Why no answer came, in the message language: the kind of failure and the host it concerns
// (`host`, may be empty; the proxy's for ProxyNotFound, and for the others when `hostIsProxy`),
// then libcurl's own words only where they add something (a TLS failure's reason, a failure of
// no known kind).
//   (Chinese, HostNotFound, "forum.example", ...) => "找不到主机 forum.example（域名无法解析）"
//   (English, ConnectionRefused, "10.0.0.1:3128", ..., true)
//     => "the proxy 10.0.0.1:3128 refused the connection"
std::string transferFailureText(MessageLanguage language, platform::TransferFailure failure,
                                std::string_view host, std::string_view libcurlWords,
                                bool hostIsProxy = false);

} // namespace tieba::cli
