#include "platform/redirect_policy.h"
#include "platform/request_flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tieba::platform {
namespace {

namespace flag = request_flags;

constexpr std::uint32_t kPlain = flag::kReload | flag::kNeedFile | flag::kIgnoreRedirectToHttps;

struct RedirectCase {
    const char* name;
    RedirectQuestion question;
    std::optional<RedirectStep> expected;
};

RedirectQuestion asked(int status, std::optional<std::string> location,
                       std::string address = "http://h/a", std::string method = "POST",
                       std::uint32_t flags = kPlain, int redirectsSoFar = 0) {
    return {status, std::move(location), std::move(address), std::move(method),
            flags,  redirectsSoFar};
}

TEST(RedirectPolicy, FollowsAsABrowserWould) {
    // dropBody is true only where a POST or GET turns into a body-less GET. HEAD after 303 keeps
    // HEAD and has no body to drop, and 307 and 308 keep POST with its body. The limit is twenty
    // redirects: with 19 done a step is still given, with 20 done none is.
    const RedirectCase cases[] = {
        {"302 after POST becomes GET", asked(302, "/b"),
         RedirectStep{"http://h/b", "GET", true, false}},
        {"301 after POST becomes GET", asked(301, "b"),
         RedirectStep{"http://h/b", "GET", true, false}},
        {"303 after GET stays GET without body", asked(303, "/b", "http://h/a", "GET"),
         RedirectStep{"http://h/b", "GET", true, false}},
        {"303 after HEAD keeps HEAD", asked(303, "/b", "http://h/a", "HEAD"),
         RedirectStep{"http://h/b", "HEAD", false, false}},
        {"307 keeps POST and body", asked(307, "/b"),
         RedirectStep{"http://h/b", "POST", false, false}},
        {"308 keeps POST and body", asked(308, "/b"),
         RedirectStep{"http://h/b", "POST", false, false}},
        {"another host drops credentials", asked(307, "http://other/b"),
         RedirectStep{"http://other/b", "POST", false, true}},
        {"another port drops credentials", asked(302, "http://h:81/b", "http://h/a", "GET"),
         RedirectStep{"http://h:81/b", "GET", false, true}},
        {"host letter case is the same origin", asked(302, "http://H/b", "http://h/a", "GET"),
         RedirectStep{"http://H/b", "GET", false, false}},
        {"http to https with its flag", asked(302, "https://h/b", "http://h/a", "GET"),
         RedirectStep{"https://h/b", "GET", false, true}},
        {"http to https without its flag",
         asked(302, "https://h/b", "http://h/a", "GET", flag::kReload), std::nullopt},
        {"https to http without its flag", asked(302, "http://h/b", "https://h/a", "GET"),
         std::nullopt},
        {"https to http with its flag",
         asked(302, "http://h/b", "https://h/a", "GET", kPlain | flag::kIgnoreRedirectToHttp),
         RedirectStep{"http://h/b", "GET", false, true}},
        {"no auto-redirect", asked(302, "/b", "http://h/a", "GET", kPlain | flag::kNoAutoRedirect),
         std::nullopt},
        {"the twentieth is followed", asked(302, "/b", "http://h/a", "GET", kPlain, 19),
         RedirectStep{"http://h/b", "GET", false, false}},
        {"the twenty-first is not", asked(302, "/b", "http://h/a", "GET", kPlain, 20),
         std::nullopt},
        {"no Location", asked(302, std::nullopt), std::nullopt},
        {"empty Location", asked(302, ""), std::nullopt},
        {"another scheme", asked(302, "ftp://h/b"), std::nullopt},
        {"not a redirect status", asked(200, "/b"), std::nullopt},
        {"300 is no redirect here", asked(300, "/b"), std::nullopt},
        {"304 is no redirect", asked(304, "/b"), std::nullopt},
    };
    for (const RedirectCase& c : cases) {
        const std::optional<RedirectStep> step = nextRedirect(c.question);
        // ASSERT ends the test on a mismatch, so c.expected is never dereferenced when it is
        // empty.
        ASSERT_EQ(step.has_value(), c.expected.has_value()) << c.name;
        if (step) {
            EXPECT_EQ(step->address, c.expected->address) << c.name;
            EXPECT_EQ(step->method, c.expected->method) << c.name;
            EXPECT_EQ(step->dropBody, c.expected->dropBody) << c.name;
            EXPECT_EQ(step->dropCredentials, c.expected->dropCredentials) << c.name;
        }
    }
}

} // namespace
} // namespace tieba::platform
