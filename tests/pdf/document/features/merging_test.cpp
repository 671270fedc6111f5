/*
 * Tests operations that move content between documents and pages: merging, copying chosen pages,
 * capturing a page as a reusable form, separating shared content, walking the page tree, and
 * carrying an encryption over by fingerprint. Most tests start from ThreePages, whose objects are
 * numbered by position, so objects[4] is object 5. Results are mainly checked through the text
 * that a separate judge reads from the saved document, with "|" ending each page. EncryptAndReload
 * puts a document into the state of an encrypted file opened with its user password.
 */
#include "pdf/document/features/merging.h"

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "pdf/document/features/fingerprint.h"
#include "pdf/document/features/form.h"
#include "pdf/document/features/page_capture.h"
#include "pdf/document/object_access.h"
#include "pdf/document/pages/page_editing.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/page_stepping.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/pages/shared_layers.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/syntax.h"
#include "support/judged_document.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

std::string Showing(const std::string& word) {
    return StreamText("BT /F 12 Tf 50 50 Td (" + word + ") Tj ET");
}

/// Pages 3, 4 and 5 inherit their font and box. The first has a field, and links to the others and to nothing.
std::vector<std::string> ThreePages() {
    return {"<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[10 0 R]/NeedAppearances true/DR<</Font<</F 9 0 R>>>>>>>>",
            "<</Type/Pages/Count 3/Kids[3 0 R 4 0 R 5 0 R]/MediaBox[10 20 310 220]/Resources<</Font<</F 9 0 R>>>>>>",
            "<</Type/Page/Parent 2 0 R/Contents 6 0 R/Annots[10 0 R]/Links[4 0 R 5 0 R 99 0 R]>>",
            "<</Type/Page/Parent 2 0 R/Contents 7 0 R>>",
            "<</Type/Page/Parent 2 0 R/Contents[8 0 R]>>",
            Showing("one"),
            Showing("two"),
            Showing("three"),
            "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
            "<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/Rect[0 0 9 9]/P 3 0 R/DA(/F 9 Tf)>>"};
}

void EncryptAndReload(TPDFDocument& document, TPDFEncryptionStrength strength) {
    document.Security().Encrypt({.OwnerPassword = u"owner", .UserPassword = u"user", .Strength = strength});
    // ASSERT_EQ needs a function returning void, and a failure here ends the helper, not the test
    // that called it.
    ASSERT_EQ(document.LoadFromString(SaveToString(document), u"user"), TEngineLoadResult::lrOkay);
}

TEST(Merging, AppendsAnEncryptedDocumentWithItsFields) {
    LoadedDocument target({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]/Rotate 90>>",
                           "<</Type/Page/Parent 2 0 R/MediaBox[0 0 99 99]>>"});
    // Appended objects are renumbered by this offset, so the other document's object 3 becomes
    // offset + 3.
    const int offset = target.Objects().MaxObjNum();
    {
        LoadedDocument next(ThreePages());
        EncryptAndReload(next, TPDFEncryptionStrength::esAES128Bit);
        ASSERT_TRUE(Merge(target, next));
    }
    EXPECT_EQ(target.PageCount(), 4);
    EXPECT_EQ(target.PageTree().GetPage(2)->IndObjNum(), offset + 3);
    // The target's page tree has /Rotate 90. Without a value of its own, the appended page would
    // inherit it and turn.
    EXPECT_EQ(IntegerOf(FindInherited(target.PageTree().GetPage(2), "Rotate")), 0);
    EXPECT_TRUE(AcroForm(target)->NeedAppearances());
    EXPECT_EQ(StringOf(Find(AcroForm(target)->Fields()->Get(0), "T")), "name");
    EXPECT_EQ(NameOf(Find(AcroForm(target)->GetFormFontDict()->Get("F"), "BaseFont")), "Helvetica");
    // Merging a document with itself doubles its four pages. The text starts with "|" because the
    // first page is empty.
    ASSERT_TRUE(Merge(target, target));
    EXPECT_EQ(JudgedDocument(target).Text(), "|one|two|three||one|two|three|");
}

