#include "app/forum_address.h"

namespace tieba {

Text forumBaseAddress() {
    return "http://" TIEBA_FORUM_HOST;
}

Text forumClientAddress() {
    return "http://" TIEBA_FORUM_CLIENT_HOST;
}

} // namespace tieba
