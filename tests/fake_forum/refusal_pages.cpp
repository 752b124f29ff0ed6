/*
 * Returns fixed pages that the forum sends instead of results, for tests of how a reader
 * recognizes them. Two are written as UTF-8 literals and passed through gbk() so their bytes match
 * their gbk meta charset; the other two are returned in UTF-8 as written.
 */
#include "tests/fake_forum/refusal_pages.h"

#include "tests/support/gbk_literal.h"

namespace tieba::fakeforum {

using testing::gbk;

std::string verificationPage() {
    return gbk("<!DOCTYPE html>\n<html><head><meta charset=\"gbk\">"
               "<title>百度安全验证</title></head>\n<body>\n"
               "<div class=\"timeout-title\">网络不给力，请稍后重试</div>\n"
               "<div class=\"vcode-spin\"><p>请完成下方验证后继续操作</p></div>\n"
               "</body></html>\n");
}

// Returned without conversion, with an empty body and content made only by script.
std::string verificationPage2025() {
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\">"
           "<meta name=\"viewport\"content=\"width=device-width\"><title>百度安全验证</title>"
           "<style>body{margin:0}</style></head><body></body><script>(function(){"
           "var hosts=['https://captcha-1.baidu.com/v1/webapi/static',"
           "'https://captcha-2.baidu.com/v1/webapi/static'];"
           "var facade='/pages/BiocFacade.js';var start='/pages/bfe_captcha.js';"
           "function load(path,done){var s=document.createElement('script');"
           "s.src=hosts[0]+path;s.onload=done;document.head.appendChild(s)}"
           "load(facade,function(){load(start)})})()</script></html>";
}

std::string scriptShellPage() {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>百度贴吧</title>\n"
           "<script src=\"/static/tb/app.2026.js\"></script></head>\n"
           "<body><div id=\"app\"></div><noscript>请开启 JavaScript</noscript></body></html>\n";
}

// The quoted word A1 is the same search word the rich result pages use.
std::string noResultPage() {
    return gbk("<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>贴吧搜索</title></head>\n"
               "<body>\n<div class=\"s_main\">\n<div class=\"search_noresult\">"
               "抱歉，没有找到与“A1”相关的结果。</div>\n</div>\n</body></html>\n");
}

} // namespace tieba::fakeforum
