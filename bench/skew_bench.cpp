/*
 * Times deskewing and a quarter turn on the bilevel page, and a rotation by 7, which is no quarter
 * turn, on the colour page.
 */
#include "image/core/flip_rotate.h"
#include "image/geometry/deskew.h"
#include "image/geometry/resampling.h"
#include "toolbox.h"

namespace quorio::bench {
namespace {

const bool registered =
    AddToolboxBenchmark("deskew", Page::Bilevel,
                        [](TDIB& page) { AutoDeskew(page, 5, 0, 0, 0, page.GetWhiteValue(), false); }) &&
    AddToolboxBenchmark("rotate_any", Page::Colour, [](TDIB& page) { Rotate(page, 7, false, page.GetWhiteValue()); }) &&
    AddToolboxBenchmark("quarter_turn", Page::Bilevel, Rotate90);

}  // namespace
}  // namespace quorio::bench
