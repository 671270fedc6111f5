/*
 * Exercises the reading and writing of catalogue settings: viewer preferences, open and page
 * actions, associated files, metadata, passwords and custom entries. A LoadedDocument is built
 * from text: one string goes into the catalogue, one into the page, and the listed objects are
 * numbered from 4, after the page tree (2) and the page (3). The setters run first, then the
 * stored objects are compared as PDF syntax, so key names and reference numbers count. Steps
 * within a test build on the same document, so their order matters.
 */
#include "pdf/document/features/catalogue.h"

#include "pdf/document/actions.h"
#include "pdf/document/document_security.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/features/form.h"
#include "pdf/document/features/metadata.h"
#include "pdf/document/pages/page_settings.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(Catalogue, ViewerSettingsLeaveTheOthersAlone) {
    LoadedDocument document("/ViewerPreferences 4 0 R/PageMode/Odd/Perms<</UR3 1/DocMDP 2>>", "",
                            {"<</FitWindow true>>"});
    // The preferences are an indirect object, so the new key has to land in object 4 beside
    // FitWindow, not in a fresh dictionary that would lose it.
    SetNameViewerPreferences(document, "Direction", "R2L");
    EXPECT_EQ(BooleanOf(GetViewerPreferences(document, "FitWindow")), true);
    EXPECT_EQ(NameOf(Find(document.Ref(4), "Direction")), "R2L");

    // /PageMode/Odd is no known mode; reading it gives the default instead of failing.
    EXPECT_EQ(GetPageMode(document), TPDFPageMode::pmUseNone);
    SetPageLayout(document, TPDFPageLayout::plTwoPageLeft);
    EXPECT_EQ(document.RootDict()->NameValue("PageLayout"), "TwoPageLeft");
    // plNone is stored as the absence of the key, not as a name.
    SetPageLayout(document, TPDFPageLayout::plNone);
    EXPECT_FALSE(document.RootDict()->Has("PageLayout"));

    // UR3 goes and DocMDP stays, so the count falls from 2 to 1 and Perms itself remains.
    EXPECT_TRUE(RemoveUsageRights(document));
    EXPECT_EQ(Find<TPDFDictionary>(document.RootDict(), "Perms")->Count(), 1);
}

TEST(Catalogue, OpenActionStartsAtTheTopOfTheTurnedPage) {
    LoadedDocument document("", "", {});
    // Page numbers start at 1, so 0 is refused. The next line is refused because pages turn by
    // multiples of 90.
    EXPECT_FALSE(SetOpenActionDestination(document, 0, 100));
    EXPECT_FALSE(RotatePage(document.PageTree(), 45));
    // Each point is the corner of the unturned 400 by 600 page that ends up at the top left of the
    // view. After 90 degrees clockwise that is the lower left corner, 0 0; after 180 it is the
    // lower right one, 400 0.
    const std::pair<int, std::string> corners[] = {{0, "0 600"}, {90, "0 0"}, {180, "400 0"}, {270, "400 600"}};
    for (const auto& [rotation, corner] : corners) {
        RotatePage(document.PageTree(), rotation);
        SetOpenActionDestination(document, 1, 100);
        // The zoom goes in as a percentage and is stored as a factor: 100 becomes 1.
        EXPECT_EQ(Syntax(GetOpenActionDestination(document)), "[ 3 0 R /XYZ " + corner + " 1 ]");
    }
    document.Settings.JavaScriptMode = TPDFStorageMode::smCompressedStream;
    // Omega is not a Latin-1 character, so reading it back checks the text encoding as well as the
    // compression.
    SetOpenActionJavaScript(document, u"\u03A9()");
    EXPECT_EQ(GetOpenActionJavaScript(document), u"\u03A9()");
    EXPECT_EQ(NameOf(Find(Find(document.RootDict()->Get("OpenAction"), "JS"), "Filter")), "FlateDecode");
}