TEST(Merging, CopiesChosenPagesAndRedirectsReferences) {
    LoadedDocument source(ThreePages());
    TPDFDocument target;
    target.CreateBlank();
    // Neither "x" nor page 7 names a page of the source, so nothing is copied.
    EXPECT_FALSE(CopyPagesFromDoc(target, source, "x,7"));
    ASSERT_TRUE(CopyPagesFromDoc(target, source, "3,1,3", {.AllowDuplicates = true}));

    TPDFPageTree& pages = target.PageTree();
    const auto* links = pages.GetPage(2)->Get<TPDFArray>("Links");
    // The source page linked to pages 4 and 5 and to a missing object 99. Page 4 was not chosen,
    // so its link becomes null like the one to 99; page 5 was copied twice, and its link goes to
    // the first copy.
    EXPECT_TRUE(Is<TPDFNull>(links->GetItem(0)));
    EXPECT_EQ(links->Get(1), pages.GetPage(1));
    EXPECT_TRUE(Is<TPDFNull>(links->GetItem(2)));
    EXPECT_EQ(Find(AcroForm(target)->Fields()->Get(0), "P"), pages.GetPage(2));
    // The box was inherited from the source's page tree, which is not copied, so it has to be
    // written on the page itself.
    EXPECT_EQ(pages.GetPage(1)->NumbersValue("CropBox"), (std::vector<double>{10, 20, 310, 220}));
    const auto fontOf = [&](int page) { return Find(Find(pages.GetPage(page)->Get("Resources"), "Font"), "F"); };
    // Both pages use one copy of the font instead of one each.
    EXPECT_EQ(fontOf(1), fontOf(2));
    EXPECT_EQ(JudgedDocument(target).Text(), "three|one|three|");
    // Leaving out a page must also leave out its content.
    EXPECT_FALSE(Contains(SaveToString(target), "(two)"));
}

TEST(Merging, FollowsALongChainOfReferences) {
    constexpr int kLength = 50000;
    std::vector<std::string> chain;
    // Each object is an array that refers to the next, and the last refers back to object 4. A
    // copy that recursed for each reference would go 50000 levels deep, and one that did not
    // remember its objects would not end.
    for (int i = 1; i <= kLength; ++i) chain.push_back("[" + std::to_string(4 + i % kLength) + " 0 R]");
    LoadedDocument source("", "/Chain 4 0 R", chain);
    TPDFDocument target;
    target.CreateBlank();
    ASSERT_TRUE(CopyPagesFromDoc(target, source, "1"));
    EXPECT_GT(target.Objects().ObjCount(), kLength);
}

TEST(PageCapture, DrawsOnAnotherPageAndSparesSharedContent) {
    std::vector<std::string> objects = ThreePages();
    // The third page now shows the first page's content stream.
    objects[4] = "<</Type/Page/Parent 2 0 R/Contents[6 0 R]>>";
    LoadedDocument document(objects);
    TPDFPageTree& pages = document.PageTree();
    // There is no BleedBox, so no capture is made and the pages keep their text.
    EXPECT_EQ(CapturePage(document, CaptureBox::BleedBox), nullptr);
    EXPECT_EQ(JudgedDocument(document).Text(), "one|two|one|");

    // There is no CropBox either, but this one falls back to the inherited MediaBox [10 20 310
    // 220], which gives the offsets 10 and 20 and the width 300.
    const TPDFCapturedPage* capture = CapturePage(document, CaptureBox::CropBox);
    ASSERT_TRUE(HasCapturedPage(document, capture));
    EXPECT_EQ(std::tuple(capture->XOffset, capture->YOffset, capture->OriginalWidth), std::tuple(10, 20, 300));
    pages.SetPage(2);
    // The form has to be in the resources of the second page before it can be drawn there by name.
    UseXObject(pages, capture->XObjectName, capture->XObject);
    DrawXObject(Painter(pages), *capture, {100, 200, 150, 100});
    // Capturing empties the first page. The third, which shares its stream, must keep "one".
    EXPECT_EQ(JudgedDocument(document).Text(), "|twoone|one|");
}

