/*
 * Drives the PDF facade as a caller would, through integer ids, page numbers and return values,
 * without touching the objects behind them. Each test makes its own facade, but inside a test the
 * selected document, page, font and image carry over from statement to statement, so the order of
 * calls matters. Refusals show as 0 or false, and some tests then read the error code. Documents
 * mostly travel through memory streams; a scratch folder serves the test that saves to a path.
 */
#include "pdf/document/facade.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "pdf/document/features/metadata.h"
#include "platform/graphics/image_file.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

TEST(Facade, IdsNameOneObjectOfOneKindInItsOwnDocument) {
    TVavezUZO pdf;
    const int font = pdf.AddStandardFont(0);
    // The facade starts with a document whose id is 0x58000000, so the first object added takes
    // the next number.
    EXPECT_EQ(font, 0x58000001);
    EXPECT_EQ(pdf.SelectedFont(), font);
    // The standard fonts are numbered 0 to 13, so 14 is one past the end and yields 0, the id of
    // nothing.
    EXPECT_EQ(pdf.AddStandardFont(14), 0);
    // `font` is a live id of the wrong kind and `font + 1` has not been handed out; neither may
    // pass as a document or an image.
    for (const int id : {0, -1, 12345, font, font + 1}) EXPECT_FALSE(pdf.SelectDocument(id) || pdf.SelectImage(id));
    EXPECT_EQ(pdf.NewOutline(font, u"Orphan", 1, 0), 0);

    pdf.NewDocument();
    // The new document is now the selected one, and the font belongs to the first.
    EXPECT_FALSE(pdf.SelectFont(font));
    // Drawing an empty text must not bring in a default font, so the selection stays 0.
    pdf.DrawText(0, 0, u"");
    EXPECT_EQ(pdf.SelectedFont(), 0);
    EXPECT_TRUE(pdf.SelectDocument(0x58000000));
    EXPECT_EQ(pdf.SelectedFont(), font);
}

TEST(Facade, WalksTheOutlineByIds) {
    TVavezUZO pdf;
    EXPECT_EQ(pdf.GetFirstOutline(), 0);
    const int first = pdf.NewOutline(0, u"a", 1, 0);
    const int child = pdf.NewOutline(first, u"a1", 1, 0);
    const int second = pdf.NewOutline(0, u"b", 1, 0);
    const int grandchild = pdf.NewOutline(child, u"a1x", 1, 0);
    EXPECT_EQ(pdf.GetFirstOutline(), first);
    // Each row is item, first child, next sibling. The tree is a > a1 > a1x, followed by b; 0 and
    // an unknown id answer 0 instead of failing.
    const std::tuple<int, int, int> links[] = {
        {first, child, second}, {child, grandchild, 0}, {second, 0, 0}, {grandchild, 0, 0}, {0, 0, 0}, {12345, 0, 0}};
    for (const auto& [item, firstChild, next] : links) {
        EXPECT_EQ(pdf.GetFirstChildOutline(item), firstChild) << item;
        EXPECT_EQ(pdf.GetNextOutline(item), next) << item;
    }
    EXPECT_EQ(pdf.OutlineTitle(pdf.GetFirstChildOutline(pdf.GetFirstChildOutline(pdf.GetFirstOutline()))), u"a1x");
    const int font = pdf.AddStandardFont(0);
    EXPECT_EQ(pdf.GetNextOutline(font), 0);
}

TEST(Facade, RendersPagesToStreamsAndHandsOutItsImages) {
    TVavezUZO pdf;
    ASSERT_TRUE(pdf.SetPageDimensions(144, 72));
    const std::pair<RenderFormat, std::string_view> formats[] = {{RenderFormat::Png, "\x89PNG"},
                                                                 {RenderFormat::Bmp, "BM"}};
    for (const auto& [format, signature] : formats) {
        MemoryStream target;
        // At 36 dots per inch a point is half a pixel, so the 144 by 72 page becomes 72 by 36.
        pdf.RenderPageToStream(36, 1, format, target);
        ASSERT_EQ(target.Data().substr(0, signature.size()), signature);
        const platform::TBitmap page = platform::DecodeImage(target.Data());
        EXPECT_EQ(page.Width(), 72);
        EXPECT_EQ(page.Height(), 36);
    }

    MemoryStream nothing;
    EXPECT_FALSE(pdf.SaveImageToStream(nothing) || pdf.ReverseImage(true));
    platform::TBitmap picture(3, 2, platform::BitmapFormat::pf24bit);
    picture.Fill(platform::kWhite);
    MemoryStream source(platform::EncodeImage(picture, platform::ImageEncoder::Png));
    ASSERT_NE(pdf.AddImageFromStream(source, 0), 0);
    // No image id is passed: the image just added is the selected one.
    ASSERT_TRUE(pdf.DrawImage(0, 0, 30, 20));

    // An image found in a saved document hands out the file that it was stored as.
    const testing::ScratchFolder folder;
    ASSERT_TRUE(pdf.SaveToFile(folder.Path("saved.pdf")));
    EXPECT_FALSE(pdf.SaveToFile(folder.Path("missing/saved.pdf")));
    TVavezUZO reread;
    ASSERT_TRUE(reread.LoadFromFile(folder.Path("saved.pdf")));
    EXPECT_EQ(reread.PageCount(), 1);
    ASSERT_EQ(reread.FindImages(), 1);
    ASSERT_TRUE(reread.SelectImage(reread.GetImageID(1)));
    MemoryStream saved;
    EXPECT_TRUE(reread.SaveImageToStream(saved));
    EXPECT_FALSE(saved.Data().empty());
    EXPECT_TRUE(saved.Data() == reread.SelectedImageData());
    // The stored picture is 3 pixels wide; the 30 it was drawn at is only its size on the page.
    EXPECT_EQ(platform::DecodeImage(saved.Data()).Width(), 3);
    EXPECT_TRUE(reread.ReverseImage(true));
}

