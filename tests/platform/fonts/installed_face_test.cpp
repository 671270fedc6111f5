/*
 * Looks up fonts by family, style, charset and character, and checks the faces that come back
 * against known widths, metrics and outlines. The expected numbers belong to particular font
 * families, so the tests need those installed. Two tests write files to a scratch folder, to see
 * how a damaged file is passed over and how one font is read out of a collection.
 */
#include "platform/fonts/installed_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "base/byte_reader.h"
#include "platform/fonts/font_catalogue.h"
#include "support/scratch_folder.h"

namespace quorio::platform {
namespace {

TEST(InstalledFace, StandsInForWindowsFamilies) {
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "Symbol", "MS Mincho", "SimSun"}) {
        EXPECT_TRUE(IsFontFamilyInstalled(name)) << name;
        EXPECT_FALSE(InstalledFace::Find({name})->HasCFFOutlines()) << name;
    }
    EXPECT_TRUE(IsFontFamilyInstalled("MS Gothic", FontCharset::ShiftJis));
    EXPECT_FALSE(IsFontFamilyInstalled("Arial", FontCharset::ShiftJis));

    const InstalledFace& face = *InstalledFace::Find({"times new roman", {.Bold = true, .Italic = true}});
    // The width tells the four Times styles apart: @ is 832 wide in bold italic alone. The name is
    // in lower case, so the look-up must ignore case.
    EXPECT_EQ(face.CharWidth('@'), 832);
    EXPECT_LT(face.Metrics().ItalicAngle, 0);
    EXPECT_TRUE(InstalledFace::Find({"Courier New"})->Metrics().FixedPitch);
    EXPECT_EQ(InstalledFace::Find({"No such family"}), InstalledFace::Find({"Liberation Sans"}));
}

TEST(InstalledFace, FindsAFaceThatHasTheCharacter) {
    EXPECT_NE(InstalledFace::Find({"Arial", {}, FontCharset::Hangul})->GlyphIndex(U'글'), 0);
    for (const char32_t character : {U'A', U'語', U'글'}) {
        EXPECT_NE(InstalledFace::FindForCharacter({"MS Mincho"}, character)->GlyphIndex(character), 0);
    }
}

TEST(InstalledFace, MeasuresInThousandthsOfTheEm) {
    const InstalledFace& face = *InstalledFace::Find({"Liberation Sans"});
    EXPECT_EQ(face.Metrics().CellAscent, 905);
    EXPECT_EQ(face.Metrics().CellDescent, 212);
    EXPECT_EQ(face.Metrics().ExternalLeading, 33);
    EXPECT_EQ(face.CharWidth('A', 10000), 6670);
    EXPECT_EQ(face.GlyphWidth(-1), 0);
    const auto pairs = face.KerningPairs(u"AV");
    ASSERT_EQ(pairs.size(), 2u);
    // First and Second are positions in the text that was passed, not characters: 0 is the A and 1
    // the V.
    EXPECT_EQ(std::tuple(pairs[0].First, pairs[0].Second, pairs[0].Amount), std::tuple(0, 1, -74));
}

// A font list may name a file that was damaged after it was listed.
TEST(InstalledFace, StandsInForAFileThatCannotBeRead) {
    const testing::ScratchFolder folder;
    const std::string liberation = std::string(InstalledFace::Find({"Liberation Sans"})->FontData());
    const std::string files[] = {folder.Write("liberation.ttf", liberation),
                                 folder.Write("dejavu.ttf", InstalledFace::Find({"DejaVu Sans"})->FontData())};
    const FontList& fonts = FontsInFiles(files);
    // The order matters: the list is made while both files are good, and the damage comes before a
    // face from it is opened. Arial would otherwise get the Liberation font, so DejaVu Sans shows
    // that the look-up went on to the next file.
    folder.Write("liberation.ttf", "damaged");
    EXPECT_EQ(InstalledFace::FindIn(fonts, {"Arial"})->Family(), "DejaVu Sans");
    // The failure is remembered, and the file is not read again.
    folder.Write("liberation.ttf", liberation);
    EXPECT_EQ(InstalledFace::FindIn(fonts, {"Arial"})->Family(), "DejaVu Sans");
}

double RightEdge(const std::vector<OutlineSegment>& outline) {
    double right = 0;
    for (const OutlineSegment& segment : outline) right = std::max(right, segment.End.X);
    return right;
}

TEST(InstalledFace, GivesOutlinesToSeveralThreads) {
    const auto draw = [](const char* family, FontStyle style) {
        const InstalledFace& face = *InstalledFace::Find({family});
        for (int glyph = 0; glyph < 500; ++glyph) face.GlyphOutline(glyph);
        return RightEdge(face.GlyphOutline(face.GlyphIndex('O'), style));
    };
    for (const char* family : {"Liberation Sans", "Nimbus Sans"}) {
        auto plain = std::async(std::launch::async, draw, family, FontStyle{});
        // Both threads find the plain face, and the bold style goes to GlyphOutline, so one face
        // makes both outlines. This call runs while the other thread may still be working through
        // its 500 glyphs.
        const double bold = draw(family, {.Bold = true});
        const double edge = plain.get();
        EXPECT_NEAR(edge, 736, 10) << family;
        EXPECT_GT(bold, edge + 10) << family;
    }
}

TEST(InstalledFace, TakesAMemberOutOfACollection) {
    constexpr uint32_t kMemberOffset = 20;
    const std::string_view font = InstalledFace::Find({"Liberation Mono"})->FontData();
    std::string collection = "ttcf";
    // The tag, version, count and two offsets take 4 + 4 + 4 + 8 = 20 bytes, which is where the
    // font begins. Member 0 is given offset 0 and is not opened.
    for (const uint32_t word : {0x10000u, 2u, 0u, kMemberOffset}) AppendU32BE(collection, word);
    ByteReader directory(font);
    collection += directory.Take(12);
    // The table count is at byte 4, while the reader itself stays at byte 12, on the first record.
    // Each record is 16 bytes: tag and checksum, offset, length. Offsets count from the start of
    // the file, so they grow by the 20 bytes put in front.
    for (int tables = directory.From(4).U16BE(); tables > 0; --tables) {
        collection += directory.Take(8);
        AppendU32BE(collection, directory.U32BE() + kMemberOffset);
        collection += directory.Take(4);
    }
    collection += directory.Rest();

    const testing::ScratchFolder folder;
    const InstalledFace member({folder.Write("two.ttc", collection), 1});
    EXPECT_EQ(member.FontData().substr(0, 12), font.substr(0, 12));
    EXPECT_EQ(member.CharWidth('i'), 600);
    EXPECT_FALSE(member.GlyphOutline(member.GlyphIndex('i')).empty());
}

}  // namespace
}  // namespace quorio::platform
