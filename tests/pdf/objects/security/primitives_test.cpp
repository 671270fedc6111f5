/*
 * Compares digests and ciphers with published values, then checks padding, chaining and the
 * handling of bad input by round trips and damaged data. A digest is taken in one call or by Init,
 * Update and Final, and throws outside that order. The ciphers report failure by an empty result
 * instead.
 */
#include <gtest/gtest.h>

#include "base/stream.h"
#include "base/text.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/security/md5.h"
#include "pdf/objects/security/sha2.h"
#include "support/failures.h"

namespace quorio::pdf {
namespace {

std::string Bytes(std::string_view hex) {
    std::string bytes;
    // Two digits make a byte, and the result of ParseInt is used unchecked, so the text must be an
    // even number of hex digits without blanks.
    for (size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(*ParseInt(hex.substr(i, 2), 16));
    return bytes;
}

TEST(Digests, GiveThePublishedValuesAndPadEveryLength) {
    // `ofAllLengths` begins the digest of the digests of "", "a", "aa", ... (260 of them), by Python's hashlib.
    const struct {
        std::string (*digest)(std::string_view);
        const char* ofAbc;
        const char* ofAllLengths;
    } cases[] = {
        {MD5OfBytes, "900150983cd24fb0d6963f7d28e17f72", "f69045f1f86bd369b798b328a42519bd"},
        {SHA256OfBytes, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "2f2d4000d5f75fc70a1cdd5c05c8a31e"},
        {SHA384OfBytes,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
         "8086072ba1e7cc2358baeca134c825a7",
         "16857954574fd9932fcccaac871870e0"},
        {SHA512OfBytes,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "f1ca8427c888b94d32191414922ccc59"},
    };
    for (const auto& [digest, ofAbc, ofAllLengths] : cases) {
        EXPECT_EQ(digest("abc"), Bytes(ofAbc));
        std::string digests;
        // Lengths 0 to 259 pass the end of a block several times, for blocks of 64 as well as 128
        // bytes, so each way of padding the last block occurs.
        for (size_t length = 0; length < 260; ++length) digests += digest(std::string(length, 'a'));
        EXPECT_EQ(digest(digests).substr(0, 16), Bytes(ofAllLengths));
    }
    EXPECT_EQ(MD5DigestToHex(MD5OfString("")), "d41d8cd98f00b204e9800998ecf8427e");
    MemoryStream stream;
    stream.Write("abc");
    EXPECT_EQ(MD5OfStream(stream), MD5OfBytes("abc"));
}

TEST(Digests, TakeAMessageInPiecesBetweenInitAndFinal) {
    // With blocks of 128 bytes the first piece leaves a block unfinished. The second fills it with
    // 28 bytes, adds two whole blocks and leaves 16 for Final.
    const std::string first(100, 'x'), second(300, 'y');
    TDigest_sha384 digest;
    EXPECT_THROW(digest.Update(first), EDigest_hash);
    digest.Init();
    digest.Update(first);
    digest.Update(second);
    EXPECT_EQ(digest.Final(), SHA384OfBytes(first + second));
    EXPECT_EQ(testing::ErrorOf([&] { digest.Final(); }), "Hash not initialized");
}

TEST(Ciphers, GiveThePublishedValues) {
    // RFC 6229, and NIST SP 800-38A F.2.1 and F.2.5.
    EXPECT_EQ(RC4Crypt(Bytes("0102030405"), std::string(16, '\0')), Bytes("b2396305f03dc027ccc3524a0a1118a8"));
    const std::string iv = Bytes("000102030405060708090a0b0c0d0e0f");
    // Two blocks are needed to test the chaining, as the first depends on the vector alone.
    const std::string plain = Bytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    EXPECT_EQ(AESEncryptCBCRaw(Bytes("2b7e151628aed2a6abf7158809cf4f3c"), iv, plain),
              Bytes("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"));
    EXPECT_EQ(AESDecryptCBCRaw(Bytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"), iv,
                               Bytes("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d")),
              plain);
}

TEST(Ciphers, WrapAESDataInAFreshEnvelope) {
    const std::string key(16, 'k');
    for (const size_t length : {0, 15, 16, 17}) {
        const std::string data(length, 'd');
        const std::string envelope = AESEncryptCBC(key, data);
        // The envelope is a vector of 16 bytes and the padded data. Padding adds at least one
        // byte, so 16 bytes of data grow to 32 and give 48 in all.
        EXPECT_EQ(envelope.size(), length < 16 ? 32u : 48u);
        EXPECT_NE(envelope, AESEncryptCBC(key, data));
        EXPECT_EQ(AESDecryptCBC(key, envelope), data);
    }
}

TEST(Ciphers, GiveNothingForWhatTheyCannotTake) {
    const std::string key(16, 'k'), iv(16, 'i');
    // The last byte tells the padding length: 0 is too small, 17 exceeds a block although all the
    // bytes agree with it, and 2 does not match the 1 before it.
    for (const char* ending : {"0100", "1111", "0102"}) {
        // The raw call adds no padding, so 30 bytes and the ending fill two blocks exactly and the
        // ending is read as padding.
        EXPECT_EQ(AESDecryptCBC(key, iv + AESEncryptCBCRaw(key, iv, std::string(30, '\x11') + Bytes(ending))), "");
    }
    EXPECT_EQ(AESDecryptCBC(key, "short"), "");
    EXPECT_EQ(AESDecryptCBC(key, AESEncryptCBC(key, "data") + "x"), "");
    EXPECT_EQ(AESEncryptCBC("bad key", "data"), "");
    EXPECT_EQ(RC4Crypt("", "data"), "");
}

}  // namespace
}  // namespace quorio::pdf
