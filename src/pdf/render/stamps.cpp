/*
 * Writes the PDF content that draws a rubber stamp: a rounded frame around a legend, once in grey
 * as a shadow and once more in colour, slightly shifted. GetStampAppearance picks the stamp by
 * name and calls AddLayer for each of the two, which adds the frame and then the legend letter by
 * letter. The letters are outlines from a table, so no font is needed. Shapes are laid out around
 * the origin, and the `place` transform moves them into the stamp's box.
 */
#include "pdf/render/stamps.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "pdf/canvas/xform.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kRed = "1.00 0.00 0.00";
constexpr std::string_view kGreen = "0.25 0.95 0.00";
constexpr std::string_view kBlue = "0.00 0.50 1.00";
constexpr std::string_view kShadowGrey = "0.80 0.80 0.80";

struct Stamp {
    std::string_view Name;
    std::string_view Legend;
    std::string_view Colour;
};

// The first entry also serves unknown names, so its position matters.
constexpr std::array<Stamp, 14> kStamps{{
    {"Draft", "DRAFT", kRed},
    {"Approved", "APPROVED", kGreen},
    {"Experimental", "EXPERIMENTAL", kBlue},
    {"NotApproved", "NOT APPROVED", kRed},
    {"AsIs", "AS IS", kRed},
    {"Expired", "EXPIRED", kRed},
    {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE", kRed},
    {"Confidential", "CONFIDENTIAL", kRed},
    {"Final", "FINAL", kRed},
    {"Sold", "SOLD", kBlue},
    {"Departmental", "DEPARTMENTAL", kBlue},
    {"ForComment", "FOR COMMENT", kGreen},
    {"TopSecret", "TOP SECRET", kRed},
    {"ForPublicRelease", "FOR PUBLIC RELEASE", kGreen},
}};

/// A capital on a grid that is `kLetterHeight` high. A corner is two hexadecimal digits, x and y, and the separator
/// before it says what it is: a blank continues the contour, and a slash starts another.
struct Letter {
    char Character;
    int Width;
    std::string_view Corners;
};

constexpr int kLetterHeight = 10;
constexpr int kLetterGap = 1;

// The outline of I, "/00 0a 2a 20", runs through 0,0 and 0,10 and 2,10 and 2,0: a bar 2 wide and
// 10 high, with y counting upwards. A second contour, as in A or D, becomes a hole under the
// even-odd fill.
constexpr std::array<Letter, 19> kLetters{{
    {' ', 3, ""},
    {'A', 8, "/00 3a 5a 80 60 52 32 20/34 54 47"},
    {'B', 7, "/00 0a 6a 79 76 65 74 71 60/22 52 54 24/26 56 58 28"},
    {'C', 7, "/10 01 09 1a 6a 79 77 57 58 28 22 52 53 73 71 60"},
    {'D', 7, "/00 0a 5a 78 72 50/22 42 53 57 48 28"},
    {'E', 7, "/00 0a 7a 78 28 26 66 64 24 22 72 70"},
    {'F', 7, "/00 0a 7a 78 28 26 66 64 24 20"},
    {'I', 2, "/00 0a 2a 20"},
    {'L', 7, "/00 0a 2a 22 72 70"},
    {'M', 10, "/00 0a 2a 56 8a aa a0 80 86 52 26 20"},
    {'N', 7, "/00 0a 2a 54 5a 7a 70 50 26 20"},
    {'O', 7, "/10 01 09 1a 6a 79 71 60/22 52 58 28"},
    {'P', 7, "/00 0a 6a 79 75 64 24 20/26 56 58 28"},
    {'R', 7, "/00 0a 6a 79 75 64 54 70 50 34 24 20/26 56 58 28"},
    {'S', 7, "/10 01 03 23 22 52 54 14 05 09 1a 6a 79 77 57 58 28 26 66 75 71 60"},
    {'T', 8, "/30 38 08 0a 8a 88 58 50"},
    {'U', 7, "/10 01 0a 2a 22 52 5a 7a 71 60"},
    {'V', 8, "/30 0a 2a 43 6a 8a 50"},
    {'X', 8, "/00 35 0a 2a 47 6a 8a 55 80 60 43 20"},
}};

// The shadow's layout, in the units of the stamp's box.
constexpr PointF kCentre{60.5, 16.1};
// Half the frame's size, measured from the centre: the shadow spans 1.2 to 119.8 across and 0.9 to
// 31.3 upwards.
constexpr PointF kFrameReach{59.3, 15.2};
constexpr double kFrameRadius = 6;
constexpr double kFrameThickness = 2;
constexpr double kWidestLegend = 106;
constexpr double kLargestLetterScale = 1.8;
constexpr double kNarrowestLetters = 0.5;  ///< width against height: long legends are condensed before they shrink
constexpr PointF kInkOffset{-0.56, 0.52};

// The character must be in kLetters, so a legend with a new letter needs its outline added there
// first.
const Letter& LetterOf(char character) {
    return *std::find_if(kLetters.begin(), kLetters.end(),
                         [&](const Letter& letter) { return letter.Character == character; });
}

void AddLine(std::string& content, std::initializer_list<PointF> points, std::string_view operation) {
    constexpr int kDecimals = 4;
    for (const PointF point : points) {
        content += FormatPDFReal(point.X, kDecimals) + " " + FormatPDFReal(point.Y, kDecimals) + " ";
    }
    content.append(operation).append("\r\n");
}

/// A rounded rectangle around the origin, `inset` within the frame's outer edge.
void AddFrameContour(std::string& content, double inset, const TPDFXForm& place) {
    constexpr double kQuarterCircleHandle = 0.5523;
    // The corner's centre stays put while the radius shrinks, from 6 to 4 for the inner contour,
    // which keeps the frame equally thick around the bend.
    const double radius = kFrameRadius - inset;
    const double handle = radius * kQuarterCircleHandle;
    std::string_view approach = "m";
    for (const PointF side : {PointF{1, 1}, PointF{-1, 1}, PointF{-1, -1}, PointF{1, -1}}) {
        const TPDFXForm corner =
            Translation(kFrameReach.X - kFrameRadius, kFrameReach.Y - kFrameRadius) * Scaling(side.X, side.Y) * place;
        std::array<PointF, 4> arc{{{radius, 0}, {radius, handle}, {handle, radius}, {0, radius}}};
        // Mirroring on one axis alone reverses the arc's direction. Turning its points round again
        // keeps the contour anticlockwise, so each "l" draws a straight side to the next corner
        // and the final "h" closes the last side.
        if (side.X != side.Y) std::reverse(arc.begin(), arc.end());
        AddLine(content, {arc[0] * corner}, approach);
        AddLine(content, {arc[1] * corner, arc[2] * corner, arc[3] * corner}, "c");
        approach = "l";
    }
    AddLine(content, {}, "h");
}

void AddLetter(std::string& content, const Letter& letter, const TPDFXForm& place) {
    constexpr size_t kCornerLength = 3;
    const auto coordinate = [](char digit) { return digit == 'a' ? 10.0 : digit - '0'; };
    // Each step takes three characters: separator, x and y. A contour is closed when the text ends
    // or the next separator is a slash; a blank has no corners and adds nothing.
    for (std::string_view rest = letter.Corners; !rest.empty();) {
        AddLine(content, {PointF{coordinate(rest[1]), coordinate(rest[2])} * place}, rest[0] == '/' ? "m" : "l");
        rest.remove_prefix(kCornerLength);
        if (rest.empty() || rest[0] == '/') AddLine(content, {}, "h");
    }
}

/// The letters from `first` on, `count` of them, where the whole legend puts them.
void AddLegend(std::string& content, std::string_view legend, const TPDFXForm& place, size_t first, size_t count) {
    // Starts one gap short, because the loop adds a gap after the last letter too. DRAFT is 41
    // wide, and 106 / 41 is over the limit, so both scales are 1.8. NOT FOR PUBLIC RELEASE is 160
    // wide: 0.6625 across and 1.325 upwards, twice as much.
    double width = -kLetterGap;
    for (const char character : legend) width += LetterOf(character).Width + kLetterGap;
    const double across = std::min(kLargestLetterScale, kWidestLegend / width);
    const double upward = std::min(kLargestLetterScale, across / kNarrowestLetters);

    double x = -width / 2;
    // Letters outside the wanted range still advance x, so both parts of a split legend line up.
    for (size_t i = 0; i < legend.size(); ++i) {
        const Letter& letter = LetterOf(legend[i]);
        if (i >= first && i < first + count)
            AddLetter(content, letter, Translation(x, -kLetterHeight / 2.0) * Scaling(across, upward) * place);
        x += letter.Width + kLetterGap;
    }
}

/// A legend of more than two words is filled in two paths, the last word apart, which keeps each path short.
void AddLayer(std::string& content, std::string_view legend, std::string_view colour, const TPDFXForm& place) {
    content.append(colour).append(" rg\r\n");
    AddFrameContour(content, 0, place);
    // With the even-odd fill, this second contour leaves just the ring between the two.
    AddFrameContour(content, kFrameThickness, place);
    content.append("f*\r\n");
    const bool isLong = std::count(legend.begin(), legend.end(), ' ') > 1;
    // NOT FOR PUBLIC RELEASE splits at 14, so the second path holds the blank and RELEASE. TOP
    // SECRET has a single blank and stays whole; its second part has a count of 0 and is skipped.
    const size_t split = isLong ? legend.rfind(' ') : legend.size();
    for (const auto& [first, count] : {std::pair{size_t{0}, split}, std::pair{split, legend.size() - split}}) {
        if (count == 0) continue;
        content.append(colour).append(" rg\r\n");
        AddLegend(content, legend, place, first, count);
        content.append("f*\r\n");
    }
}

}  // namespace

std::string GetStampAppearance(std::string_view name) {
    const auto found =
        std::find_if(kStamps.begin(), kStamps.end(), [&](const Stamp& stamp) { return stamp.Name == name; });
    const Stamp& stamp = found == kStamps.end() ? kStamps.front() : *found;
    const TPDFXForm centred = Translation(kCentre.X, kCentre.Y);

    std::string content = "1.00000 0.00000 0.00000 1.00000 0.0000 0.0000 cm\r\n";
    // The shadow goes first, so that the coloured layer covers it where they overlap.
    AddLayer(content, stamp.Legend, kShadowGrey, centred);
    AddLayer(content, stamp.Legend, stamp.Colour, centred * Translation(kInkOffset.X, kInkOffset.Y));
    return content + " ";
}

}  // namespace quorio::pdf
