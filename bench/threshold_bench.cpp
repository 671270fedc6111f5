/*
 * Registers one benchmark at start-up: the averaging dynamic threshold, run on the grey page.
 */
#include "image/tone/local_threshold.h"
#include "toolbox.h"

namespace quorio::bench {
namespace {

const bool registered = AddToolboxBenchmark("local_threshold", Page::Grey,
                                            [](TDIB& page) { DynamicThresholdAverage(page, 31, 31, 230, 128); });

}  // namespace
}  // namespace quorio::bench