TEST(PageCapture, CapturesEveryPageOfALongDocument) {
    // A letterhead (object 3) on every page, then each page and its own text.
    constexpr int kPages = 4000;
    std::vector<std::string> objects{"<</Type/Catalog/Pages 2 0 R>>", "", StreamText("(head) Tj")};
    std::string kids;
    // Objects 1 to 3 are taken, so page n is object 2n + 2 and its text is 2n + 3: page 1 has
    // objects 4 and 5.
    const auto ownLayer = [](int page) { return 2 * page + 3; };
    const auto ownText = [](int page) { return "(" + std::to_string(page) + ") Tj"; };
    for (int page = 1; page <= kPages; ++page) {
        kids += std::to_string(ownLayer(page) - 1) + " 0 R ";
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 99 99]/Contents[3 0 R " +
                          std::to_string(ownLayer(page)) + " 0 R]>>");
        objects.push_back(StreamText(ownText(page)));
    }
    // The page tree was left as an empty placeholder to keep its number, because its kids are
    // known only after the loop.
    objects[1] = "<</Type/Pages/Count " + std::to_string(kPages) + "/Kids[" + kids + "]>>";
    LoadedDocument document(objects);
    TPDFPageTree& pages = document.PageTree();
    // The last page, left as it is, comes to show the text of the one before too.
    pages.GetPage(kPages)->Add(
        "Contents", document.NewObjRef(document.Structure().NewArray(
                        {document.Ref(3), document.Ref(ownLayer(kPages - 1)), document.Ref(ownLayer(kPages))})));
    // The last page is not captured, so it goes on using the letterhead and the text of page 3999.
    for (int page = 1; page < kPages; ++page) {
        pages.SetPage(page);
        const TPDFCapturedPage* capture = CapturePage(document, CaptureBox::MediaBox);
        ASSERT_NE(capture, nullptr);
        const std::string form = ResolveAs<TPDFStream>(capture->XObject)->GetDecodedStream();
        // The parentheses make the match exact: "(1) Tj" is not found in "(11) Tj".
        ASSERT_TRUE(Contains(form, "(head) Tj") && Contains(form, ownText(page))) << page;
    }
    // What no page shows any longer is dropped when the document is saved.
    SaveToString(document);
    EXPECT_EQ(document.StreamData(ownLayer(1)), "");
    EXPECT_EQ(document.StreamData(ownLayer(kPages - 2)), "");
    // This stream belonged to a captured page but is still shown by the last one, so saving has to
    // keep it.
    EXPECT_EQ(document.StreamData(ownLayer(kPages - 1)), ownText(kPages - 1));
    EXPECT_EQ(document.StreamData(3), "(head) Tj");
}

TEST(SharedLayers, EveryPageGetsItsOwnStreamsAndArray) {
    std::vector<std::string> objects = ThreePages();
    LoadedDocument unshared(objects);
    // Three pages with a stream each have nothing to separate, and the answer is false.
    EXPECT_FALSE(RemoveSharedLayers(unshared));

    // Pages 2 and 3 share the array in object 11 and, through it, stream 7. Both have to be
    // copied: with only the array copied, emptying the stream of page 2 would empty page 3 too.
    objects[3] = objects[4] = "<</Type/Page/Parent 2 0 R/Contents 11 0 R>>";
    objects.push_back("[7 0 R]");
    LoadedDocument document(objects);
    EXPECT_TRUE(RemoveSharedLayers(document));
    // The second run finds nothing left to separate.
    EXPECT_FALSE(RemoveSharedLayers(document));
    document.PageTree().GetPage(2)->Get<TPDFArray>("Contents")->Get<TPDFStream>(0)->SetTo({}, false);
    EXPECT_EQ(JudgedDocument(document).Text(), "one||two|");
}

