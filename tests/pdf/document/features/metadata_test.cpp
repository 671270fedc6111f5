/*
 * Tests the XMP packet on its own and the document metadata that is kept in one. The packet tests
 * set properties, save the packet as text and load that text into a second packet. The document
 * tests change information entries, the tagged mark or a PDF/A mode, then read the outcome from
 * the metadata stream or from the catalogue. A document built from catalogue and page fragments
 * numbers its extra objects from 4, which is why the fragments refer to 4 0 R.
 */
#include "pdf/document/features/metadata.h"

#include "pdf/document/document_info.h"
#include "pdf/document/features/xmp_packet.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

using enum XMPProperty;

TEST(XMPPacket, RoundTripsWithinItsWrapper) {
    TVavezuPDFLibraryXMP packet;
    packet.Set(Title, u"R&D <\u03A9>");
    packet.Set(DCSubject, u"gone");
    // An empty value takes the property out, so dc:subject must be missing from the saved text,
    // not present as an empty element.
    packet.Set(DCSubject, u"");
    // Switching the flag on a second time must not add the extension schema again. The find and
    // rfind check below compares the first and last place of its prefix element.
    packet.SetIsZugferd(true);
    packet.SetIsZugferd(false);
    packet.SetIsZugferd(true);
    const std::string text = packet.SaveToString();
    EXPECT_TRUE(text.starts_with("<?xpacket begin=\"\xEF\xBB\xBF\""));
    // The run of spaces is padding that lets a packet marked "w" be edited in place without moving
    // the bytes after it.
    EXPECT_TRUE(text.ends_with(">\n" + std::string(1023, ' ') + "\n<?xpacket end=\"w\"?>"));
    EXPECT_TRUE(Contains(text, "<rdf:li xml:lang=\"x-default\">R&amp;D &lt;\xCE\xA9&gt;</rdf:li>"));
    EXPECT_FALSE(Contains(text, "dc:subject"));
    EXPECT_EQ(text.find("<pdfaSchema:prefix>"), text.rfind("<pdfaSchema:prefix>"));

    TVavezuPDFLibraryXMP reread;
    reread.LoadFromString(text);
    // A text that cannot be parsed leaves the packet as the earlier load made it, so the values
    // below still come from the first text.
    reread.LoadFromString("<damaged");
    EXPECT_EQ(reread.Get(Title), u"R&D <\u03A9>");
    EXPECT_TRUE(reread.IsZugferd());
    EXPECT_EQ(reread.SaveToString(), text);
}

TEST(XMPPacket, ConvertsTheFieldsThatADateHas) {
    // Only the fields given are written, apart from minutes, which an hour needs: 2024013115-05
    // gives 15:00-05:00 without seconds. A zone without an hour is dropped, so 20240131Z becomes a
    // plain date. Text that is no date is stored unchanged.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"D:20240131154500+01'30'", u"2024-01-31T15:45:00+01:30"},
        {u"D:20240131154500Z00'00'", u"2024-01-31T15:45:00Z"},
        {u"D:20240131154500", u"2024-01-31T15:45:00"},
        {u"D:2024013115-05", u"2024-01-31T15:00-05:00"},
        {u"D:20240131Z", u"2024-01-31"},
        {u"D:2020", u"2020"},
        {u"yesterday", u"yesterday"},
    };
    TVavezuPDFLibraryXMP packet;
    for (const auto& [given, stored] : cases) {
        packet.Set(ModDate, given);
        EXPECT_EQ(packet.Get(ModDate), stored);
    }
}

TEST(Metadata, AForeignPacketKeepsItsContentAndGetsNoPropertyTwice) {
    // The prefixes r and p are unusual, and Producer is an attribute while Keywords is an element.
    // Properties must therefore be found by namespace and in both forms, or the old value would
    // stay beside the new one.
    const std::string packet =
        "<r:RDF xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns:p='http://ns.adobe.com/pdf/1.3/'>"
        "<r:Description "
        "p:Producer='Old'><p:Keywords>Old</p:Keywords><p:Trapped>Kept</p:Trapped></r:Description></r:RDF>";
    LoadedDocument document("/Metadata 4 0 R", "", {StreamText(packet, "/Type/Metadata/Subtype/XML")});
    EXPECT_EQ(XMP(document).Get(Producer), u"Old");
    SetInfo(document, "Producer", u"New");
    SetInfo(document, "Keywords", u"New");
    EXPECT_FALSE(Contains(document.StreamData(4), "Old"));
    EXPECT_TRUE(Contains(document.StreamData(4), "<pdf:Producer>New<"));
    EXPECT_TRUE(Contains(document.StreamData(4), "Kept"));

    // Once the caller has supplied a packet this way, a later SetInfo must leave its text alone,
    // even though "mine" is no XMP.
    SetMetadata(document, "mine", true);
    SetInfo(document, "Title", u"Later");
    EXPECT_EQ(GetMetadata(document), "mine");
}

