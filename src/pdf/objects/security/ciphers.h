// The two ciphers of PDF encryption over byte strings. RC4 keeps the length of its data. AES data travels in an
// envelope (ISO 32000-1, 7.6.2): a random initialisation vector, then the data padded with n bytes of value n to
// whole blocks. A key or data that a cipher cannot take gives an empty result. Every call starts afresh.
//
// RC4 throws nothing. The AES calls throw `Exception` "The AES cipher is not available" when the system's cipher
// library fails, and AESEncryptCBC throws `Exception` "The secure random generator is not available" when it gets no
// initialisation vector.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

/// Enciphers and deciphers alike. Only the first 256 bytes of the key count.
std::string RC4Crypt(std::string_view key, std::string_view data);

/// The envelope of `data`, with a fresh initialisation vector.
std::string AESEncryptCBC(std::string_view key, std::string_view data);
/// The content of an envelope; empty when its padding is not valid.
std::string AESDecryptCBC(std::string_view key, std::string_view data);

/// Whole blocks without envelope: nothing is added or removed.
std::string AESEncryptCBCRaw(std::string_view key, std::string_view iv, std::string_view data);
std::string AESDecryptCBCRaw(std::string_view key, std::string_view iv, std::string_view data);
/// Another name for AESEncryptCBCRaw.
std::string AESEncryptCBCWithIV(std::string_view key, std::string_view iv, std::string_view data);

}  // namespace quorio::pdf