TEST(PageStepping, FollowsTheTreeAndEndsInDamagedOnes) {
    // In the first case page 5 is reached through node 4. The others are damaged: a page listed
    // twice, a root that is its own kid and parent, and a root whose first kid is itself, where no
    // first page is found.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"/Kids[3 0 R 4 0 R 6 0 R]", {3, 5, 6}},
        {"/Kids[3 0 R 6 0 R 3 0 R]", {3, 6}},
        {"/Kids[3 0 R 2 0 R]/Parent 2 0 R", {3}},
        {"/Kids[2 0 R 3 0 R]", {}},
    };
    for (const auto& [root, expected] : cases) {
        LoadedDocument document({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 3" + root + ">>",
                                 "<</Type/Page/Parent 2 0 R>>", "<</Type/Pages/Count 1/Parent 2 0 R/Kids[5 0 R]>>",
                                 "<</Type/Page/Parent 4 0 R>>", "<</Type/Page/Parent 2 0 R>>"});
        std::vector<int> walked;
        // The limit of 9 turns an endless walk into a failed comparison.
        for (auto* page = FirstPage(document); page && walked.size() < 9; page = NextPage(page)) {
            walked.push_back(page->IndObjNum());
        }
        EXPECT_EQ(walked, expected) << root;
    }
}

TEST(Fingerprint, EncryptsAnotherDocumentForTheSamePasswords) {
    using enum TPDFEncryptionStrength;
    for (const auto strength : {esStd, es128Bit, esAES128Bit, esAES256Bit, esAES256BitAcroX}) {
        LoadedDocument first("", "", {}), second(ThreePages()), stranger(ThreePages());
        EncryptAndReload(first, strength);
        // Documents share the built-in key unless their callers agree on another.
        EXPECT_EQ(first.Settings.FingerprintKey.size(), 13U);
        const std::string fingerprint = EncryptionFingerprint(first);
        ASSERT_NE(fingerprint, "");
        // With another key the fingerprint cannot be read, and the document stays as it was.
        stranger.Settings.FingerprintKey = "another key";
        EXPECT_FALSE(EncryptWithFingerprint(stranger, fingerprint));
        EXPECT_EQ(stranger.Security().Encrypted(), TPDFEncrypted::peDecrypted);

        // Two digits fewer means the last byte is missing.
        EXPECT_FALSE(EncryptWithFingerprint(second, fingerprint.substr(0, fingerprint.size() - 2)));
        EXPECT_EQ(EncryptionFingerprint(second), "");
        // Case and surrounding white space do not matter in a fingerprint.
        ASSERT_TRUE(EncryptWithFingerprint(second, " " + LowerCase(fingerprint) + "\n"));
        EXPECT_TRUE(Contains(GetObjectAsStream(second, 6), "(one)"));
        EXPECT_EQ(JudgedDocument(second, "user").Text(), "one|two|three|");
        // Loading replaces the document, so this comes last. The refusal of an empty password
        // shows that the saved file is encrypted.
        EXPECT_EQ(second.LoadFromString(SaveToString(second), u""), TEngineLoadResult::lrWrongPassword);
    }
}

/// The fingerprint with its plain text changed by `edit`, which is told where the identifier and the file key start.
std::string Altered(const std::string& fingerprint, const std::string& key,
                    const std::function<void(std::string& plain, size_t id, size_t fileKey)>& edit) {
    // RC4 is its own inverse, so the same call with the same key deciphers here and enciphers
    // below.
    std::string plain = RC4Crypt(key, DecodeHexDigits(fingerprint));
    size_t at = std::string_view("QuorioFingerprint01").size();
    // Reads a field made of eight hexadecimal digits for the length and then that many bytes; it
    // returns where the bytes start and moves on past them. With the marker's 19 characters and a
    // length of 00000020, the bytes start at 27 and the next field at 59.
    const auto bytesField = [&] {
        const size_t start = at + 8;
        at = start + std::stoul(plain.substr(at, 8), nullptr, 16);
        return start;
    };
    bytesField();  // O
    bytesField();  // U
    at += 4 * 8;   // Length, P, V, R
    const size_t id = bytesField();
    // The edit works on the text in place and must not change its length, as the length fields are
    // not rewritten.
    edit(plain, id, bytesField());
    std::string digits;
    // The byte is unsigned so that values from 128 up do not turn negative; two digits each keep
    // the pairs aligned.
    for (const unsigned char byte : RC4Crypt(key, plain)) digits += IntToHex(byte, 2);
    return digits;
}

