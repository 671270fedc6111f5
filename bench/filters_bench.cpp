#include "image/filters/despeckle.h"
#include "image/filters/linear.h"
#include "image/filters/median.h"
#include "image/filters/morphology.h"
#include "image/filters/thinning.h"
#include "toolbox.h"

namespace quorio::bench {
namespace {

const bool registered = AddToolboxBenchmark("mean", Page::Grey, [](TDIB& page) { MeanFilter(page, 15, 15); }) &&
                        AddToolboxBenchmark("median", Page::Grey, [](TDIB& page) { MedianFilter(page, 5, 5, 0); }) &&
                        AddToolboxBenchmark("despeckle", Page::Bilevel, [](TDIB& page) { Despeckle(page, 3, 3); }) &&
                        AddToolboxBenchmark("dilate", Page::Bilevel, DilateAscent) &&
                        AddToolboxBenchmark("thin", Page::Bilevel, [](TDIB& page) { Thin(page, true); });

}  // namespace
}  // namespace quorio::bench
