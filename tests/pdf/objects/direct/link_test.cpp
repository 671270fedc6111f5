/*
 * Opens small PDF documents through TDirectPDFLink and compares what the link's document, info and
 * reader objects report. The fixture kObjects supplies most of the tests, and ExpectTheDocument
 * holds the facts that must survive encryption and decryption. Encryption is checked in both
 * directions: qpdf encrypts and the link opens, then Encrypted() builds a file that qpdf decrypts.
 * Both need the qpdf program. The fixture and Encrypted() are tied by number, because the
 * encryption dictionary is written as object 9, straight after the eight objects.
 */
#include "pdf/objects/direct/link.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pdf/objects/security/encryption_dictionary.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using enum TPDFEncryptionStrength;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PDFText;
using testing::RunTool;
using testing::ScratchFolder;
using testing::StreamText;

// Object numbers follow from the position, so the first string is object 1 and the references rely
// on that order. Fields 6 and 7 name each other as /Parent, a cycle that the search for field
// names has to survive. Field 6 has no /V and counts as blank, field 7 has one and counts as
// signed.
const std::vector<std::string> kObjects{
    "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R /AcroForm << /Fields [6 0 R 7 0 R] >>"
    " /Perms << /UR3 << /Name (Rights) >> >> >>",
    "<< /Type /Pages /Count 2 /Kids [3 0 R 8 0 R] /MediaBox [0 0 9 9] >>",
    "<< /Type /Page /Parent 2 0 R >>",
    "<< /Title (A title) >>",
    StreamText("<xmp/>", "/Type /Metadata /Subtype /XML"),
    "<< /FT /Sig /T (blank) /Parent 7 0 R >>",
    "<< /FT /Sig /T (signed) /V << >> /Parent 6 0 R >>",
    "<< /Type /Page /Parent 2 0 R >>",
};
const std::string kDocument = PDFText(kObjects, "/Info 4 0 R");

void ExpectTheDocument(const TDirectPDFLink& link) {
    // A link that failed to open has no Doc(), so this must stop the function before the next
    // lines use it. It ends just this function, so callers that go on with the link wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(link.Okay()) << link.OpenProblem();
    EXPECT_EQ(link.Doc()->PageCount(), 2);
    EXPECT_EQ(link.Info()->GetInfoValue("Title"), u"A title");
    EXPECT_EQ(link.Info()->GetMetadata(), "<xmp/>");
    EXPECT_EQ(link.Info()->GetUsageRightsName(), u"Rights");
    // The list begins with "1", ahead of the one blank field. Its full name joins the /T of parent
    // 7 and its own, and the walk upwards ends there although 7 points back to 6.
    EXPECT_THAT(link.Info()->GetBlankSignatureNames(), ElementsAre("1", "signed.blank"));
}

/// The document under a new encryption of ours; an empty `fileID` leaves it without /ID.
std::string Encrypted(const EncryptionRequest& request, const std::string& fileID) {
    // The identifier must be in the trailer before the link opens, because RC4 and 128-bit AES
    // derive their key from it. The same one is written into the result below.
    MemoryStream plain(fileID.empty() ? kDocument : PDFText(kObjects, "/ID [(" + fileID + ") ()]"));
    const TDirectPDFLink link(plain, u"");
    const TPDFDictionary* dictionary = link.Info()->Encrypt(request, 9);
    std::vector<std::string> objects;
    for (int objNum = 1; objNum <= std::ssize(kObjects); ++objNum) {
        TPDFObject* object = link.Doc()->GetObject(objNum);
        // This enciphers the object in place, so it has to come before Output(). Number and
        // generation enter the key for RC4 and 128-bit AES and must be those under which the
        // object is written.
        link.Info()->CryptObject(object, objNum, 0);
        objects.push_back(object->Output());
    }
    // The dictionary is not enciphered, since a reader needs its strings to work out the key.
    objects.push_back(dictionary->Output());
    return PDFText(objects, "/Info 4 0 R /Encrypt 9 0 R" + (fileID.empty() ? "" : " /ID [(" + fileID + ") ()]"));
}

TEST(DirectLink, FollowsAReferenceToTheCryptFilters) {
    const auto handler = StandardSecurityHandler::ForNewEncryption({.Strength = esAES128Bit}, "id");
    TPDFStructure store;
    TPDFDictionary* dictionary = NewEncryptionDictionary(store, handler.Encryption());
    const std::string filters = dictionary->Get("CF")->Output();
    // The filters were copied out as text first, because this puts 4 0 R in their place. In the
    // file, object 3 is the dictionary and object 4 the filters, which must be resolved before
    // anything can be deciphered.
    dictionary->AddReference("CF", 4);
    MemoryStream file(
        PDFText({kObjects[0], kObjects[1], dictionary->Output(), filters}, "/Encrypt 3 0 R /ID [(id) ()]"));
    const TDirectPDFLink link(file, u"");
    ASSERT_TRUE(link.Okay()) << link.OpenProblem();
    EXPECT_EQ(link.Doc()->PageCount(), 2);
}

