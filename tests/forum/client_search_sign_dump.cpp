// Prints what the client search signs and sends, one line each, for
// check_client_sign_against_python.py to recompute with hashlib and urllib:
//   digest <md5Hex> <bytes>
//   sign <clientSearchSign> <name>=<value> ...          (fields in the order given)
//   query <clientSearchBody> <bar> <target> <page> <sm> <only_thread>
// Bytes, names, values, bar and target are hex ("-" when empty).
#include "forum/client_search_request.h"
#include "platform/md5_digest.h"
#include "tests/support/hex_dump.h"

#include <cstdio>
#include <string>

namespace {

using tieba::forum::ClientSearchQuery;
using tieba::forum::FormFields;
using tieba::forum::SortOrder;
using tieba::testing::hexBytes;

void dumpDigest(const std::string& bytes) {
    std::printf("digest %s %s\n", tieba::platform::md5Hex(bytes).c_str(), hexBytes(bytes).c_str());
}

void dumpSign(const FormFields& fields) {
    std::printf("sign %s", tieba::forum::clientSearchSign(fields).c_str());
    for (const auto& [name, value] : fields) {
        std::printf(" %s=%s", hexBytes(name).c_str(), hexBytes(value).c_str());
    }
    std::printf("\n");
}

void dumpQuery(const ClientSearchQuery& query) {
    std::printf("query %s %s %s %lld %d %d\n", tieba::forum::clientSearchBody(query).c_str(),
                hexBytes(query.barName).c_str(), hexBytes(query.target).c_str(),
                static_cast<long long>(query.page), static_cast<int>(query.sort),
                query.threadsOnly ? 1 : 0);
}

// Every byte value, repeated to `length`: the lengths around MD5's 64-byte blocks are where
// padding goes wrong.
std::string byteRun(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 7) & 0xFF);
    }
    return bytes;
}

} // namespace

int main() {
    for (const int length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 1000, 1 << 20}) {
        dumpDigest(byteRun(static_cast<std::size_t>(length)));
    }

    dumpSign({{"a", "1"}, {"b", "中"}});
    dumpSign({{"b", "中"}, {"a", "1"}});
    // Byte order: capitals, then '_', then small letters, then anything above ASCII.
    dumpSign({{"\xC3\xA9", "x"}, {"a", "1"}, {"_v", ""}, {"Z", " &="}, {"ab", "2"}});
    dumpSign({});

    dumpQuery({"李毅", "a b&c=d", 3, SortOrder::Relevance, true});
    dumpQuery({"C++", "100%~ok_-.*+/", 1, SortOrder::Oldest, false});
    dumpQuery({"", "", 1, SortOrder::Newest, false});
    dumpQuery({"吧\xF0\x9F\x98\x80", "中 文\n\t", 12345, SortOrder::Newest, true});
    return 0;
}
