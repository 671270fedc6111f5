#include "image/measure/components.h"
#include "toolbox.h"

namespace quorio::bench {
namespace {

const bool registered = AddToolboxBenchmark("components", Page::Bilevel, [](TDIB& page) {
    TBlobList blobs;
    SegmentBlob(page, ctFull, 0, 0, 0, blobs);
});

}  // namespace
}  // namespace quorio::bench