TEST(DirectLink, OpensWhatQpdfEncryptsWithEitherPassword) {
    const std::pair<std::vector<std::string>, SecurityAnswer> cases[] = {
        {{"40"}, kSecurityRC4With40Bits},
        {{"128", "--use-aes=n"}, kSecurityRC4With128Bits},
        {{"128", "--force-V4", "--use-aes=n"}, kSecurityRC4With128Bits},
        {{"128", "--use-aes=y"}, kSecurityAES128},
        {{"128", "--use-aes=y", "--cleartext-metadata"}, kSecurityAES128},
        {{"256", "--force-R5"}, kSecurityAES256},
        {{"256"}, kSecurityAES256Revision6},
        {{"256", "--cleartext-metadata"}, kSecurityAES256Revision6},
    };
    const ScratchFolder folder;
    const std::string target = folder.Path("encrypted.pdf");
    for (const auto& [options, strength] : cases) {
        // With generate, qpdf packs objects into object streams, whose strings are enciphered with
        // the whole stream and not one by one.
        for (const char* layout : {"--object-streams=disable", "--object-streams=generate"}) {
            // qpdf takes the user password before the owner password, and the key length must come
            // right after them. The é makes the link turn its UTF-16 password into the bytes that
            // qpdf used.
            std::vector<std::string> command{"qpdf", "--allow-weak-crypto", layout, "--encrypt", "usér", "owner"};
            command.insert(command.end(), options.begin(), options.end());
            command.insert(command.end(), {"--extract=n", "--", folder.Write("plain.pdf", kDocument), target});
            SCOPED_TRACE(::testing::PrintToString(command));
            ASSERT_EQ(RunTool(command).Output, "");

            for (const std::u16string_view password : {u"usér", u"owner"}) {
                const TDirectPDFLink link(target, password, FileMode::Read);
                ASSERT_NO_FATAL_FAILURE(ExpectTheDocument(link));
                const TDirectPDFCrypt& crypt = link.Info()->Crypt();
                EXPECT_EQ(link.Info()->IsOwnerPassword(), password == u"owner");
                EXPECT_EQ(crypt.SecurityInfo(SecurityItem::Strength), strength);
                // --extract=n forbids copying, and printing was not restricted. The answers
                // describe the file, so they stay the same under the owner password.
                EXPECT_EQ(crypt.SecurityInfo(SecurityItem::Copying), kSecurityNotAllowed);
                EXPECT_EQ(crypt.SecurityInfo(SecurityItem::Printing), kSecurityFullyAllowed);
            }
            EXPECT_EQ(TDirectPDFLink(target, u"wrong", FileMode::Read).OpenProblem(), "BadPassword");
        }
    }
}

TEST(DirectLink, EncryptsSoThatQpdfOpensItWithEitherPassword) {
    const ScratchFolder folder;
    for (const auto strength : {esStd, es128Bit, esVariable, esAES128Bit, esAES256Bit, esAES256BitAcroX}) {
        const EncryptionRequest request{
            u"owner", u"user", strength, {TPDFPermission::ppCanPrint, TPDFPermission::ppCanCopy}};
        const std::string file = folder.Write("encrypted.pdf", Encrypted(request, "identifier"));
        // qpdf prints /P as a signed number. -44 clears the bits worth 1, 2, 8 and 32 and leaves
        // printing (4) and copying (16) set. The stronger encryptions also clear 256, 512, 1024
        // and 2048, finer permissions that were not requested: -44 - 3840 = -3884.
        EXPECT_THAT(RunTool({"qpdf", "--password=user", "--show-encryption", file}).Output,
                    HasSubstr(strength == esStd ? "P = -44\n" : "P = -3884\n"));
        for (const char* password : {"--password=user", "--password=owner"}) {
            ASSERT_EQ(RunTool({"qpdf", password, "--decrypt", file, folder.Path("plain.pdf")}).Output, "");
            ExpectTheDocument(TDirectPDFLink(folder.Path("plain.pdf"), u"", FileMode::Update));
        }
    }
}

TEST(DirectLink, DecryptsADocumentWithoutIdentifierInFull) {
    MemoryStream stream(Encrypted({u"owner", u"", esAES128Bit}, ""));
    const TDirectPDFLink link(stream, u"");
    ASSERT_NO_FATAL_FAILURE(ExpectTheDocument(link));
    EXPECT_EQ(link.Info()->Encrypted(), TPDFEncrypted::peDecrypted);
    EXPECT_EQ(link.Info()->Crypt().FileID().size(), 16u);
    // An object read into another store has to come out deciphered too.
    TPDFStructure other;
    EXPECT_EQ(StringOf(Find(link.Doc()->GetObject(4, &other), "Title")), "A title");
}

