#pragma once

// Why a transfer brought no response, in the kinds a user is told about; libcurl's own words
// stay beside it for what they add.
namespace tieba::platform {

enum class TransferFailure {
    None,              // a response came, or the caller cut the wait
    HostNotFound,      // the host's name does not resolve
    ProxyNotFound,     // the proxy's name does not resolve
    ConnectionRefused, // nothing listens at that address and port
    CouldNotConnect,   // no route, or the network is down
    TimedOut,          // libcurl's own time-out
    Tls,               // the TLS handshake or the certificate failed
    ConnectionLost,    // the connection broke, or closed before a response
    Other,
};

} // namespace tieba::platform
