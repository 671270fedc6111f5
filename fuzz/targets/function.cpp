// A PDF function: its dictionary on the first line, and then its samples or its program.

#include "pdf/colour/function.h"

#include <algorithm>
#include <limits>

#include "harness.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/structure.h"

namespace quorio::fuzz {

// Builds a function from the input and runs it on ordinary, boundary and huge arguments and on
// NaN.
void Fuzz(std::string_view input) {
    // Without a newline, npos is cut to the input's size: all of it is the dictionary, and the
    // stream is empty.
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    pdf::TPDFStructure store;
    auto* dictionary = pdf::As<pdf::TPDFDictionary>(store.Decode(std::string(input.substr(0, lineEnd))));
    if (dictionary == nullptr) return;
    // The stream keeps the newline as its first byte.
    const auto function =
        pdf::TPDFFunction::FunctionFactory(store.NewStreamWithDict(std::string(input.substr(lineEnd)), dictionary));
    if (!function) return;

    pdf::TPDFDoubleArray outputs;
    for (const double value : {0.3, 0.0, 1.0, -1e30, 1e30, std::numeric_limits<double>::quiet_NaN()}) {
        // One value fills every input.
        function->RunFunction(pdf::TPDFDoubleArray(function->InputValueCount(), value), outputs);
    }
}

}  // namespace quorio::fuzz