TEST(DirectLink, ChecksPasswordsAndReportsTheCatalogue) {
    MemoryStream stream(Encrypted({u"owner", u"user", esAES256BitAcroX, {TPDFPermission::ppCanPrint}}, "id"));
    const TDirectPDFLink link(stream, u"user");
    ASSERT_TRUE(link.Okay()) << link.OpenProblem();
    ASSERT_NE(link.Reader(), nullptr);
    EXPECT_EQ(link.Reader()->GetObjectCount(), 9);
    TDirectPDFInfo& info = *link.Info();
    const std::pair<std::u16string_view, bool> passwords[] = {
        {u"user", true}, {u"owner", true}, {u"", false}, {u"Owner", false}, {u"use", false}};
    for (const auto& [password, right] : passwords) EXPECT_EQ(info.CheckPassword(password), right);

    // Printing was granted without the separate permission for high quality, hence the low
    // resolution.
    const std::pair<SecurityItem, int> items[] = {{SecurityItem::Strength, kSecurityAES256Revision6},
                                                  {SecurityItem::Printing, kSecurityLowResolution},
                                                  {SecurityItem::Copying, kSecurityNotAllowed}};
    for (const auto& [item, answer] : items) EXPECT_EQ(info.SecurityInfo(item), std::to_string(answer));

    info.GetBasic();
    EXPECT_EQ(info.PageCount(), 2);
    EXPECT_EQ(info.FieldCount(), 2);
    EXPECT_TRUE(info.ContainsUsageRights());

    MemoryStream bare(PDFText({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 0 /Kids [] >>"}));
    const TDirectPDFLink plain(bare, u"");
    plain.Info()->GetBasic();
    EXPECT_EQ(plain.Info()->FieldCount(), 0);
    EXPECT_FALSE(plain.Info()->ContainsUsageRights());
    // Without encryption only the empty password is right.
    EXPECT_TRUE(plain.Info()->CheckPassword(u""));
    EXPECT_FALSE(plain.Info()->CheckPassword(u"anything"));
    EXPECT_EQ(TDirectPDFLink(stream, u"wrong").Reader(), nullptr);

    // The form model finds the reader's one instance of an object, still enciphered before PartialDecrypt.
    TPDFIndRef title;
    title.ObjNum = 4;
    TPDFObject* original = link.Doc()->FindObject(title);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original, link.Reader()->GetCachedObject(4));
    EXPECT_NE(StringOf(Find(original, "Title")), "A title");
    link.Doc()->PartialDecrypt(info);
    EXPECT_EQ(StringOf(Find(link.Doc()->FindObject(title), "Title")), "A title");
    title.ObjNum = 99;
    EXPECT_EQ(link.Doc()->FindObject(title), nullptr);
}

TEST(DirectLink, FallsBackToReadingAFileThatCannotBeWritten) {
    const ScratchFolder folder;
    const std::string file = folder.Write("plain.pdf", kDocument);
    // ReadOnlyAccess() tells of the fallback and not of the mode, so it is false for
    // FileMode::Read as well.
    EXPECT_FALSE(TDirectPDFLink(file, u"", FileMode::Update).ReadOnlyAccess());
    EXPECT_FALSE(TDirectPDFLink(file, u"", FileMode::Read).ReadOnlyAccess());
    // The owner of every file may write to it whatever its mode says.
    if (geteuid() == 0) return;
    chmod(file.c_str(), S_IRUSR);
    const TDirectPDFLink link(file, u"", FileMode::Update);
    EXPECT_TRUE(link.Okay());
    EXPECT_TRUE(link.ReadOnlyAccess());
}

TEST(DirectLink, SaysWhyItDoesNotOpen) {
    // A handler other than Standard is reported like a wrong password. The Standard dictionary
    // with /V 0 also fails to open, but leaves the problem empty, so callers must ask Okay() and
    // not the text.
    const std::pair<std::string, std::string_view> cases[] = {
        {"no PDF", "BadStructure"},
        {"%PDF-1.4\n", "BadStructure"},
        {PDFText(kObjects, "/Encrypt << /Filter /Other /V 4 >>"), "BadPassword"},
        {PDFText(kObjects, "/Encrypt << /Filter /Standard /V 0 >>"), ""},
    };
    for (const auto& [text, problem] : cases) {
        MemoryStream stream(text);
        const TDirectPDFLink link(stream, u"");
        EXPECT_FALSE(link.Okay() || link.Doc());
        EXPECT_EQ(link.OpenProblem(), problem);
    }
    EXPECT_EQ(TDirectPDFLink(ScratchFolder().Path("none"), u"", FileMode::Read).OpenProblem(), "FileNotFound");
}

}  // namespace
}  // namespace quorio::pdf
