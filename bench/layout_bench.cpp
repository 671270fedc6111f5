/*
 * Times line removal, the finding of text lines, page regions and an XY cut, all on the bilevel
 * page. Each wrapper keeps its result lists local, so every round starts with empty ones and their
 * release is timed too.
 */
#include "image/layout/line_removal.h"
#include "image/layout/page_regions.h"
#include "image/layout/text_lines.h"
#include "image/layout/xy_cut.h"
#include "toolbox.h"

namespace quorio::bench {
namespace {

// Shared by both line removal benchmarks, so that their times differ by method and not by
// settings.
constexpr LineSearch kSearch{.MinLen = 120, .MaxBreaks = 2, .MinRatio = 10};
constexpr LineRepairs kRepairs{.CleanBorder = true, .ReconnectChars = true};

void RemoveUniqueLines(TDIB& page) {
    RemoveLines(page, kSearch, kSearch, kRepairs);
}

// The vertical pass works on the page as the horizontal one left it.
void RemoveDetectedLines(TDIB& page) {
    RemoveHLines(page, kSearch, kRepairs);
    RemoveVLines(page, kSearch, kRepairs);
}

void TextLines(TDIB& page) {
    TBlobList lines;
    FindTextLines(page, lines, 0, 4, 24);
}

void PageRegions(TDIB& page) {
    TBlobList texts;
    TBlobList pictures;
    FindImageAndTextRects(page, texts, pictures);
}

void Cut(TDIB& page) {
    TBlobList regions;
    XYCut(page, {}, regions);
}

// A registration that returned false would keep those after it from being made.
const bool registered = AddToolboxBenchmark("remove_unique_lines", Page::Bilevel, RemoveUniqueLines) &&
                        AddToolboxBenchmark("remove_detected_lines", Page::Bilevel, RemoveDetectedLines) &&
                        AddToolboxBenchmark("text_lines", Page::Bilevel, TextLines) &&
                        AddToolboxBenchmark("page_regions", Page::Bilevel, PageRegions) &&
                        AddToolboxBenchmark("xy_cut", Page::Bilevel, Cut);

}  // namespace
}  // namespace quorio::bench
