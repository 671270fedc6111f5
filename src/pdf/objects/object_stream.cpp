/*
 * The constructor turns the index and the decoded bytes into FMembers and FBodies; Source only
 * checks a request against them and slices, so whatever fails a check yields an empty view.
 */
#include "pdf/objects/object_stream.h"

#include "pdf/objects/object_stream_index.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

ObjectStream::ObjectStream(const TPDFStream& stream) {
    const TPDFDictionary& dictionary = *stream.Dictionary();
    // Some writers give the stream another type. Only cross-references ask for one, and they are believed.
    const bool isObjectStream = dictionary.DictType() == "ObjStm" || (dictionary.Has("N") && dictionary.Has("First"));
    if (!isObjectStream) return;

    std::string data = stream.GetDecodedStream();
    for (const auto& [objNum, offset] : ReadObjectStreamIndex(dictionary, data)) FMembers.push_back({objNum, offset});
    // The index had to be read first, as it lies in the bytes erased here.
    if (!FMembers.empty()) FBodies = std::move(data.erase(0, dictionary.IntValue("First")));
}

std::string_view ObjectStream::Source(int objNum, int index) const {
    if (index < 0 || index >= std::ssize(FMembers) || FMembers[index].objNum != objNum) return {};
    const int64_t start = FMembers[index].offset;
    // A member ends where the next begins: offsets 0 and 12 in 30 bytes give 0 to 12 and 12 to 30.
    const int64_t end = index + 1 < std::ssize(FMembers) ? FMembers[index + 1].offset : std::ssize(FBodies);
    if (start < 0 || start >= end || start >= std::ssize(FBodies)) return {};
    return std::string_view(FBodies).substr(start, end - start);
}

}  // namespace quorio::pdf
