#pragma once

#include "cli/message_language.h"

#include <string>

namespace tieba::cli {

// What a failed system call's error number means, in the message language, for the ones a user
// meets (no such file, permission denied, no space left, the output closed, ...); others in the
// system's own words.
//   systemErrorText(MessageLanguage::Chinese, ENOENT) => "没有这个文件或目录"
std::string systemErrorText(MessageLanguage language, int errorNumber);

} // namespace tieba::cli
