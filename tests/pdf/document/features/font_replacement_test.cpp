/*
 * Runs font replacement on one embedded TrueType font and describes what is left of it as a line
 * of text: name, subtype, remaining keys and, if its object still exists, the font program.
 */
#include "pdf/document/features/font_replacement.h"

#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(FontReplacement, TouchesOnlyFontsThatStandForAStandardOne) {
    // "Arial,Bold" stands for Helvetica-Bold and "Bold" for nothing, so that font stays whole. A
    // name with a subset prefix keeps its widths and program, yet WinAnsi still exchanges its
    // ToUnicode for an Encoding.
    const std::tuple<std::string, FontReplacement, std::string> cases[] = {
        {"Arial,Bold", FontReplacement::ToStandard, "Helvetica-Bold Type1 ToUnicode"},
        {"Arial,Bold", FontReplacement::ToStandardWinAnsi, "Helvetica-Bold Type1 Encoding"},
        {"Arial,Bold", FontReplacement::UnembedOnly, "Arial,Bold TrueType Widths ToUnicode"},
        {"Bold", FontReplacement::ToStandard, "Bold TrueType Widths ToUnicode program"},
        {"ABCDEF+Arial", FontReplacement::ToStandardWinAnsi, "ABCDEF+Arial TrueType Widths Encoding program"},
    };
    for (const auto& [name, options, expected] : cases) {
        LoadedDocument document(
            "", "/Resources<</Font<</F 4 0 R>>>>",
            {"<</Type/Font/Subtype/TrueType/Widths[1]/ToUnicode 1/FontDescriptor<</FontFile2 5 0 R>>/BaseFont/" + name +
                 ">>",
             StreamText("program")});
        ReplaceFonts(document, options);
        const TPDFDictionary& font = *DictionaryOf(document.Ref(4));
        std::string left = font.StringValue("BaseFont") + " " + font.StringValue("Subtype");
        for (const char* key : {"Widths", "ToUnicode", "Encoding"}) left += font.Has(key) ? std::string(" ") + key : "";
        // Object 5 is gone once the font is no longer embedded.
        if (document.Ref(5)->Obj()) left += " " + document.StreamData(5);
        EXPECT_EQ(Trim(left), expected);
    }
}

}  // namespace
}  // namespace quorio::pdf
