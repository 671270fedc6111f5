#include "exchange/page_reduction.h"

#include <algorithm>

#include "base/errors.h"
#include "exchange/rendered_page.h"

namespace quorio {

using platform::TBitmap;

PageReduction::PageReduction(int width, int height, bool reduce)
    : FPage(width, height, platform::BitmapFormat::pf32bit, platform::AlphaFormat::Ignored, platform::kWhite),
      FReduce(reduce) {}

void PageReduction::Add(const TBitmap& band) {
    if (band.Width() != FPage.Width() || band.Height() > FPage.Height() - FRows) {
        throw ERangeError("A band does not fit the page");
    }
    for (int y = 0; y < band.Height(); ++y, ++FRows) {
        const auto fill = band.WaitingFill(y);
        if (fill == platform::kWhite) continue;  // as the page's row still is
        if (fill) {
            std::fill_n(FPage.Pixels(FRows).begin(), FPage.Width(), *fill);
        } else {
            std::copy_n(band.Pixels(y).begin(), FPage.Width(), FPage.Pixels(FRows).begin());
        }
    }
}

TDIB PageReduction::Finish() && {
    return FReduce ? ReducedImage(FPage) : TrueColorImage(FPage);
}

}  // namespace quorio
