/*
 * Enciphers and deciphers along one path through libcrypto's EVP interface. Arguments of the wrong
 * size give nothing before a context is made, while a failure of the library throws. The context
 * carries the chaining value from one piece to the next, so the pieces must go through in order.
 */
#include "platform/crypto/aes.h"

#include <openssl/evp.h>

#include <memory>

#include "base/errors.h"

namespace quorio::platform {
namespace {

/// libcrypto counts bytes in an int, so long data goes through in pieces.
constexpr size_t kPieceSize = size_t{1} << 24;

const EVP_CIPHER* CipherForKey(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

const unsigned char* Unsigned(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

void Require(bool succeeded) {
    if (!succeeded) throw Exception("The AES cipher is not available");
}

}  // namespace

std::optional<std::string> AESCBC(CipherDirection direction, std::string_view key, std::string_view iv,
                                  std::string_view data) {
    const EVP_CIPHER* cipher = CipherForKey(key);
    if (!cipher || iv.size() != kAESBlockSize || data.size() % kAESBlockSize != 0) return std::nullopt;

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    // The context is tested first, so a failed allocation throws before it is used.
    Require(context && EVP_CipherInit_ex(context.get(), cipher, nullptr, Unsigned(key), Unsigned(iv),
                                         direction == CipherDirection::Encrypt) == 1);
    // With padding on, deciphering would hold back the last block for a final call, which is not
    // made here.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);

    std::string result(data.size(), '\0');
    // A piece is a multiple of the block size, so each update writes as many bytes as it reads and
    // `done` serves both sides. 40 MiB go through as 16, 16 and 8; empty data gives an empty
    // string.
    for (size_t done = 0; done < data.size(); done += kPieceSize) {
        const std::string_view piece = data.substr(done, kPieceSize);
        int written = 0;
        Require(EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(&result[done]), &written,
                                 Unsigned(piece), static_cast<int>(piece.size())) == 1);
    }
    return result;
}

}  // namespace quorio::platform
