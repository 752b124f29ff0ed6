/*
 * Computes an MD5 digest through OpenSSL's EVP interface and spells it out as lowercase hex. A
 * unique_ptr deleter releases the context on every path, including the throw.
 */
#include "platform/md5_digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tieba::platform {
namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

} // namespace

std::string md5Hex(std::string_view bytes) {
    const DigestContext context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failure at any of the four steps throws, and that includes failing to allocate the
    // context.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        throw std::runtime_error("OpenSSL could not compute an MD5 digest");
    }
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first, so a byte 0xA7 becomes "a7".
        hex.push_back(kHexDigits[digest[i] >> 4]);
        hex.push_back(kHexDigits[digest[i] & 0x0F]);
    }
    return hex;
}

} // namespace tieba::platform