TEST(Catalogue, ViewerSettingsAndActionsReplaceWhatWasThere) {
    LoadedDocument document("/ViewerPreferences 4 0 R /PageLayout /Sideways /AF 5 0 R", "",
                            {"<</HideToolbar true>>", "[6 0 R]", "<</Type/Filespec>>"});
    EXPECT_EQ(GetPageLayout(document), TPDFPageLayout::plNone);
    const std::pair<TPDFPageLayout, std::string_view> layouts[] = {
        {TPDFPageLayout::plSinglePage, "SinglePage"}, {TPDFPageLayout::plTwoColumnRight, "TwoColumnRight"}};
    for (const auto& [layout, name] : layouts) {
        SetPageLayout(document, layout);
        EXPECT_EQ(GetPageLayout(document), layout);
        EXPECT_EQ(document.RootDict()->NameValue("PageLayout"), name);
    }
    const std::pair<TPDFPageMode, std::string_view> modes[] = {{TPDFPageMode::pmUseOutlines, "UseOutlines"},
                                                               {TPDFPageMode::pmUseAttachments, "UseAttachments"}};
    for (const auto& [mode, name] : modes) {
        EXPECT_TRUE(SetPageMode(document, mode));
        EXPECT_EQ(document.RootDict()->NameValue("PageMode"), name);
        EXPECT_EQ(GetPageMode(document), mode);
    }
    // A value outside the enumeration is refused.
    EXPECT_FALSE(SetPageMode(document, static_cast<TPDFPageMode>(9)));

    SetBoolViewerPreferences(document, "FitWindow", true);
    SetBoolViewerPreferences(document, "FitWindow", false);
    SetBoolViewerPreferences(document, "HideToolbar", false);
    // HideToolbar was there first yet is expected last: a replaced key moves to the end.
    EXPECT_EQ(Syntax(document.Ref(4)->Obj()), "<< /FitWindow false /HideToolbar false >>");

    SetOpenActionMenu(document, "Print");
    EXPECT_EQ(Syntax(document.RootDict()->Get("OpenAction")), "<< /Type /Action /S /Named /N /Print >>");
    // The open action is now a dictionary, not a destination array, so there is no destination to
    // return.
    EXPECT_EQ(GetOpenActionDestination(document), nullptr);
    document.PageTree().SetPage(1);
    EXPECT_TRUE(SetPageActionMenu(document.PageTree(), "FullScreen"));
    EXPECT_EQ(Syntax(document.PageTree().ThisPage()->Get("AA")), "<< /O << /S /Named /N /FullScreen >> >>");

    AddAF(document, document.Ref(6));
    // The array in object 5 is extended in place, and a reference already in it is added again.
    EXPECT_EQ(Syntax(document.Ref(5)->Obj()), "[ 6 0 R 6 0 R ]");
    document.RootDict()->PurgeKey("AF");
    AddAF(document, document.Ref(6));
    // GetRaw does not follow references, so this shows that the new array sits directly in the
    // catalogue.
    EXPECT_EQ(Syntax(document.RootDict()->GetRaw("AF")), "[ 6 0 R ]");

    EXPECT_EQ(GetPagesRef(document)->ObjNum, 2);
    TPDFIndRef* empty = NewEmptyDictRef(document);
    EXPECT_EQ(Syntax(empty->Obj()), "<< >>");
    EXPECT_NE(empty->ObjNum, 0);
    // With a number in place of the reference the lookup gives null. The catalogue has lost its
    // page tree here, so this stays the last step.
    document.RootDict()->AddNumber("Pages", 2);
    EXPECT_EQ(GetPagesRef(document), nullptr);
}

TEST(Catalogue, PageMetadataIsAStreamOfItsOwn) {
    LoadedDocument document("", "", {});
    document.PageTree().SetPage(1);
    SetPageMetadata(document, "<x:xmpmeta/>");
    SetPageMetadata(document, "<x:xmpmeta>2</x:xmpmeta>");
    const auto* stream = document.PageTree().ThisPage()->Get<TPDFStream>("Metadata");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetDecodedStream(), "<x:xmpmeta>2</x:xmpmeta>");
    EXPECT_EQ(stream->Dictionary()->NameValue("Subtype"), "XML");
    EXPECT_EQ(stream->Dictionary()->NameValue("Type"), "Metadata");
    // PDF requires streams to be indirect objects, so the page must hold a reference.
    EXPECT_TRUE(Is<TPDFIndRef>(document.PageTree().ThisPage()->GetRaw("Metadata")));
}

