#pragma once

#include <string>

// The pages the forum answers programs with instead of results, as far as they are known: the
// security verification page, a page that scripts build, and the forum's own "no result" block.
namespace tieba::fakeforum {

// GBK, titled "百度安全验证", with the plea "请完成下方验证后继续操作".
std::string verificationPage();

// The verification page as the forum has sent it with HTTP 403 since 2025: UTF-8, titled
// "百度安全验证", an empty body, and scripts that load the captcha from captcha-1.baidu.com
// (BiocFacade.js, bfe_captcha.js). No plea.
std::string verificationPage2025();

// UTF-8; nothing of the result page's markup.
std::string scriptShellPage();

// GBK; a result page without posts, with the forum's "search_noresult" block.
std::string noResultPage();

} // namespace tieba::fakeforum
