// The frame of the toolbox's benchmarks, which are named toolbox/NAME.

#pragma once

#include <functional>
#include <string>

#include "image/core/dib.h"

namespace quorio::bench {

enum class Page { Bilevel, Grey, Colour };

/// Times one call of `work` on a fresh copy of a page: bilevel.tif, grey.jpg or colour.jpg in the folder that
/// QUORIO_BENCH_PAGES names, or else a page that is drawn for the purpose. The result serves to register at start-up:
///
///     const bool registered = AddToolboxBenchmark("thin", Page::Bilevel, [](TDIB& page) { Thin(page); });
bool AddToolboxBenchmark(const std::string& name, Page page, std::function<void(TDIB&)> work);

}  // namespace quorio::bench
