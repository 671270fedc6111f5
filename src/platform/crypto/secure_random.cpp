/*
 * Fills a string through libcrypto's RAND_bytes and throws unless that reports success, so its
 * initial zeros never pass for random bytes.
 */
#include "platform/crypto/secure_random.h"

#include <openssl/rand.h>

#include "base/errors.h"

namespace quorio::platform {

std::string SecureRandomBytes(int count) {
    std::string bytes(static_cast<size_t>(count), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        throw Exception("The secure random generator is not available");
    }
    return bytes;
}

}  // namespace quorio::platform
