/*
 * Turns an icon's enumeration value into an IconDrawing whose Backdrop and Content are PDF path
 * and painting operators, with y growing upwards from the lower left corner. Both entry points are
 * a switch, and the return after it serves the value that breaks out as well as any number outside
 * the enumeration. Most shapes are constant text; RoundedSheet fills in coordinates for a given
 * size, and SheetImage builds its samples pixel by pixel.
 */
#include "pdf/document/pages/annotation_icons.h"

#include "base/text.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

constexpr double kPlainIconSize = 10;

// A circle of radius 9.5 about (10, 10) in four Bézier quarters. The control points lie about
// 0.5523 of the radius along the tangent: 0.5523 * 9.5 is 5.25, hence 15.25 and 4.75. It ends with
// "h" and paints nothing, so it can serve as a Backdrop.
const char* const kDisc =
    "19.5 10 m 19.5 15.25 15.25 19.5 10 19.5 c 4.75 19.5 0.5 15.25 0.5 10 c "
    "0.5 4.75 4.75 0.5 10 0.5 c 15.25 0.5 19.5 4.75 19.5 10 c h ";
// The same construction with radius 8, where 0.5523 * 8 gives 4.42. Unlike kDisc it ends with "b",
// which fills and strokes the path, so whatever is appended starts a new one.
const char* const kRing =
    "18 10 m 18 14.42 14.42 18 10 18 c 5.58 18 2 14.42 2 10 c 2 5.58 5.58 2 10 2 c 14.42 2 18 5.58 18 10 c b ";

/// The path of a box with round corners that keeps half a point from the edges of an icon.
std::string RoundedSheet(int width, int height) {
    // Capitals stand for the far edges, small letters for the points where the corners begin. The
    // path is closed but not painted; the user of it must add the operator.
    std::string path =
        "3 0.5 m {r} 0.5 l {R} 0.5 {R} 3 v {R} {t} l {R} {T} {r} {T} v 3 {T} l 0.5 {T} 0.5 {t} v "
        "0.5 3 l 0.5 0.5 3 0.5 v h ";
    // The half is joined on as text, so no decimal formatting is involved: a width of 18 gives
    // "17.5" for {R} and "15" for {r}.
    path = ReplaceAll(path, "{R}", std::to_string(width - 1) + ".5");
    path = ReplaceAll(path, "{T}", std::to_string(height - 1) + ".5");
    path = ReplaceAll(path, "{r}", std::to_string(width - 3));
    return ReplaceAll(path, "{t}", std::to_string(height - 3));
}

/// A written sheet of paper, as an inline image on the unit square.
std::string SheetImage() {
    constexpr int kSide = 28;
    constexpr int kMargin = 5;
    constexpr int kLinePitch = 4;
    // Each colour must be exactly three bytes, one per RGB component, and none may be zero,
    // because the view's length is counted up to the first zero byte.
    constexpr std::string_view kEdge = "\x40\x40\x40";
    constexpr std::string_view kInk = "\x30\x60\xC0";
    constexpr std::string_view kPaper = "\xFF\xFF\xF0";
    const auto isInside = [](int position, int margin) { return position >= margin && position < kSide - margin; };

    std::string samples;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Inside the margin, the last two rows of every four carry ink: rows 6 and 7, 10 and
            // 11, 14 and 15, 18 and 19, and then 22 alone, since 23 already belongs to the margin.
            const bool isWritten = isInside(x, kMargin) && isInside(y, kMargin) && y % kLinePitch >= kLinePitch / 2;
            samples += !isInside(x, 1) || !isInside(y, 1) ? kEdge : isWritten ? kInk : kPaper;
        }
    }
    // /W and /H repeat kSide and must change with it, or the 28 * 28 * 3 = 2352 sample bytes no
    // longer fit. The filters are named in decoding order, so the data is deflated first and
    // written as hexadecimal digits after that; ">" ends the digits.
    std::string image = "BI /W 28 /H 28 /BPC 8 /CS /RGB /F [/AHx /Fl] ID\n";
    // The cast keeps bytes from 0x80 upwards from turning negative where char is signed.
    for (const char byte : FlateEncode(samples)) image += IntToHex(static_cast<uint8_t>(byte), 2);
    return image + ">\nEI";
}

}  // namespace

