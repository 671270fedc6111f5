/*
 * Decodes the bytes of one glyph into its bounds and either contours of points or a list of
 * components. ReadGlyph reads the header, and the sign of the contour count decides which of the
 * two follows. One reader is passed through all the helpers, so they must consume the fields in
 * the order in which they are stored. Running out of data ends the parse by an exception, and what
 * was stored in the glyph before it is returned.
 */
#include "pdf/fonts/truetype/glyph_data.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace quorio::pdf {
namespace {

// The flags of a point.
constexpr int kOnCurve = 1;
constexpr int kRepeat = 8;

/// The flags that say how one coordinate of a point is stored.
struct AxisFlags {
    int isByte;
    int sameOrPositive;  ///< With a byte: it is added, not subtracted. Without: the coordinate does not change.
};
constexpr AxisFlags kXFlags{2, 16};
constexpr AxisFlags kYFlags{4, 32};

// The flags of a component.
constexpr int kArgumentsAreWords = 1;
constexpr int kArgumentsAreOffsets = 2;
constexpr int kOneScale = 8;
constexpr int kMoreComponents = 32;
constexpr int kTwoScales = 64;
constexpr int kTwoByTwo = 128;
constexpr int kUseMyMetrics = 512;

double ReadF2Dot14(ByteReader& reader) {
    constexpr double kOne = 16384;
    return reader.S16BE() / kOne;
}

std::vector<uint8_t> ReadPointFlags(ByteReader& reader, size_t count) {
    std::vector<uint8_t> flags;
    while (flags.size() < count) {
        const uint8_t flag = reader.U8();
        // A repeated flag is followed by a count of further points: flag 9 and then 3 stand for
        // four points with flag 9.
        flags.insert(flags.end(), flag & kRepeat ? 1 + reader.U8() : 1, flag);
    }
    // The last repeat may run past the number of points.
    flags.resize(count);
    return flags;
}

// Flag 18 with byte 5 moves x by 5, and flag 2 with the same byte by -5. Flag 16 reads nothing and
// gives 0, and flag 0 reads a signed word.
int ReadDelta(ByteReader& reader, int flag, AxisFlags axis) {
    if (flag & axis.isByte) return flag & axis.sameOrPositive ? reader.U8() : -reader.U8();
    return flag & axis.sameOrPositive ? 0 : reader.S16BE();
}

void ReadContours(ByteReader& reader, int contourCount, TPDFTTglyfTable& glyph) {
    std::vector<uint16_t> ends;
    ends.reserve(contourCount);
    for (int i = 0; i < contourCount; ++i) ends.push_back(reader.U16BE());
    if (!std::is_sorted(ends.begin(), ends.end())) return;
    reader.Skip(reader.U16BE());  // the hinting instructions

    const std::vector<uint8_t> flags = ReadPointFlags(reader, ends.back() + 1);
    std::vector<TPDFTTPoint> points;
    points.reserve(flags.size());
    int x = 0;
    // All x steps are stored before the first y step, so Y is filled by a second pass. Each step
    // is relative to the point before.
    for (const int flag : flags) points.push_back({x += ReadDelta(reader, flag, kXFlags), 0, (flag & kOnCurve) != 0});
    int y = 0;
    for (size_t i = 0; i < points.size(); ++i) points[i].Y = y += ReadDelta(reader, flags[i], kYFlags);

    // Stored only when everything has been read, so that a cut anywhere above leaves the glyph
    // without points.
    glyph.endPtsOfContours = std::move(ends);
    glyph.Points = std::move(points);
}

TPDFTTComposite ReadComponent(ByteReader& reader) {
    TPDFTTComposite component;
    component.flags = reader.U16BE();
    // Must be taken before the index is read, while the reader still stands at it.
    component.indexOffset = reader.Position();
    component.glyphIndex = reader.U16BE();
    for (int* argument : {&component.argument1, &component.argument2}) {
        *argument = component.flags & kArgumentsAreWords ? reader.S16BE() : reader.S8();
    }
    if (component.flags & kOneScale) {
        component.xscale = component.yscale = ReadF2Dot14(reader);
    } else if (component.flags & kTwoScales) {
        for (double* scale : {&component.xscale, &component.yscale}) *scale = ReadF2Dot14(reader);
    } else if (component.flags & kTwoByTwo) {
        for (double* scale : {&component.xscale, &component.scale01, &component.scale10, &component.yscale}) {
            *scale = ReadF2Dot14(reader);
        }
    }
    return component;
}

}  // namespace

bool TPDFTTComposite::HasOffset() const {
    return (flags & kArgumentsAreOffsets) != 0;
}

bool TPDFTTComposite::LendsMetrics() const {
    return (flags & kUseMyMetrics) != 0;
}

TPDFTTglyfTable ReadGlyph(std::string_view data) {
    TPDFTTglyfTable glyph;
    if (data.empty()) return glyph;
    try {
        ByteReader reader(data);
        const int contourCount = reader.S16BE();
        for (int* edge : {&glyph.xMin, &glyph.yMin, &glyph.xMax, &glyph.yMax}) *edge = reader.S16BE();
        if (contourCount > 0) ReadContours(reader, contourCount, glyph);
        // A negative count marks a composite, which has at least one component; each component's
        // flags then tell whether another follows. Zero gives neither contours nor components.
        for (bool more = contourCount < 0; more; more = glyph.Composites.back().flags & kMoreComponents) {
            glyph.Composites.push_back(ReadComponent(reader));
        }
    } catch (const EReadError&) {
        // Only whole contours and whole components have been stored.
    }
    return glyph;
}

}  // namespace quorio::pdf
