/*
 * Checks the mobile road's options before any request. mobileRoadMistake returns the first problem
 * it finds as text: first that --mobile-address has a host, then that a login may travel to it,
 * and only for --source mobile whether the bar, sort and threads-only choice is one the mobile
 * search covers. missingLoginError separately turns --source mobile without a login into a
 * UsageError. Every message keeps its English and Chinese wording side by side through inLanguage.
 */
#include "cli/mobile_road_checks.h"

#include "cli/address_checks.h"
#include "forum/login_cookies.h"
#include "forum/mobile_search_request.h"

namespace tieba::cli {

std::optional<std::string> mobileRoadMistake(const CommandLineOptions& options,
                                             MessageLanguage language) {
    // Quoted once, for both address messages below.
    const std::string address = quotedArgument(language, options.mobileAddress);
    // The address checks run whatever the source, so a malformed or unencrypted --mobile-address
    // is refused even when another road is chosen.
    if (!webAddressHost(options.mobileAddress)) {
        return inLanguage(
            language, "--mobile-address must be an https:// address with a host, not " + address,
            "--mobile-address 须为带主机名的 https:// 地址，而不是" + address);
    }
    if (!forum::loginMayTravelTo(options.mobileAddress)) {
        return inLanguage(language,
                          "--mobile-address must be https:// (http:// only for 127.0.0.1 or "
                          "localhost): your login never travels unencrypted, not " +
                              address,
                          "--mobile-address 须为 https://（http:// 只限 127.0.0.1 或 "
                          "localhost）：登录 Cookie 不以明文发送，而不是" +
                              address);
    }
    // Only --source mobile goes on to the combination check; any other source has passed at this
    // point.
    if (options.source != SearchSource::Mobile) {
        return std::nullopt;
    }
    // An empty bar means every bar; mobileSearchGap returns nullopt when the mobile search covers
    // the combination.
    const auto gap = forum::mobileSearchGap(options.bar.empty(), options.sort, options.threadsOnly);
    if (!gap) {
        return std::nullopt;
    }
    switch (*gap) {
    case forum::MobileSearchGap::OldestInOneBar:
        return inLanguage(language,
                          "--source mobile sorts a bar's posts by newest or relevance only; "
                          "--sort oldest is there for every bar (without --bar)",
                          "--source mobile 在单个贴吧内只能按最新或相关度排序；--sort oldest "
                          "只用于所有贴吧（不带 --bar）");
    case forum::MobileSearchGap::AllPostsInEveryBar:
        return inLanguage(language,
                          "--source mobile searches every bar for thread starts only: add "
                          "--threads-only, or name a bar with --bar",
                          "--source mobile 在所有贴吧中只搜主题帖：请加 --threads-only，或用 "
                          "--bar 指定贴吧");
    }
    // Reached only if the gap holds a value that neither case above names.
    return std::nullopt;
}

std::optional<UsageError> missingLoginError(const CommandLineOptions& options, bool loginGiven,
                                            MessageLanguage language) {
    // Only --source mobile needs the login; every other source, and mobile with a login, gets
    // nullopt.
    if (options.source != SearchSource::Mobile || loginGiven) {
        return std::nullopt;
    }
    return usageError(
        language,
        inLanguage(language,
                   "--source mobile searches as you: it needs the cookies BDUSS and STOKEN (and "
                   "BAIDUID) of a browser where you are logged in to tieba.baidu.com, in a file "
                   "given with --cookie-file; the README's \"Roads and login\" tells how to get "
                   "them (man tieba-search-cli: LOGIN)",
                   "--source mobile 以您的身份搜索：需要在已登录 tieba.baidu.com 的浏览器中取得 "
                   "Cookie BDUSS 和 STOKEN（以及 BAIDUID），存入文件并用 --cookie-file 指定；"
                   "取得方法见 README 的“Roads and login”一节（man tieba-search-cli：LOGIN）"));
}

} // namespace tieba::cli
