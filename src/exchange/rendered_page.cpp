/*
 * Feeds the whole bitmap to a `PageReduction` as its only band, so a page in one piece is
 * converted by the same code as one in bands; the flag alone decides whether fewer than 24 bits
 * may result.
 */
#include "exchange/rendered_page.h"

#include "exchange/page_reduction.h"

namespace quorio {
namespace {

TDIB ReducedInOneBand(const platform::TBitmap& page, bool reduce) {
    PageReduction reduction(page.Width(), page.Height(), reduce);
    reduction.Add(page);
    return std::move(reduction).Finish();
}

}  // namespace

TDIB TrueColorImage(const platform::TBitmap& page) {
    return ReducedInOneBand(page, false);
}

TDIB ReducedImage(const platform::TBitmap& page) {
    return ReducedInOneBand(page, true);
}

}  // namespace quorio