// A key that does not fit the passwords would give a file that opens and shows garbage, or one that never opens.
// At revisions 3 and 4 the first part of the identifier is in U too. At AES-256 it is in nothing, and a change to it
// harms nothing. At revision 2 (40 bits) U is made from the key alone: the identifier enters only the way from the
// password to the key, so a changed one cannot be told without the password.
TEST(Fingerprint, IsRefusedWhenItsKeyDoesNotFitItsPasswords) {
    using enum TPDFEncryptionStrength;
    enum Outcome { Refused, Applied, Untold };
    const struct {
        const char* Change;
        std::function<void(std::string&, size_t, size_t)> Edit;
        // The position in this list matches the position in strengths below, so the two must be
        // changed together.
        std::vector<Outcome> ByStrength;  // 40 and 128 bits, AES-128, AES-256 and its later revision
    } changes[] = {
        {"a bit of the file key",
         [](std::string& plain, size_t, size_t key) { plain[key] ^= 1; },
         {Refused, Refused, Refused, Refused, Refused}},
        {"a digit of the identifier",
         [](std::string& plain, size_t id, size_t) {
             // The identifier is written in hexadecimal between angle brackets. Swapping its first
             // digit between 0 and 1 keeps it readable, so a refusal comes from the check of the
             // key and not from the syntax.
             const size_t digit = plain.find('<', id) + 1;
             plain[digit] = plain[digit] == '0' ? '1' : '0';
         },
         {Untold, Refused, Refused, Applied, Applied}},
    };
    const TPDFEncryptionStrength strengths[] = {esStd, es128Bit, esAES128Bit, esAES256Bit, esAES256BitAcroX};
    for (size_t s = 0; s < std::size(strengths); ++s) {
        LoadedDocument first("", "", {});
        EncryptAndReload(first, strengths[s]);
        const std::string fingerprint = EncryptionFingerprint(first);
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.Change) + " at strength " + std::to_string(s));
            if (change.ByStrength[s] == Untold) continue;
            LoadedDocument second(ThreePages());
            // Saved before the attempt, to show that a refusal leaves the document the same to the
            // byte.
            const std::string before = SaveToString(second);
            const std::string altered = Altered(fingerprint, first.Settings.FingerprintKey, change.Edit);
            ASSERT_NE(altered, fingerprint);
            EXPECT_EQ(EncryptWithFingerprint(second, altered), change.ByStrength[s] == Applied);
            if (change.ByStrength[s] == Refused) {
                EXPECT_EQ(second.Security().Encrypted(), TPDFEncrypted::peDecrypted);
                EXPECT_EQ(SaveToString(second), before);
            } else {
                EXPECT_EQ(JudgedDocument(second, "user").Text(), "one|two|three|");
            }
        }
    }
}

TEST(Fingerprint, ReplacesAnEncryptionOnlyForItsOwner) {
    LoadedDocument first("", "", {});
    EncryptAndReload(first, TPDFEncryptionStrength::esAES128Bit);
    const std::string fingerprint = EncryptionFingerprint(first);
    // The document is opened once as its owner, who may replace the encryption, and once as its
    // user, who may not.
    for (const std::u16string password : {u"other owner", u"other user"}) {
        LoadedDocument second(ThreePages());
        second.Security().Encrypt({.OwnerPassword = u"other owner",
                                   .UserPassword = u"other user",
                                   .Strength = TPDFEncryptionStrength::es128Bit});
        ASSERT_EQ(second.LoadFromString(SaveToString(second), password), TEngineLoadResult::lrOkay);
        const bool isOwner = password == u"other owner";
        EXPECT_EQ(EncryptWithFingerprint(second, fingerprint), isOwner);
        // Objects that were still enciphered under the old key come out whole under the new one.
        EXPECT_EQ(JudgedDocument(second, isOwner ? "user" : "other user").Text(), "one|two|three|");
        // The password of the encryption that is not in force must fail, which shows that the two
        // do not mix.
        EXPECT_EQ(second.LoadFromString(SaveToString(second), isOwner ? u"other user" : u"user"),
                  TEngineLoadResult::lrWrongPassword);
    }
}

}  // namespace
}  // namespace quorio::pdf
