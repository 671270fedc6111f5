// Collects the text of a page in place of drawing it.
//
// Content shows text in whatever pieces suited its writer: lines, words or single letters. The interpreter pours them
// in as runs, in the order of the content. The funnel joins those that touch, and can put them into reading order.
// Nothing here throws.

#pragma once

#include <array>
#include <string>
#include <vector>

#include "pdf/canvas/xform.h"

namespace quorio::pdf {

struct TPDFTextColor {
    std::string Text;                ///< "#RRGGBB", or "CCMMYYKK"
    std::vector<double> Components;  ///< three or four, from 0 to 1

    bool operator==(const TPDFTextColor&) const = default;
};

/// A run of text as it is shown. Lengths are in text space.
struct TPDFTextRun {
    TPDFXForm Matrix;  ///< from text space to the page
    std::u16string Text;
    std::vector<double> Offsets;  ///< of each unit of the text from the origin
    PointF Origin;                ///< of the box: where the run starts, at the depth of its descenders
    double Width = 0;
    double Height = 0;
    double FontSize = 0;
    std::string FontName;
    TPDFTextColor Color;
};

/// A piece of text on the page. Lengths are in the page's user space.
struct TPDFTextItem {
    std::u16string Text;
    std::string FontName;
    double FontSize = 0;
    TPDFTextColor Color;
    std::array<PointF, 4> Corners;  ///< lower left, lower right, upper right, upper left, as the text is read
    std::vector<double> Offsets;    ///< of each unit of the text from the left edge
};

struct TPDFTextList {
    std::vector<TPDFTextItem> Items;
};

class TPDFTextFunnel {
public:
    bool SplitWords = false;         ///< every blank ends a piece
    bool SplitDoubleSpaces = false;  ///< two blanks do
    bool OutputCMYK = false;         ///< colours that were given as CMYK are told so

    /// The run continues the last piece if it starts where that ends and looks the same.
    void AddText(const TPDFTextRun& run);

    /// Says whether the runs that come next may continue the last piece at all, until it is said again.
    void SetNextMatch(bool mayContinue) { FMayContinue = mayContinue; }

    void Clear() { FList.Items.clear(); }

    /// The pieces in the order of the content, valid until the next run or `Clear`.
    const TPDFTextList& TextList() const { return FList; }

    /// A line for each piece: "font",colour,size, the eight coordinates of the corners, "text".
    std::u16string CommaSeparated() const;

    /// The text from the top of the page down, with the pieces of a line from left to right.
    std::u16string TextLines() const;

    /// The text in the order of the content.
    std::u16string RawText() const;

private:
    TPDFTextList FList;
    bool FMayContinue = true;
};

}  // namespace quorio::pdf
