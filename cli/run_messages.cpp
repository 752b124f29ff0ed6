#include "cli/run_messages.h"

#include "cli/system_error_text.h"
#include "cli/usage_error.h"

namespace tieba::cli {

std::string noPostsFoundMessage(MessageLanguage language) {
    return messagePrefix(language) + inLanguage(language, "no posts found", "没有找到帖子");
}

std::string outputFailureMessage(MessageLanguage language, int errorNumber) {
    return messagePrefix(language) +
           inLanguage(language, "could not write the output: ", "无法写出结果：") +
           systemErrorText(language, errorNumber);
}

} // namespace tieba::cli
