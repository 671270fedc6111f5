// Content that a file nests without end, or far more deeply than any stack holds: forms, pattern cells, Type 3 glyphs,
// appearances, soft masks and functions, each within the next. Every page is drawn on a thread with a host's smallest
// stack, so a bound that is missing, or too deep for that stack, ends the test program.

#include <functional>
#include <optional>

#include "pdf/render/page_fixture.h"
#include "support/small_stack.h"

namespace quorio::pdf {
namespace {

/// Far beyond any bound, and more than a small stack holds without one.
constexpr int kDeep = 300;

std::string Repeated(std::string_view text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

enum class Kind { Form, Pattern, Glyph };

/// Each case gets objects of its own numbers, for the font collection keeps the fonts it has read by number.
class Nesting : public testing::PageFixture {
protected:
    std::string Ref(int offset) const { return std::to_string(FBase + offset) + " 0 R"; }
    void DefineAt(int offset, const std::string& text) { Define(FBase + offset, text); }
    void DefineStreamAt(int offset, const std::string& entries, const std::string& data) {
        DefineStream(FBase + offset, entries, data);
    }

    /// Fills its unit square, then calls `next` by the name /N, as a form, a pattern or a font, over that square.
    void DefineLevel(int offset, Kind kind, std::optional<Kind> call, int next) {
        const std::string resources = "/Resources << /XObject << /N " + Ref(next) + " >> /Pattern << /N " + Ref(next) +
                                      " >> /Font << /N " + Ref(next) + " >> >>";
        const std::string content = "0 0 1 1 re f " + (call ? Call(*call) : "");
        switch (kind) {
            case Kind::Form: DefineStreamAt(offset, "/Subtype /Form /BBox [0 0 1 1] " + resources, content); break;
            case Kind::Pattern:
                DefineStreamAt(
                    offset, "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 " + resources,
                    content);
                break;
            case Kind::Glyph:
                DefineAt(offset,
                         "<< /Subtype /Type3 /FontMatrix [1 0 0 1 0 0] /FirstChar 97 /LastChar 97 /Widths [1]"
                         "/Encoding << /Differences [97 /a] >> /CharProcs << /a " +
                             Ref(offset + kDeep) + " >> " + resources + " >>");
                DefineStreamAt(offset + kDeep, "", "1 0 d0 " + content);
                break;
        }
    }

    static std::string Call(Kind kind) {
        switch (kind) {
            case Kind::Form: return "/N Do";
            case Kind::Pattern: return "q /Pattern cs /N scn 0 0 1 1 re f Q";
            case Kind::Glyph: return "BT /N 1 Tf (a) Tj ET";
        }
        return "";
    }

    /// Level k calls level k + 1, until the last one; the page calls the first over the square at x = 2.
    std::string Chain(const std::function<Kind(int)>& kindOf) {
        for (int level = 1; level <= kDeep; ++level) {
            const bool isLast = level == kDeep;
            DefineLevel(level, kindOf(level), isLast ? std::nullopt : std::optional(kindOf(level + 1)), level + 1);
        }
        return CallFirst(kindOf(1));
    }

    /// One level that calls itself.
    std::string Circle(Kind kind) {
        DefineLevel(1, kind, kind, 1);
        return CallFirst(kind);
    }

    std::string CallFirst(Kind kind) {
        Resources = "/XObject << /N " + Ref(1) + " >> /Pattern << /N " + Ref(1) + " >> /Font << /N " + Ref(1) + " >>";
        return "q 1 0 0 1 2 0 cm " + Call(kind) + " Q";
    }

    /// Each mask's group sets the next mask.
    std::string MaskChain() {
        for (int level = 1; level <= kDeep; ++level) {
            DefineAt(level, "<< /Type /ExtGState /SMask << /S /Luminosity /G " + Ref(level + kDeep) + " >> >>");
            DefineStreamAt(level + kDeep,
                           "/Subtype /Form /Group << /S /Transparency >> /BBox [0 0 9 9] /Resources << /ExtGState << "
                           "/N " +
                               Ref(level + 1) + " >> >>",
                           "/N gs 0 0 9 9 re f");
        }
        Resources = "/ExtGState << /N " + Ref(1) + " >>";
        return "q /N gs 2 0 1 1 re f Q";
    }

    /// Paints the square at x = 2 black, then white with a shading, as a pattern and by itself, whose function is at
    /// offset 1: where that cannot be read, the square stays black.
    std::string Shading() {
        DefineAt(0, "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [2 0 3 0] /Extend [true true] /Function " +
                        Ref(1) + " >>");
        Resources = "/Pattern << /S << /PatternType 2 /Shading " + Ref(0) + " >> >> /Shading << /S " + Ref(0) + " >>";
        return "2 0 1 1 re f q /Pattern cs /S scn 2 0 1 1 re f 2 0 1 1 re W n /S sh Q";
    }

    /// Each function stitches the next one.
    std::string StitchingChain(int length) {
        for (int level = 1; level < length; ++level) {
            DefineAt(level, "<< /FunctionType 3 /Domain [0 1] /Functions [" + Ref(level + 1) +
                                "] /Bounds [] /Encode [0 1] >>");
        }
        DefineAt(length, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [1] /N 1 >>");
        return Shading();
    }

    std::string CalculatorNesting(int levels) {
        DefineStreamAt(1, "/FunctionType 4 /Domain [0 1] /Range [0 1]",
                       "{ pop " + Repeated("true { ", levels) + "1 " + Repeated("} if ", levels) + "}");
        return Shading();
    }

    /// The row of the page, drawn on a small stack.
    std::string RowOnSmallStack(const std::string& deepPart, const std::string& entries = "") {
        std::string row;
        testing::RunOnSmallStack([&] { row = Row("0 0 1 1 re f " + deepPart + " 7 0 1 1 re f", entries); });
        return row;
    }

    int FBase = 0;
};

// What lies in front of the deep part, at x = 0, its first levels, at x = 2, and what comes after it, at x = 7, are
// all drawn.
TEST_F(Nesting, CutsContentWithinContentAndDrawsTheRestOfThePage) {
    const auto always = [](Kind kind) { return [kind](int) { return kind; }; };
    const std::vector<std::pair<std::string, std::function<std::string()>>> cases{
        {"forms within forms", [&] { return Chain(always(Kind::Form)); }},
        {"pattern cells within cells", [&] { return Chain(always(Kind::Pattern)); }},
        {"glyphs that show glyphs of another font", [&] { return Chain(always(Kind::Glyph)); }},
        {"forms, cells and glyphs in turn", [&] { return Chain([](int level) { return Kind(level % 3); }); }},
        {"cells within cells, then forms",
         [&] { return Chain([](int level) { return level < 12 ? Kind::Pattern : Kind::Form; }); }},
        {"a form that draws itself", [&] { return Circle(Kind::Form); }},
        {"a cell that paints with its own pattern", [&] { return Circle(Kind::Pattern); }},
        {"a glyph that shows itself", [&] { return Circle(Kind::Glyph); }},
        {"masks whose groups set masks", [&] { return MaskChain(); }},
    };
    for (const auto& [name, deepPart] : cases) {
        FBase += 10'000;
        EXPECT_EQ(RowOnSmallStack(deepPart()), "#.#....#") << name;
    }
}

TEST_F(Nesting, CutsAnAppearanceWhoseFormsNestAndDrawsThePage) {
    FBase = 10'000;
    Chain([](int) { return Kind::Form; });
    Define(1, "<< /Subtype /Square /Rect [2 0 3 1] /AP << /N " + Ref(1) + " >> >>");
    EXPECT_EQ(RowOnSmallStack("", "/Annots [1 0 R]"), "#.#....#");
}

// A function that can be read paints the square white; one nested beyond the bound is not read, and leaves it black.
TEST_F(Nesting, RefusesFunctionsNestedBeyondTheBound) {
    const std::vector<std::tuple<std::string, std::function<std::string()>, std::string>> cases{
        {"stitching, shallow", [&] { return StitchingChain(3); }, "#......#"},
        {"stitching, deep", [&] { return StitchingChain(kDeep); }, "#.#....#"},
        {"calculator, shallow", [&] { return CalculatorNesting(3); }, "#......#"},
        {"calculator, deep", [&] { return CalculatorNesting(100'000); }, "#.#....#"},
    };
    for (const auto& [name, deepPart, expected] : cases) {
        FBase += 10'000;
        EXPECT_EQ(RowOnSmallStack(deepPart()), expected) << name;
    }
}

}  // namespace
}  // namespace quorio::pdf
