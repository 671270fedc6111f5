/*
 * Runs RC4 in plain C++ and hands AES in CBC mode to the platform layer. AESEncryptCBC and
 * AESDecryptCBC add and remove the initialisation vector and the padding around the raw calls,
 * which turn a missing result of the platform cipher into an empty string. An empty result of
 * AESDecryptCBC may therefore also stand for empty content.
 */
#include "pdf/objects/security/ciphers.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

#include "platform/crypto/aes.h"
#include "platform/crypto/secure_random.h"

namespace quorio::pdf {
namespace {

using platform::CipherDirection;
using platform::kAESBlockSize;

using RC4State = std::array<uint8_t, 256>;

RC4State ScheduleRC4Key(std::string_view key) {
    RC4State state;
    std::iota(state.begin(), state.end(), uint8_t{0});
    uint8_t j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        // The key must not be empty, or the modulo would divide by zero; RC4Crypt sees to that.
        // The cast keeps the sum modulo 256, so the signedness of char makes no difference.
        j = static_cast<uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    return state;
}

}  // namespace

std::string RC4Crypt(std::string_view key, std::string_view data) {
    if (key.empty() || data.empty()) return {};
    RC4State state = ScheduleRC4Key(key);
    std::string result(data);
    uint8_t i = 0;
    uint8_t j = 0;
    for (char& byte : result) {
        // The index moves before it is used, so the first byte takes state[1]; after 255 it wraps
        // to 0.
        j += state[++i];
        std::swap(state[i], state[j]);
        byte = static_cast<char>(byte ^ state[static_cast<uint8_t>(state[i] + state[j])]);
    }
    return result;
}

std::string AESEncryptCBC(std::string_view key, std::string_view data) {
    // Between 1 and 16: 20 bytes get 12 more, and 16 bytes get a whole block of 16, so there is
    // always a last byte that tells the length.
    const size_t padding = kAESBlockSize - data.size() % kAESBlockSize;
    std::string padded;
    padded.reserve(data.size() + padding);
    padded.append(data).append(padding, static_cast<char>(padding));

    const std::string iv = platform::SecureRandomBytes(kAESBlockSize);
    const std::string ciphertext = AESEncryptCBCRaw(key, iv, padded);
    // Without this test a failure would return the bare vector, which looks like a result.
    return ciphertext.empty() ? std::string() : iv + ciphertext;
}

std::string AESDecryptCBC(std::string_view key, std::string_view data) {
    if (data.size() <= kAESBlockSize) return {};
    std::string plain = AESDecryptCBCRaw(key, data.substr(0, kAESBlockSize), data.substr(kAESBlockSize));
    if (plain.empty()) return {};

    const size_t padding = static_cast<uint8_t>(plain.back());
    if (padding < 1 || padding > kAESBlockSize) return {};
    // Each of the last `padding` bytes must hold the same value: in 32 bytes that end in 12, those
    // from offset 20 on are compared.
    if (plain.find_first_not_of(plain.back(), plain.size() - padding) != std::string::npos) return {};
    plain.resize(plain.size() - padding);
    return plain;
}

std::string AESEncryptCBCRaw(std::string_view key, std::string_view iv, std::string_view data) {
    return platform::AESCBC(CipherDirection::Encrypt, key, iv, data).value_or("");
}

std::string AESDecryptCBCRaw(std::string_view key, std::string_view iv, std::string_view data) {
    return platform::AESCBC(CipherDirection::Decrypt, key, iv, data).value_or("");
}

std::string AESEncryptCBCWithIV(std::string_view key, std::string_view iv, std::string_view data) {
    return AESEncryptCBCRaw(key, iv, data);
}

}  // namespace quorio::pdf
