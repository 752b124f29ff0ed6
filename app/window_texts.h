#pragma once

#include "text/gbk_text.h"

#include <string_view>

// The texts the window shows, as GBK texts.
namespace tieba {

enum class WindowText {
    Title,
    BarNameCaption,
    TargetCaption,
    ReadInfoButton,
    PageBoxStart,
    ClearBeforeSearch,
    LoadHint,
    LoadButton,
    PreviousButton,
    NextButton,
    TitleColumn,
    AddressColumn,
    StatusMotto,
    ListMenuCaption,
    CopyAddressItem,
    UsageHelp,
    PagingHelp,
    // What the status bar says about a search; "%1" and "%2" stand for a figure or a part.
    TimedOut,
    RequestFailed,
    VerificationAsked,
    Refused,      // %1: the HTTP status
    ServerFailed, // %1: the HTTP status
    PageUnrecognised,
    WebVerification, // the web search's short reasons, before what the client interface did
    WebRefused,      // %1: the HTTP status
    WebServerFailed, // %1: the HTTP status
    WebUnrecognised,
    FromClient, // %1: the web search's short reason
    ClientVerification,
    ClientRefused,      // %1: the HTTP status
    ClientServerFailed, // %1: the HTTP status
    ClientError,        // %1: the interface's error code
    ClientBusy,         // %1: the interface's error code
    ClientUnrecognised,
    ClientNoAnswer,
    ClientTimedOut,
    BothFailed,      // %1: the web search's short reason, %2: the client interface's
    ClientSummary,   // %1: posts found, %2: pages
    ClientPagePosts, // %1: posts on this page, when the interface gives no totals
};

Text windowText(WindowText which);

// The text with "%1" and "%2" replaced: (Refused, "403") => "论坛拒绝了搜索请求（HTTP 403）。"
Text windowText(WindowText which, std::string_view first, std::string_view second = {});

} // namespace tieba
