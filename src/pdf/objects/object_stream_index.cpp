/*
 * Wraps the head of the stream in brackets so that the ordinary object parser reads it as one
 * array, whose values live only as long as the scratch store.
 */
#include "pdf/objects/object_stream_index.h"

#include "pdf/objects/structure.h"

namespace quorio::pdf {

std::vector<std::pair<int, int>> ReadObjectStreamIndex(const TPDFDictionary& dictionary, std::string_view data) {
    const int count = dictionary.IntValue("N", -1);
    const int first = dictionary.IntValue("First", -1);
    if (count < 0 || first < 0) return {};

    TPDFStructure scratch;
    const auto* list = As<TPDFArray>(scratch.Decode("[ " + std::string(data.substr(0, first)) + " ]"));
    // Halving Count() avoids overflow in doubling `count`: 7 numbers make 3 pairs, so 4 members
    // are refused.
    if (!list || list->Count() / 2 < count) return {};

    std::vector<std::pair<int, int>> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i) members.emplace_back(list->IntAt(2 * i), list->IntAt(2 * i + 1));
    return members;
}

}  // namespace quorio::pdf