TEST(Facade, InformationTellsWhetherItReadsBack) {
    TVavezUZO pdf;
    EXPECT_TRUE(pdf.SetInformation(InfoKey::Version, u"1.6"));
    EXPECT_FALSE(pdf.SetInformation(InfoKey::Version, u"1.9"));
    EXPECT_EQ(pdf.GetInformation(InfoKey::Version), u"1.6");
    EXPECT_FALSE(pdf.SetInformation(InfoKey{11}, u"x"));
    EXPECT_EQ(pdf.LastErrorCode(), kKeyOutOfRange);
    // Reading the error code clears it, so a second read reports no error.
    EXPECT_EQ(pdf.LastErrorCode(), kNoError);

    // False here means that the text will not read back as given, not that it was dropped: the
    // missing day becomes 01 and the time zeros. Saving must also keep this date rather than put
    // the current time over it.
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
    // Distances run inwards from the top right corner, while PDF counts from the bottom left: 595
    // - 100 = 495 and 842 - 50 = 792.
    EXPECT_TRUE(Contains(pdf.SaveToString(), "495 792 T"));

    // The two pages get different widths so that the bitmaps below tell which one was rendered.
    ASSERT_TRUE(pdf.SelectPage(2) && pdf.SetPageDimensions(30, 40) && pdf.SelectPage(1));
    EXPECT_EQ(pdf.RenderPageToBitmap(72, 0).Width(), 595);
    // Page 99 is past the end and comes out as page 2, the last one, without moving the selection
    // from page 1.
    EXPECT_EQ(pdf.RenderPageToBitmap(72, 99).Width(), 30);
    EXPECT_EQ(pdf.SelectedPage(), 1);
}

TEST(Facade, EncryptsOnceAndOpensWithThePassword) {
    TVavezUZO pdf;
    const int permissions = EncodePermissions(kMayPrint);
    const auto refusal = [&](CipherStrength strength, int word) {
        return pdf.Encrypt(u"owner", u"user", strength, word) ? kNoError : pdf.LastErrorCode();
    };
    // The two bad arguments come first because a refusal must leave the document unencrypted, or
    // the third call could not succeed.
    EXPECT_EQ(refusal(CipherStrength{5}, permissions), kInvalidStrength);
    EXPECT_EQ(refusal(CipherStrength::AES128, 7), kInvalidPermissions);
    EXPECT_EQ(refusal(CipherStrength::AES256Revision6, permissions), kNoError);
    EXPECT_EQ(refusal(CipherStrength::AES128, permissions), kAlreadyEncrypted);
    MemoryStream file(pdf.SaveToString());

    pdf.NewDocument();
    pdf.SetPDFAMode(kPDFA1b);
    EXPECT_EQ(refusal(CipherStrength::AES128, permissions), kForbiddenByPDFA);
    // The same stream is opened three times, so a failed or finished read must not spoil the next
    // one.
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
    // A second page tells the document read from a blank one, which has a single page.
    source.NewPage();
    MemoryStream file(source.SaveToString());
    bool loaded = false;
    const auto read = TVavezUZO::Reading(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(read->PageCount(), 2);
    EXPECT_TRUE(read->SelectDocument(0x58000000));
    EXPECT_FALSE(read->SelectDocument(0x58000001));

    MemoryStream garbage(std::string("not a PDF"));
    // `loaded` is still true from the first read, so the call has to write false itself.
    const auto failed = TVavezUZO::Reading(garbage, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(failed->LastErrorCode(), kCouldNotOpenInput);
    EXPECT_EQ(failed->PageCount(), 1);
    EXPECT_GT(failed->NewPage(), 0);
}

}  // namespace
}  // namespace quorio::pdf