IconDrawing DrawNoteIcon(NoteIcon icon) {
    switch (icon) {
        case NoteIcon::Comment:
            return {"Comment", 18, 18, RoundedSheet(18, 18),
                    "4 15.5 m 14 15.5 l 16 15.5 16 13.5 v 16 8.5 l 16 6.5 14 6.5 v 9 6.5 l 4.5 2.5 l 5.5 6.5 l "
                    "4 6.5 l 2 6.5 2 8.5 v 2 13.5 l 2 15.5 4 15.5 v b 5 12.5 m 13 12.5 l 5 9.5 m 11 9.5 l S"};
        case NoteIcon::Help:
            // The dot of the question mark is a stroke only 0.1 long; the round caps set by "1 J"
            // make it a dot as wide as the line.
            return {"Help", 20, 20, kDisc,
                    std::string(kRing) +
                        "1.6 w 1 J 7 12.5 m 7 16.3 13 16.3 13 12.5 c 13 10.5 10 10.5 10 8 c "
                        "10 5.1 m 10 5 l S"};
        case NoteIcon::Insert: return {"Insert", 17, 20, "", "0.6 0.5 m 8.5 19 l 16.4 0.5 l b"};
        case NoteIcon::Key:
            // "B*" fills by the even-odd rule, which leaves the small square inside the key's head
            // open as its hole.
            return {"Key", 13, 18, RoundedSheet(13, 18),
                    "5.4 9.5 m 5.4 1.5 l 10 1.5 l 10 3.2 l 7.6 3.2 l 7.6 4.6 l 9.4 4.6 l 9.4 6.3 l 7.6 6.3 l "
                    "7.6 9.5 l 11.6 11 10.6 16.7 6.5 16.7 c 2.4 16.7 1.4 11 5.4 9.5 c h 5.5 13 2 2 re B*"};
        case NoteIcon::NewParagraph:
            return {"NewParagraph", 13, 20, "",
                    "1 10 m 6.5 19 l 12 10 l b 1.5 1 m 1.5 8 l 5.5 1 l 5.5 8 l "
                    "8 1 m 8 8 l 12.8 8 12.8 4 8 4 c S"};
        case NoteIcon::Paragraph:
            // Sets black filling and a line width of 1 after the ring, so the sign itself does not
            // follow the caller's filling colour.
            return {"Paragraph", 20, 20, kDisc,
                    std::string(kRing) +
                        "0 g 9.5 15 m 4.5 15 4.5 9.5 9.5 9.5 c f "
                        "1 w 9.5 4.5 m 9.5 14.5 l 14 14.5 l 12.3 14.5 m 12.3 4.5 l S"};
        case NoteIcon::Note: break;
    }
    // RoundedSheet leaves its path unpainted, so the "B" must come before the first "m" of the
    // four ruled lines.
    return {"Note", 18, 20, "",
            RoundedSheet(18, 20) + "B 4 15 m 14 15 l 4 11.7 m 14 11.7 l 4 8.3 m 14 8.3 l 4 5 m 10 5 l S"};
}

IconDrawing DrawAttachmentIcon(AttachmentIcon icon) {
    switch (icon) {
        case AttachmentIcon::PushPin:
            return {"", 14, 20, "",
                    "0 G 0.6 w 0.85 0.2 0.2 rg 3.5 19.3 m 10.5 19.3 l 10.5 17.5 l 9 17 l 9.5 11.5 l 12.8 8.5 l "
                    "1.2 8.5 l 4.5 11.5 l 5 17 l 3.5 17.5 l b 0.8 g 6.3 8.5 m 7 0.8 l 7.7 8.5 l b"};
        // An inline image covers the unit square; the matrix stretches it to 10 by 10.
        case AttachmentIcon::Sheet: return {"", kPlainIconSize, kPlainIconSize, "", "10 0 0 10 0 0 cm " + SheetImage()};
        case AttachmentIcon::Graph:
            return {"Graph", 20, 20, "",
                    "0 G 0.6 w 1 g 0.5 0.5 19 19 re B 0.2 0.4 0.8 rg 3 3 3.5 7 re 8.25 3 3.5 14 re 13.5 3 3.5 10 re B"};
        case AttachmentIcon::Paperclip:
            return {"Paperclip", 7, 17, "",
                    "0.25 G 0.8 w 1 J 6.2 12 m 6.2 3.5 l 6.2 -0.2 0.8 -0.2 0.8 3.5 c 0.8 14.2 l "
                    "0.8 17 4.6 17 4.6 14.2 c 4.6 5 l 4.6 3.4 2.5 3.4 2.5 5 c 2.5 12 l S"};
        case AttachmentIcon::Tag:
            return {"Tag", 20, 16, "",
                    "0 G 0.6 w 0.95 0.8 0.4 rg 0.7 8 m 6 14.5 l 19.3 14.5 l 19.3 1.5 l 6 1.5 l h 4 7 2 2 re B* "
                    "9 10 m 17 10 l 9 6 m 17 6 l S"};
        case AttachmentIcon::WhiteSquare: return {"", kPlainIconSize, kPlainIconSize, "", "1 1 1 rg 0 0 10 10 re f"};
        case AttachmentIcon::ViewersOwn: break;
    }
    return {"", kPlainIconSize, kPlainIconSize, "", ""};
}

}  // namespace quorio::pdf
