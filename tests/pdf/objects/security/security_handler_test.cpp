/*
 * Makes encryption entries for known passwords, passes them through a dictionary or damages them,
 * and checks what a handler built from them accepts. A handler has to be unlocked before its file
 * key, key length and permissions are compared. The last test crypts a stream with its dictionary
 * and then restores both.
 */
#include "pdf/objects/security/security_handler.h"

#include <gtest/gtest.h>

#include "pdf/objects/security/encryption_dictionary.h"
#include "pdf/objects/security/md5_keys.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using enum TPDFEncryptionStrength;

TEST(SecurityHandler, LearnsTheKeyLengthWhenItIsOddOrUnstated) {
    for (const int bits : {40, 56, 96, 128}) {
        TPDFEncryption written = TPDFEncryption::ForStrength(es128Bit);
        written.Length = bits;
        // This comes before the dictionary is made, which takes over the entries for the
        // passwords.
        const std::string fileKey = md5_keys::SetPasswords(written, "id", "owner", "user");
        TPDFStructure structure;
        TPDFDictionary* dictionary = NewEncryptionDictionary(structure, written);
        // Without the entry the handler has to find out by itself whether the key has 40 or 128
        // bits. The odd lengths 56 and 96 stay stated.
        if (bits == 40 || bits == 128) dictionary->PurgeKey("Length");

        StandardSecurityHandler handler(ReadEncryptionDictionary(*dictionary), "id");
        EXPECT_TRUE(handler.UnlockAsOwner(u"owner"));
        EXPECT_FALSE(handler.UnlockAsUser(u"owner"));
        EXPECT_EQ(handler.FileKey(), fileKey);
        // Unlocking also settles the length, so it is compared only afterwards.
        EXPECT_EQ(handler.Encryption().Length, bits);
    }
}

TEST(SecurityHandler, FollowsReferencesToTheCryptFilter) {
    const auto written = StandardSecurityHandler::ForNewEncryption({u"owner", u"user", esAES128Bit}, "id").Encryption();
    TPDFStructure structure;
    TPDFDictionary* dictionary = NewEncryptionDictionary(structure, written);
    // The filters are fetched before the reference takes their place under the same key, and the
    // callback then returns them for any number.
    TPDFObject* filters = dictionary->GetRaw("CF");
    structure.OnIndObjLookup = [&](int, int) { return filters; };
    dictionary->Add("CF", structure.NewIndirectRef(1));
    EXPECT_EQ(ReadEncryptionDictionary(*dictionary).Algorithm, written.Algorithm);
}

TEST(SecurityHandler, RefusesEntriesThatAreTooShort) {
    for (const auto strength : {esStd, esAES128Bit, esAES256BitAcroX}) {
        const auto sound = StandardSecurityHandler::ForNewEncryption({u"owner", u"user", strength}, "id").Encryption();
        for (const auto entry : {&TPDFEncryption::O, &TPDFEncryption::U, &TPDFEncryption::OE}) {
            // Not every strength fills OE, and resizing an empty entry would lengthen it instead
            // of cutting it.
            if ((sound.*entry).empty()) continue;
            TPDFEncryption damaged = sound;
            (damaged.*entry).resize(7);
            EXPECT_FALSE(StandardSecurityHandler(damaged, "id").IsOwnerPassword(u"owner"));
        }
    }
}

TEST(SecurityHandler, GuardsAnAES256Document) {
    // 127 bytes of UTF-8 are the most that count in a password of this strength, and each letter
    // here is one byte. Text after them therefore makes no difference below.
    const std::u16string password(127, u'p');
    TPDFEncryption encryption =
        StandardSecurityHandler::ForNewEncryption({u"", password, esAES256BitAcroX, {}}, "").Encryption();
    // Only P is changed, after the other entries were made. Unlocking does not take it at its
    // word: the permissions end up as the default set, not as all.
    encryption.P = ComputePermissionKey(TPDFPermissions::All(), esAES256BitAcroX);

    StandardSecurityHandler handler(encryption, "");
    // An empty owner password was given, yet it must not open the document as owner.
    EXPECT_FALSE(handler.IsOwnerPassword(u""));
    EXPECT_TRUE(handler.UnlockAsUser(password + u"what follows does not count"));
    EXPECT_EQ(handler.Encryption().Permissions(), TPDFPermissions());
}

TEST(SecurityHandler, CryptsEachStringOnceAndLeavesClearStreamsAlone) {
    const auto handler = StandardSecurityHandler::ForNewEncryption({u"", u"", es128Bit}, "id");
    TPDFStructure structure;
    auto* dictionary = As<TPDFDictionary>(structure.Decode("<< /A [(text)] >>"));
    auto* text = dictionary->Get<TPDFArray>("A")->Get<TPDFString>(0);
    // The same string object is now reached by two paths. It must be crypted once, since with RC4
    // a second pass under the same key would bring back the clear text.
    dictionary->Add("Again", text);
    TPDFStream* stream = structure.NewStreamWithDict("data", dictionary);

    handler.EncryptObject(stream, 3, 0);
    EXPECT_NE(text->AsString(), "text");
    EXPECT_NE(stream->Stream(), "data");
    // The object number and generation go into the key, so they must be those used to encrypt.
    handler.DecryptObject(stream, 3, 0);
    EXPECT_EQ(text->AsString() + stream->Stream(), "textdata");
    // Crypting replaces contents without marking them as changed.
    EXPECT_FALSE(text->HasChanged() || stream->HasChanged());

    // A stream of this type stays clear, and so do the strings in its dictionary.
    dictionary->AddName("Type", "XRef");
    handler.EncryptObject(stream, 3, 0);
    EXPECT_EQ(text->AsString() + stream->Stream(), "textdata");
}

}  // namespace
}  // namespace quorio::pdf
