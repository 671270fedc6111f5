// Builds TrueType fonts of a few glyphs, with any table replaced at will.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/truetype/writer.h"

namespace quorio::testing {

using FontTables = std::map<std::string, std::string>;

inline std::string SimpleGlyph(const std::vector<int>& contourEnds, const std::vector<pdf::TPDFTTPoint>& points) {
    // Coordinates are stored as steps from the previous point, one 16-bit word apiece, and a flag
    // byte carries just the on-curve bit. For `Triangle(9)` the x steps are 0, 9, -9 and the y
    // steps 0, 0, 9.
    std::string flags, xs, ys;
    pdf::TPDFTTPoint previous;
    for (const pdf::TPDFTTPoint& point : points) {
        AppendU8(flags, point.onCurve);
        xs += Words({point.X - previous.X});
        ys += Words({point.Y - previous.Y});
        previous = point;
    }
    // The four zeros are the bounding box, which is not worked out from the points.
    std::string glyph = Words({static_cast<int>(contourEnds.size()), 0, 0, 0, 0});
    for (const int end : contourEnds) glyph += Words({end});
    return glyph + Words({0}) + flags + xs + ys;
}

inline std::string CompositeGlyph(const std::string& components) {
    // A contour count of -1 marks the glyph as composite.
    return Words({-1, 0, 0, 0, 0}) + components;
}

inline std::string Triangle(int size) {
    return SimpleGlyph({2}, {{0, 0, true}, {size, 0, true}, {0, size, true}});
}

/// A "cmap" table of one subtable.
inline std::string Cmap(pdf::CmapId id, const std::string& subtable) {
    // The subtable starts at byte 12, after 4 bytes of header and one record of 8.
    return Words({0, 1, id.platformID, id.encodingID, 0, 12}) + subtable;
}

/// A subtable of format 6.
inline std::string CodeRun(int firstCode, std::initializer_list<int> glyphs) {
    return Words({6, 0, 0, firstCode, static_cast<int>(glyphs.size())}) + Words(glyphs);
}

/// The em has 1000 units. The first glyph is 500 wide and all others 600.
inline std::string TinyFont(const std::vector<std::string>& glyphs, FontTables tables = {}) {
    std::string glyf;
    // Offsets are the running size of "glyf" after a leading 0, so there is one more than there
    // are glyphs, and an empty glyph repeats the offset before it.
    std::string loca = Words({0, 0});
    for (const std::string& glyph : glyphs) AppendU32BE(loca, (glyf += glyph).size());
    // `insert` leaves keys that are already there alone, so the caller's tables win over these
    // defaults.
    tables.insert({{"head", pdf::BuildHeadTable({.unitsPerEm = 1000, .indexToLocFormat = pdf::kLongGlyphOffsets})},
                   {"maxp", Words({1, 0, static_cast<int>(glyphs.size())})},
                   {"hhea", Words({1, 0, 800, -200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})},
                   {"hmtx", Words({500, 0, 600, 0})},
                   {"loca", loca},
                   {"glyf", glyf}});
    pdf::TPDFTrueTypeWriter writer;
    for (const auto& [tag, data] : tables) writer.AddTable(tag, data);
    return writer.SaveToString();
}

inline pdf::TPDFTrueTypeParser Parsed(std::string font, int fontIndex = 0) {
    pdf::TPDFTrueTypeParser parser;
    // The result is dropped: tests of refusal also pass data that is no font and go on with the
    // parser.
    parser.LoadFromString(std::move(font), fontIndex);
    return parser;
}

/// The header of a "post" table of a version such as 2.5.
inline std::string PostHeader(double version) {
    // The version is a 16.16 fixed-point number: 2.5 becomes 0x00028000.
    std::string header;
    AppendU32BE(header, static_cast<uint32_t>(version * 65536));
    header.resize(32);
    return header;
}

}  // namespace quorio::testing
