#include "pdf/objects/object_stream.h"

#include "pdf/objects/structure.h"

namespace quorio::pdf {

ObjectStream::ObjectStream(const TPDFStream& stream) {
    const TPDFDictionary& dictionary = *stream.Dictionary();
    const int count = dictionary.IntValue("N", -1);
    const int first = dictionary.IntValue("First", -1);
    if (dictionary.DictType() != "ObjStm" || count < 0 || first < 0) return;

    std::string data = stream.GetDecodedStream();
    TPDFStructure scratch;
    const auto* list = As<TPDFArray>(scratch.Decode("[ " + data.substr(0, first) + " ]"));
    if (!list || list->Count() / 2 < count) return;

    for (int i = 0; i < count; ++i) FMembers.push_back({list->IntAt(2 * i), list->IntAt(2 * i + 1)});
    FBodies = std::move(data.erase(0, first));
}

std::string_view ObjectStream::Source(int objNum, int index) const {
    if (index < 0 || index >= std::ssize(FMembers) || FMembers[index].objNum != objNum) return {};
    const int64_t start = FMembers[index].offset;
    const int64_t end = index + 1 < std::ssize(FMembers) ? FMembers[index + 1].offset : std::ssize(FBodies);
    if (start < 0 || start >= end || start >= std::ssize(FBodies)) return {};
    return std::string_view(FBodies).substr(start, end - start);
}

}  // namespace quorio::pdf
