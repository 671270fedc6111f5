/*
 * Feeds Type 3 glyph procedures to a rasterizer and compares the calls they make on a canvas,
 * written out as text by Drawn. Load comes first in each test, for it puts the procedure into a
 * decoded font dictionary and hands that to the font. An unknown glyph gives an empty text, while
 * one without a procedure still gives the opening B.
 */
#include "pdf/fonts/type3_rasterizer.h"

#include <gtest/gtest.h>

#include "pdf/fonts/outline_checks.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

class Type3Rasterizer : public ::testing::Test {
protected:
    /// A font whose glyph "a" has this procedure, and whose glyph "broken" has none.
    void Load(const std::string& procedure, const std::string& fontMatrix = "[1 2 3]") {
        auto* dict =
            As<TPDFDictionary>(FStore.Decode("<< /FontMatrix " + fontMatrix + " /CharProcs << /broken 7 >> >>"));
        dict->Get<TPDFDictionary>("CharProcs")->Add("a", FStore.NewStream(procedure, true));
        FFont.LoadFromPDFDict(*dict);
    }

    TPDFStructure FStore;
    TPDFType3Rasterizer FFont;
};

TEST_F(Type3Rasterizer, ReadsTheMatrixAndTheProcedures) {
    // The name /x is no number, so the fourth entry falls back to its identity value, 1.
    Load("0 0 m", "[0.001 0 0 /x 5 0]");
    EXPECT_EQ(FFont.FontMatrix(), (TPDFXForm{0.001, 0, 0, 1, 5, 0}));
    EXPECT_EQ(FFont.GetCharProc("a"), "0 0 m");
    EXPECT_EQ(FFont.GetCharProc("A"), "");
    EXPECT_EQ(Drawn(FFont, "A"), "");
    EXPECT_EQ(Drawn(FFont, "broken"), "B");
}

TEST_F(Type3Rasterizer, DrawsThePathOperatorsAndPassesOverOthers) {
    Load("9 0 0 0 9 9 d1 q 1 0 0 1 50 0 cm m (h \\) f)<c>Tj 1 1 2 2 re 100 0 l 1 2 3 4 5 6 c h f");
    // Load's default matrix has three numbers instead of six, so identity replaces it.
    EXPECT_EQ(FFont.FontMatrix(), kIdentityXForm);
    // Each x becomes (x + 50 from cm + 1 from the origin) * 2: m without operands gives 102, and
    // 100 gives 302. The h and f inside the string draw nothing.
    EXPECT_EQ(Drawn(FFont, "a", {1, 0}, Scaling(2, 1)), "B M 102 0 L 302 0 C 104 2 108 4 112 6 Z F");
}

TEST_F(Type3Rasterizer, DecodesEachInlineImageOnce) {
    Load("BI 1 f EI 2 0 0 2 0 0 cm BI 2 f EI h");
    int decoded = 0;
    EXPECT_EQ(FFont.FillColor(), 0U);
    FFont.SetFillColor(7);
    EXPECT_EQ(FFont.FillColor(), 7U);
    FFont.SetInlineImageReader([&](std::string_view text, size_t& position) {
        position = text.find("EI", position) + 2;
        // The number is fixed at decoding, so a second drawing repeats it; cm doubles the second
        // image's 2 to 4.
        return [number = ++decoded](TPDFGenericCanvas& canvas, const TPDFXForm& matrix, uint32_t color) {
            canvas.MoveTo(number * matrix.eM11, color);
        };
    });
    EXPECT_EQ(Drawn(FFont, "a"), "B M 1 7 M 4 7 Z");
    EXPECT_EQ(Drawn(FFont, "a"), "B M 1 7 M 4 7 Z");
    EXPECT_EQ(decoded, 2);
}

}  // namespace
}  // namespace quorio::pdf
