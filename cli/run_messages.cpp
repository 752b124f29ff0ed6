/*
 * Builds the stderr messages about a search as a whole, each led by messagePrefix and worded in
 * the chosen language.
 */
#include "cli/run_messages.h"

#include "cli/system_error_text.h"
#include "cli/usage_error.h"

namespace tieba::cli {

std::string noPostsFoundMessage(MessageLanguage language) {
    return messagePrefix(language) + inLanguage(language, "no posts found", "没有找到帖子");
}

std::string pageCapMessage(MessageLanguage language, int maxPages) {
    // Only the English changes with the count: 1 gives "stopped after 1 page" and 1000 gives
    // "stopped after 1000 pages".
    const std::string count = std::to_string(maxPages);
    return messagePrefix(language) +
           inLanguage(language,
                      "stopped after " + count + (maxPages == 1 ? " page" : " pages") +
                          ", the most --max-pages allows; raise it to read further",
                      "已取 " + count +
                          " 页，达到 --max-pages 的上限，搜索到此结束；要继续请调高 --max-pages");
}

// After a fixed lead-in, systemErrorText puts the error number into words in the same language.
std::string outputFailureMessage(MessageLanguage language, int errorNumber) {
    return messagePrefix(language) +
           inLanguage(language, "could not write the output: ", "无法写出结果：") +
           systemErrorText(language, errorNumber);
}

} // namespace tieba::cli