TEST(Catalogue, PasswordsAreReportedForEncryptedDocumentsOnly) {
    LoadedDocument plain("", "", {});
    EXPECT_FALSE(HasOwnerPassword(plain) || HasUserPassword(plain) || CanDecrypt(plain));
    // Without encryption the empty password passes as the owner's and others fail.
    EXPECT_TRUE(plain.Security().CheckOwnerPassword(u""));
    EXPECT_FALSE(plain.Security().CheckOwnerPassword(u"owner"));
    EXPECT_EQ(plain.Security().EncryptionStrength(), 0);

    using enum TPDFEncryptionStrength;
    const std::tuple<std::u16string, TPDFEncryptionStrength, int> cases[] = {
        {u"user", esStd, 40}, {u"user", es128Bit, 128}, {u"", esAES128Bit, 128}, {u"user", esAES256BitAcroX, 256}};
    for (const auto& [user, strength, bits] : cases) {
        SCOPED_TRACE(static_cast<int>(strength));
        LoadedDocument source("", "", {});
        ASSERT_TRUE(source.Security().Encrypt({u"owner", user, strength}));
        const std::string file = SaveToString(source);
        // The file must open with either password; the owner's is recognised even after opening
        // with the user's.
        for (const std::u16string_view password : {std::u16string_view(user), std::u16string_view(u"owner")}) {
            TPDFDocument document;
            ASSERT_EQ(document.LoadFromString(file, password), TEngineLoadResult::lrOkay);
            EXPECT_EQ(document.Security().Password(), password);
            EXPECT_EQ(document.Security().EncryptionStrength(), bits);
            EXPECT_TRUE(document.Security().CheckOwnerPassword(u"owner"));
            EXPECT_FALSE(document.Security().CheckOwnerPassword(u"owners"));
            EXPECT_TRUE(HasOwnerPassword(document));
            EXPECT_EQ(HasUserPassword(document), !user.empty());
            EXPECT_TRUE(CanDecrypt(document));
        }
        TPDFDocument locked;
        // An empty user password leaves nothing to get wrong, so refusal is tested only for the
        // others.
        if (!user.empty()) {
            EXPECT_EQ(locked.LoadFromString(file, u"wrong"), TEngineLoadResult::lrWrongPassword);
            EXPECT_FALSE(CanDecrypt(locked));
        }
    }
}

TEST(Catalogue, CustomEntries) {
    LoadedDocument document("", "", {});
    SetCatalogInfo(document, "Page", u"text", TPDFStorageMode::smStream);
    SetCatalogInfo(document, "Note", u"text", TPDFStorageMode::smString);
    EXPECT_EQ(GetCatalogInfo(document, "Page"), u"text");
    EXPECT_EQ(GetCatalogKeys(document), "\"Page\",\"Note\",");
    // Setting an empty text removes the entry.
    SetCatalogInfo(document, "Page", u"", TPDFStorageMode::smString);
    EXPECT_EQ(GetCatalogKeys(document), "\"Note\",");
    document.InfoDict()->AddString("Title", "standard");
    document.InfoDict()->AddString("Key", "custom");
    // Title is a standard key and is left out. Unlike the catalogue list, this one has no trailing
    // comma.
    EXPECT_EQ(GetInfoKeys(document), "\"Key\"");
}

TEST(Form, AMisspeltKeyIsRepairedAndAPresentFormIsKept) {
    LoadedDocument document("/Acroform 4 0 R", "", {"<</Fields[3 0 R]>>"});
    EXPECT_EQ(NewAcroForm(document).Fields()->Count(), 1);
    // The form object is kept under the corrected key: the reference is still to object 4.
    EXPECT_EQ(Syntax(document.RootDict()->GetRaw("AcroForm")), "4 0 R");
}

}  // namespace
}  // namespace quorio::pdf