// A file that has information entries but no packet, or one that cannot be read, gets a packet that says what the
// entries say, not one of empty properties beside them.
TEST(Metadata, APacketMadeForALoadedFileAgreesWithItsInformation) {
    // Object 5 holds the damaged packet in both runs, but only the second catalogue refers to it.
    for (const std::string catalogue : {"", "/Metadata 5 0 R"}) {
        TPDFDocument document;
        ASSERT_EQ(document.LoadFromString(
                      PDFText({"<</Type/Catalog/Pages 2 0 R" + catalogue + ">>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                               "<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>",
                               "<</Title(\\376\\377\\000G\\000r\\000\\366\\000\\337\\000e)/Author(Ann)/Keywords()"
                               "/Creator(Scanner)/CreationDate(D:20200102030405Z)/Producer(Old)>>",
                               StreamText("<damaged", "/Type/Metadata/Subtype/XML")},
                              "/Info 4 0 R")),
                  TEngineLoadResult::lrOkay);
        // This change causes the packet to be made, so Producer must show the new value and the
        // other properties the loaded ones.
        SetInfo(document, "Producer", u"New");
        const std::pair<XMPProperty, std::u16string> expected[] = {
            {Title, u"Gr\u00F6\u00DFe"},
            {Author, u"Ann"},
            {Creator, u"Scanner"},
            {Producer, u"New"},
            {CreationDate, u"2020-01-02T03:04:05Z"},
        };
        TVavezuPDFLibraryXMP stored;
        stored.LoadFromString(GetMetadata(document));
        for (const auto& [property, value] : expected) EXPECT_EQ(stored.Get(property), value) << catalogue;
        // What the entries do not say, the packet does not hold either.
        for (const std::string_view absent : {"dc:description", "pdf:Keywords", "xmp:ModifyDate"}) {
            // Keywords is among the entries but empty, which counts the same as an entry that is
            // missing.
            EXPECT_FALSE(Contains(GetMetadata(document), absent)) << absent << catalogue;
        }
    }
}

TEST(Metadata, MarksTheDocumentAsTaggedAndAsAnInvoice) {
    LoadedDocument document("/MarkInfo 4 0 R", "", {"<</Marked false/Suspects true>>"});
    EXPECT_FALSE(IsTaggedPDF(document));
    SetMarkInfo(document, true);
    EXPECT_TRUE(IsTaggedPDF(document));
    // The referenced dictionary is changed in place, so its Suspects entry survives.
    EXPECT_EQ(Syntax(document.Ref(4)->Obj()), "<< /Marked true /Suspects true >>");
    // A number in place of the dictionary reads as untagged, and the next SetMarkInfo puts a new
    // dictionary there.
    document.RootDict()->AddNumber("MarkInfo", 1);
    EXPECT_FALSE(IsTaggedPDF(document));
    SetMarkInfo(document, false);
    EXPECT_EQ(Syntax(document.RootDict()->Get("MarkInfo")), "<< /Marked false >>");
    EXPECT_FALSE(IsTaggedPDF(document));

    EXPECT_FALSE(Contains(GetMetadata(document), "urn:ferd:pdfa:CrossIndustryDocument:invoice:1p0#"));
    SetZugferdMode(document);
    EXPECT_TRUE(Contains(GetMetadata(document), "urn:ferd:pdfa:CrossIndustryDocument:invoice:1p0#"));
    EXPECT_TRUE(Contains(GetMetadata(document), "INVOICE"));
}

TEST(Metadata, PDFAModesAndWhatTheyForbid) {
    using enum TEnginePDFAFeature;
    TPDFDocument document;
    document.CreateBlank();
    EXPECT_FALSE(SetPDFAMode(document, 1));
    // The refused mode above leaves no restriction behind, so encryption is still allowed.
    EXPECT_TRUE(PDFAModeFeature(document, pfEncryption));
    EXPECT_TRUE(SetPDFAMode(document, kPDFA1b));
    EXPECT_TRUE(Contains(GetMetadata(document), "<pdfaid:part>1<"));
    EXPECT_FALSE(PDFAModeFeature(document, pfEmbeddedFiles));
    AddOutputIntent(document);
    // The second call must find the first intent and add no other.
    AddOutputIntent(document);
    const auto* intents = document.RootDict()->Get<TPDFArray>("OutputIntents");
    ASSERT_EQ(intents->Count(), 1);
    // An ICC profile has the signature "acsp" at byte 36, which shows that the stream begins with
    // a profile header.
    EXPECT_EQ(Find<TPDFStream>(intents->Get(0), "DestOutputProfile")->Stream().substr(36, 4), "acsp");

    LoadedDocument loaded("", "", {});
    // A loaded file is refused the mode that a blank document accepted, and takes the one meant
    // for loaded files. That mode, 3B, permits embedded files but still forbids encryption.
    EXPECT_FALSE(SetPDFAMode(loaded, kPDFA1b));
    EXPECT_TRUE(SetPDFAMode(loaded, kPDFA3bLoaded));
    EXPECT_EQ(XMP(loaded).PDFAID(), u"3B");
    EXPECT_TRUE(PDFAModeFeature(loaded, pfEmbeddedFiles));
    EXPECT_FALSE(PDFAModeFeature(loaded, pfEncryption));
}

}  // namespace
}  // namespace quorio::pdf
