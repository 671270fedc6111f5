/*
 * Lets the font tests hold our glyph outlines against FreeType's. FreeType walks a glyph and calls
 * back for each segment, and the callbacks record a shape in thousandths of the em. A comparison
 * reduces both shapes to lists of points, so that two ways of closing a contour do not count as a
 * difference. The other helpers build binary tables, note a drawn glyph as text and make broken
 * copies of a font.
 */
#include "pdf/fonts/outline_checks.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/bytes.h"

namespace quorio::testing {
namespace {

using pdf::PointF;

// The state that FreeType hands back to each callback as a bare pointer. The callbacks cannot
// capture anything, since they have to convert to C function pointers, so the shape and the scale
// travel here.
struct Tracing {
    pdf::TPDFGenericShape Shape;
    double Scale = 1;

    static Tracing& Of(void* user) { return *static_cast<Tracing*>(user); }
    double operator()(FT_Pos value) const { return static_cast<double>(value) * Scale; }
};

/// All points of a shape in order. Lines that add nothing are left out: to the point before, or back to the start.
std::vector<PointF> PointsOf(const pdf::TPDFGenericShape& shape) {
    using enum pdf::TPDFGenericShapeCommandType;
    std::vector<PointF> points;
    PointF start;
    // The commands must begin with a move, because a line is compared with the last point stored.
    // A quadratic curve adds two points and a cubic one three.
    for (const auto& [type, x1, y1, x2, y2, x3, y3] : shape.Commands()) {
        const PointF first{x1, y1};
        if (type == ctMove) start = first;
        // FreeType may end a contour with an explicit line to its start where another shape only
        // closes it; both give the same points here.
        if (type == ctClose || (type == ctLine && (first == start || first == points.back()))) continue;
        points.push_back(first);
        if (type == ctBezier || type == ctQBezier) points.push_back({x2, y2});
        if (type == ctBezier) points.push_back({x3, y3});
    }
    return points;
}

}  // namespace

std::string Words(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) AppendU16BE(bytes, value);
    return bytes;
}

// FT_New_Memory_Face does not copy the bytes, so a member keeps them for as long as the face
// lives. The face itself goes when the library is closed.
ReferenceFont::ReferenceFont(std::string data) : FData(std::move(data)) {
    FT_Init_FreeType(&FLibrary);
    if (FT_New_Memory_Face(FLibrary, AsBytes(FData).data(), std::ssize(FData), 0, &FFace) != 0) {
        throw std::runtime_error("FreeType rejects the font");
    }
}

ReferenceFont::~ReferenceFont() {
    FT_Done_FreeType(FLibrary);
}

int ReferenceFont::GlyphCount() const {
    return static_cast<int>(FFace->num_glyphs);
}

int ReferenceFont::GlyphOf(char32_t character) const {
    // Selected anew at each call, since EncodedName leaves another map selected in the same face.
    FT_Select_Charmap(FFace, FT_ENCODING_UNICODE);
    return static_cast<int>(FT_Get_Char_Index(FFace, character));
}

std::string ReferenceFont::GlyphName(int glyph) const {
    std::array<char, 256> name{};
    FT_Get_Glyph_Name(FFace, glyph, name.data(), name.size());
    return name.data();
}

std::string ReferenceFont::EncodedName(int code) const {
    for (const FT_Encoding encoding :
         {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_EXPERT, FT_ENCODING_ADOBE_STANDARD}) {
        // The first encoding that the face has decides, even if it lacks the code: index 0 then
        // gives the name of glyph 0.
        if (FT_Select_Charmap(FFace, encoding) == 0) return GlyphName(static_cast<int>(FT_Get_Char_Index(FFace, code)));
    }
    throw std::runtime_error("The font has no PostScript encoding");
}

pdf::GlyphOutline ReferenceFont::Outline(int glyph) const {
    static constexpr FT_Outline_Funcs kTracer = {
        [](const FT_Vector* to, void* user) {
            Tracing& at = Tracing::Of(user);
            // The 0 after the comma tells FreeType to go on; another value would end the walk.
            return at.Shape.MoveTo(at(to->x), at(to->y)), 0;
        },
        [](const FT_Vector* to, void* user) {
            Tracing& at = Tracing::Of(user);
            return at.Shape.AddLineToPath(at(to->x), at(to->y)), 0;
        },
        [](const FT_Vector* via, const FT_Vector* to, void* user) {
            Tracing& at = Tracing::Of(user);
            return at.Shape.AddQBezierToPath(at(via->x), at(via->y), at(to->x), at(to->y)), 0;
        },
        [](const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
            Tracing& at = Tracing::Of(user);
            return at.Shape.AddBezierToPath(at(first->x), at(first->y), at(second->x), at(second->y), at(to->x),
                                            at(to->y)),
                   0;
        },
        1,
        0};  // doubled coordinates keep midpoints exact
    if (FT_Load_Glyph(FFace, glyph, FT_LOAD_NO_SCALE) != 0) throw std::runtime_error("FreeType rejects the glyph");
    const double scale = 1000.0 / FFace->units_per_EM;
    // The shift of 1 in the table doubles the points but not the advance, so the points take half
    // the scale. With 2048 units to the em, x = 1024 arrives as 2048 and becomes 2048 *
    // 0.244140625 = 500.
    Tracing tracing{.Scale = scale / 2};
    FT_Outline_Decompose(&FFace->glyph->outline, &kTracer, &tracing);
    return {tracing.Shape, static_cast<double>(FFace->glyph->metrics.horiAdvance) * scale};
}

bool SameOutline(const pdf::GlyphOutline& left, const pdf::GlyphOutline& right) {
    const auto near = [](double first, double second) { return std::abs(first - second) <= 1; };
    const std::vector<PointF> ours = PointsOf(left.Shape);
    const std::vector<PointF> theirs = PointsOf(right.Shape);
    return near(left.Advance, right.Advance) &&
           std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                      [&](PointF first, PointF second) { return near(first.X, second.X) && near(first.Y, second.Y); });
}

std::string Drawn(pdf::TPDFFontRasterizer& font, std::string_view charName, PointF origin,
                  const pdf::TPDFXForm& matrix) {
    PathRecorder canvas;
    font.RenderToCanvas(origin, canvas, matrix, charName);
    return canvas.Text;
}

void ForEachDamagedCopy(const std::string& font, const std::function<void(const std::string&)>& use) {
    constexpr size_t kCopies = 150;
    // Seeded alike at each call, so that a failure comes back with the same copies.
    std::minstd_rand random;
    for (size_t copy = 0; copy < kCopies; ++copy) {
        // Both kinds of damage lean towards the start, where the directories are.
        const size_t reach = std::max<size_t>(font.size() >> copy % 10, 1);
        use(font.substr(0, random() % reach));
        std::string changed = font;
        // A reach of 10000 bytes gets 101 changes and a reach of 19 gets one; the same position
        // may be drawn twice.
        for (size_t i = 0; i <= reach / 100; ++i) changed[random() % reach] = static_cast<char>(random());
        use(changed);
    }
}

}  // namespace quorio::testing
