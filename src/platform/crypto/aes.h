// The AES block cipher (FIPS-197) chained over whole blocks (CBC, NIST SP 800-38A). Padding and the
// placing of the initialisation vector are the caller's business.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorio::platform {

inline constexpr size_t kAESBlockSize = 16;

enum class CipherDirection { Encrypt, Decrypt };

/// The enciphered or deciphered data, as long as `data`. Nothing unless the key has 16, 24 or 32 bytes,
/// the initialisation vector is one block and the data is whole blocks. Throws `Exception` "The AES cipher is not
/// available" when the cipher library fails.
std::optional<std::string> AESCBC(CipherDirection direction, std::string_view key, std::string_view iv,
                                  std::string_view data);

}  // namespace quorio::platform
