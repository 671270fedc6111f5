/*
 * A list holds the entries in order of last use, and a map finds their places in it. `Find` moves
 * an entry to the front, while `Keep` drops entries from the back until the new one fits. Both
 * `Keep` and `Drop` pass what is left of the budget to the scalings.
 */
#include "pdf/render/kept_images.h"

#include <new>

#include "pdf/images/image_decoder.h"

namespace quorio::pdf {

KeptImages::Image KeptImages::Find(const TPDFStream& stream, Decoding decoding) {
    const auto found = FByImage.find({&stream, decoding});
    if (found == FByImage.end()) return {};
    FRecent.splice(FRecent.begin(), FRecent, found->second);
    return found->second->Kept;
}

void KeptImages::Keep(const TPDFStream& stream, Decoding decoding, Image image) {
    const Key key{&stream, decoding};
    if (const auto known = FByImage.find(key); known != FByImage.end()) Drop(known->second);
    const size_t bytes = image.Decoder->ImageDataSize() + kEntryBytes;
    // This also ends the loop below: an empty store has `FBytes` at 0, so an image within the
    // budget fits before the list runs out.
    if (bytes > FBudgetBytes) return;
    while (FBytes + bytes > FBudgetBytes) Drop(std::prev(FRecent.end()));
    try {
        FRecent.push_front({key, std::move(image), bytes});
        FByImage.emplace(key, FRecent.begin());
    } catch (const std::bad_alloc&) {
        // The page is drawn all the same; the image is decoded again when it is next needed.
        if (!FRecent.empty() && FRecent.front().Identity == key) FRecent.pop_front();
        return;
    }
    FBytes += bytes;
    FScalings->SetBudget(FBudgetBytes - FBytes);
}

void KeptImages::Drop(Recent::iterator entry) {
    FBytes -= entry->Bytes;
    FByImage.erase(entry->Identity);
    FRecent.erase(entry);
    FScalings->SetBudget(FBudgetBytes - FBytes);
}

}  // namespace quorio::pdf
