/*
 * Keeps the window's texts as UTF-16 literals, converts the chosen one to GBK on each call, and
 * fills its "%1" and "%2" markers afterwards by scanning the GBK bytes. The second overload builds
 * on the first, so every placeholder text passes through the same conversion.
 */
#include "app/window_texts.h"

#include "text/codepage_conversion.h"

#include <string_view>

namespace tieba {
namespace {

// Written as UTF-16 so that they read as Chinese here; the window keeps them as GBK.
std::u16string_view utf16Text(WindowText which) {
    // Each enumerator has its own case; a value outside the enumeration falls through to the empty
    // text after the switch.
    switch (which) {
    case WindowText::Title:
        return u"<墨枢>快速搜索软件  の 【←Q→】";
    case WindowText::BarNameCaption:
        return u"贴吧名：";
    case WindowText::TargetCaption:
        return u"搜索目标：";
    case WindowText::ReadInfoButton:
        return u"读取信息";
    case WindowText::PageBoxStart:
        return u"1";
    case WindowText::ClearBeforeSearch:
        return u"搜索前是否清空列表";
    case WindowText::LoadHint:
        return u"请先读取信息\n再载入";
    case WindowText::LoadButton:
        return u"载入";
    case WindowText::PreviousButton:
        return u"上一页";
    case WindowText::NextButton:
        return u"下一页";
    case WindowText::TitleColumn:
        return u"标题：";
    case WindowText::AddressColumn:
        return u"地址：";
    case WindowText::StatusMotto:
        return u"伟大是一种职业——Q";
    case WindowText::ListMenuCaption:
        return u"e";
    case WindowText::CopyAddressItem:
        return u"复制选中贴地址";
    case WindowText::UsageHelp:
        return u"使用方法：填好“贴吧名”和“搜索目标”，先点“读取信息”，"
               u"状态条显示结果概况，右上方显示共有几页。";
    case WindowText::PagingHelp:
        return u"在页码框填页码，点“载入”列出该页结果，再用“上一页”“下一页”翻页；"
               u"在列表上点右键，可复制选中帖子的完整地址。";
    // Each of these fits the status bar's left part, whatever the figures.
    case WindowText::TimedOut:
        return u"论坛 60 秒内没有回应，请稍后再试。";
    case WindowText::RequestFailed:
        return u"搜索请求失败：没有收到网页，请检查网络后再试。";
    case WindowText::VerificationAsked:
        return u"论坛要求安全验证（百度安全验证），不能搜索。";
    case WindowText::Refused:
        return u"论坛拒绝了搜索请求（HTTP %1）。";
    case WindowText::ServerFailed:
        return u"论坛的服务器出错（HTTP %1），请稍后再试。";
    case WindowText::PageUnrecognised:
        return u"收到的网页无法识别，论坛的搜索页可能已改版。";
    case WindowText::WebVerification:
        return u"网页搜索要求验证";
    case WindowText::WebRefused:
        return u"网页搜索被拒（HTTP %1）";
    case WindowText::WebServerFailed:
        return u"网页搜索出错（HTTP %1）";
    case WindowText::WebUnrecognised:
        return u"网页无法识别";
    case WindowText::FromClient:
        return u"%1，结果来自客户端接口";
    case WindowText::ClientVerification:
        return u"客户端接口要求验证";
    case WindowText::ClientRefused:
        return u"客户端接口被拒（HTTP %1）";
    case WindowText::ClientServerFailed:
        return u"客户端接口出错（HTTP %1）";
    case WindowText::ClientError:
        return u"客户端接口错误 %1";
    case WindowText::ClientBusy:
        return u"客户端接口繁忙 %1";
    case WindowText::ClientUnrecognised:
        return u"客户端接口的回答无法识别";
    case WindowText::ClientNoAnswer:
        return u"客户端接口没有回应";
    case WindowText::ClientTimedOut:
        return u"客户端接口超时";
    case WindowText::BothFailed:
        return u"%1；%2";
    case WindowText::ClientSummary:
        return u"客户端接口：共 %1 帖，%2 页";
    case WindowText::ClientPagePosts:
        return u"客户端接口：本页 %1 帖";
    }
    return u"";
}

} // namespace

Text windowText(WindowText which) {
    // Converted anew on every call; nothing is cached.
    return utf16ToMultiByte(utf16Text(which), CodePage::Gbk);
}

// Substitution works on GBK bytes; a '%' byte is never a GBK trail byte (those run from 0x40 to
// 0xFE), so only real markers match. Arguments must already be GBK or ASCII.
Text windowText(WindowText which, std::string_view first, std::string_view second) {
    const Text pattern = windowText(which);
    Text text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // A '%' at the end, or before any other character, is copied as it is, so "%3" stays
        // literal.
        if (pattern[at] == '%' && at + 1 < pattern.size() &&
            (pattern[at + 1] == '1' || pattern[at + 1] == '2')) {
            // second defaults to empty, so a "%2" with no second argument disappears; BothFailed
            // with "A" and "B" gives "A；B".
            text.append(pattern[at + 1] == '1' ? first : second);
            // Skips the digit; inserted text is not rescanned, so a "%1" inside first stays
            // literal.
            ++at;
        } else {
            text.push_back(pattern[at]);
        }
    }
    return text;
}

} // namespace tieba
