#include "pdf/document/facade.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "pdf/document/features/metadata.h"

namespace quorio::pdf {
namespace {

TEST(Facade, IdsNameOneObjectOfOneKindInItsOwnDocument) {
    TVavezUZO pdf;
    const int font = pdf.AddStandardFont(0);
    EXPECT_EQ(font, 0x58000001);
    EXPECT_EQ(pdf.SelectedFont(), font);
    EXPECT_EQ(pdf.AddStandardFont(14), 0);
    for (const int id : {0, -1, 12345, font, font + 1}) EXPECT_FALSE(pdf.SelectDocument(id) || pdf.SelectImage(id));
    EXPECT_EQ(pdf.NewOutline(font, u"Orphan", 1, 0), 0);

    pdf.NewDocument();
    EXPECT_FALSE(pdf.SelectFont(font));
    pdf.DrawText(0, 0, u"");
    EXPECT_EQ(pdf.SelectedFont(), 0);
    EXPECT_TRUE(pdf.SelectDocument(0x58000000));
    EXPECT_EQ(pdf.SelectedFont(), font);
}

TEST(Facade, InformationTellsWhetherItReadsBack) {
    TVavezUZO pdf;
    EXPECT_TRUE(pdf.SetInformation(InfoKey::Version, u"1.6"));
    EXPECT_FALSE(pdf.SetInformation(InfoKey::Version, u"1.9"));
    EXPECT_EQ(pdf.GetInformation(InfoKey::Version), u"1.6");
    EXPECT_FALSE(pdf.SetInformation(InfoKey{11}, u"x"));
    EXPECT_EQ(pdf.LastErrorCode(), kKeyOutOfRange);
    EXPECT_EQ(pdf.LastErrorCode(), kNoError);

    EXPECT_FALSE(pdf.SetInformation(InfoKey::ModDate, u"202403"));
    pdf.SaveToString();
    EXPECT_EQ(pdf.GetInformation(InfoKey::ModDate), u"D:20240301000000-00'00'");
}

TEST(Facade, MeasuresFromTheChosenCornerAndCarriesTheFontAcrossPages) {
    TVavezUZO pdf;
    ASSERT_TRUE(pdf.SetPageDimensions(595, 842));
    EXPECT_EQ(pdf.NewPage(), 2);
    pdf.SetTextSize(20);
    EXPECT_TRUE(pdf.SelectPage(1));
    EXPECT_FALSE(pdf.SelectPage(3));
    EXPECT_EQ(pdf.GetTextSize(), 20);
    pdf.SetOrigin(PageCorner::TopRight);
    pdf.DrawText(100, 50, u"Hello");
    EXPECT_TRUE(Contains(pdf.SaveToString(), "495 792 T"));

    ASSERT_TRUE(pdf.SelectPage(2) && pdf.SetPageDimensions(30, 40) && pdf.SelectPage(1));
    EXPECT_EQ(pdf.RenderPageToBitmap(72, 0).Width(), 595);
    EXPECT_EQ(pdf.RenderPageToBitmap(72, 99).Width(), 30);
    EXPECT_EQ(pdf.SelectedPage(), 1);
}

TEST(Facade, EncryptsOnceAndOpensWithThePassword) {
    TVavezUZO pdf;
    const int permissions = EncodePermissions(kMayPrint);
    const auto refusal = [&](CipherStrength strength, int word) {
        return pdf.Encrypt(u"owner", u"user", strength, word) ? kNoError : pdf.LastErrorCode();
    };
    EXPECT_EQ(refusal(CipherStrength{5}, permissions), kInvalidStrength);
    EXPECT_EQ(refusal(CipherStrength::AES128, 7), kInvalidPermissions);
    EXPECT_EQ(refusal(CipherStrength::AES256Revision6, permissions), kNoError);
    EXPECT_EQ(refusal(CipherStrength::AES128, permissions), kAlreadyEncrypted);
    MemoryStream file(pdf.SaveToString());

    pdf.NewDocument();
    pdf.SetPDFAMode(kPDFA1b);
    EXPECT_EQ(refusal(CipherStrength::AES128, permissions), kForbiddenByPDFA);
    EXPECT_FALSE(pdf.LoadFromStream(file, u"wrong"));
    EXPECT_EQ(pdf.LastErrorCode(), kInvalidPassword);
    EXPECT_EQ(pdf.DAGetPageCount(pdf.DAOpenFromStream(file, u"user")), 1);
    ASSERT_TRUE(pdf.LoadFromStream(file, u"user"));
    EXPECT_EQ(pdf.GetInformation(InfoKey::Version), u"1.7");
}

// A facade made for reading holds the document it read, and only that one; one that could not read still has a
// document to work on, and tells why it failed.
TEST(Facade, AFacadeForReadingHoldsWhatItRead) {
    TVavezUZO source;
    source.NewPage();
    MemoryStream file(source.SaveToString());
    bool loaded = false;
    const auto read = TVavezUZO::Reading(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(read->PageCount(), 2);
    EXPECT_TRUE(read->SelectDocument(0x58000000));
    EXPECT_FALSE(read->SelectDocument(0x58000001));

    MemoryStream garbage(std::string("not a PDF"));
    const auto failed = TVavezUZO::Reading(garbage, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(failed->LastErrorCode(), kCouldNotOpenInput);
    EXPECT_EQ(failed->PageCount(), 1);
    EXPECT_GT(failed->NewPage(), 0);
}

}  // namespace
}  // namespace quorio::pdf
