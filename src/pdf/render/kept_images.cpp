#include "pdf/render/kept_images.h"

#include <new>

#include "pdf/images/image_decoder.h"

namespace quorio::pdf {

std::shared_ptr<TPDFImageDecoder> KeptImages::Find(const TPDFStream& stream, Decoding decoding) {
    const auto found = FByImage.find({&stream, decoding});
    if (found == FByImage.end()) return nullptr;
    FRecent.splice(FRecent.begin(), FRecent, found->second);
    return found->second->Decoder;
}

void KeptImages::Keep(const TPDFStream& stream, Decoding decoding, std::shared_ptr<TPDFImageDecoder> decoder) {
    const Key key{&stream, decoding};
    if (const auto known = FByImage.find(key); known != FByImage.end()) Drop(known->second);
    const size_t bytes = decoder->ImageDataSize() + kEntryBytes;
    if (bytes > FBudgetBytes) return;
    while (FBytes + bytes > FBudgetBytes) Drop(std::prev(FRecent.end()));
    try {
        FRecent.push_front({key, std::move(decoder), bytes});
        FByImage.emplace(key, FRecent.begin());
    } catch (const std::bad_alloc&) {
        // the page is drawn all the same; the image is decoded again when it is next needed
        if (!FRecent.empty() && FRecent.front().Image == key) FRecent.pop_front();
        return;
    }
    FBytes += bytes;
}

void KeptImages::Drop(Recent::iterator entry) {
    FBytes -= entry->Bytes;
    FByImage.erase(entry->Image);
    FRecent.erase(entry);
}

}  // namespace quorio::pdf
