/*
 * Looks up dictionary entries and reads streams for the image code, following references on the
 * way. `StreamData` goes through `WithStream`, so both kinds of read share one pairing of the
 * cryptographic callbacks.
 */
#include "pdf/images/decoding/image_context.h"

#include "base/scope_exit.h"
#include "pdf/objects/dictionary.h"

namespace quorio::pdf {

TPDFObject* ImageContext::Value(TPDFObject* holder, std::string_view key) const {
    const TPDFDictionary* dictionary = DictionaryOf(FindObject(holder));
    return dictionary != nullptr ? FindObject(dictionary->GetRaw(key)) : nullptr;
}

void ImageContext::WithStream(TPDFObject* object, const std::function<void(TPDFStream&)>& read) const {
    auto* stream = As<TPDFStream>(FindObject(object));
    if (stream == nullptr) return;
    // Tests `object` itself rather than the stream found: the callbacks take the reference, and a
    // stream passed directly has none.
    auto* ref = As<TPDFIndRef>(object);
    if (ref != nullptr && OnDecrypt) OnDecrypt(*stream, *ref);
    const ScopeExit encryptAgain([&] {
        if (ref != nullptr && OnEncrypt) OnEncrypt(*stream, *ref);
    });
    read(*stream);
}

std::string ImageContext::StreamData(TPDFObject* object) const {
    std::string data;
    WithStream(object, [&](const TPDFStream& stream) { data = stream.GetDecodedStreamWithLookup(OnFindObject); });
    return data;
}

}  // namespace quorio::pdf
