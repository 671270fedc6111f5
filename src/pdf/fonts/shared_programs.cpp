/*
 * Looks a decoded stream up by its filter names and undecoded bytes, in one store for the process.
 * Streams without filters, or with parameters, are decoded on each call and not kept.
 */
#include "pdf/fonts/shared_programs.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/shared_store.h"
#include "pdf/objects/filter_chain.h"
#include "pdf/objects/stream.h"

namespace quorio::pdf {
namespace {

constexpr size_t kMostProgramBytes = size_t{16} << 20;

}  // namespace

std::string DecodedFontStream(const TPDFStream& stream, const TPDFFindObjectEvent& lookup) {
    const std::vector<FilterStep> chain = ReadFilterChain(*stream.Dictionary(), lookup);
    // Parameters may be indirect, or change the output in many ways; programs are seldom given any.
    const bool isPlain = !chain.empty() && std::all_of(chain.begin(), chain.end(), [](const FilterStep& step) {
        // A newline ends each name in the key, so a name that held one could make two different
        // chains look alike.
        return step.Parms == nullptr && step.Name.find('\n') == std::string_view::npos;
    });
    if (!isPlain) return stream.GetDecodedStreamWithLookup(lookup);

    static SharedStore<std::string> programs(kMostProgramBytes);
    std::string key;
    for (const FilterStep& step : chain) (key += step.Name) += '\n';
    (key += '\n') += stream.Stream();
    // Returns a copy, so callers can change their string without touching the shared one.
    return *programs.FindOrMake(key, [&] {
        auto program = std::make_shared<const std::string>(stream.GetDecodedStreamWithLookup(lookup));
        // Measured before the move, which leaves `program` null.
        const size_t bytes = program->size();
        return std::pair(std::move(program), bytes);
    });
}

}  // namespace quorio::pdf
