#pragma once

#include "text/gbk_text.h"

namespace tieba {

// "http://" and the forum's host, fixed when the program is built (CMake's FORUM_HOST).
Text forumBaseAddress();

// "http://" and the client interface's host, fixed likewise (CMake's FORUM_CLIENT_HOST).
Text forumClientAddress();

} // namespace tieba
