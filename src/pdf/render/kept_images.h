// The decoded images of a document that is drawn page after page, kept from one rendering to the next.
//
// Decoding a fax, JBIG2 or JPEG 2000 scan takes far longer than drawing it, and a host that shows a document draws
// the same pages again and again. So a document that is kept between calls keeps its decoded images too: the result
// of the decoder, which can be drawn again at any resolution.
//
// An image is known by its stream object, which does not change while the document is open, and by the settings that
// change what its decoding gives: whether colour profiles are heeded, and how inks are turned into light. Masks, decode
// arrays and the colour space are in the stream's own dictionary, and the decoder never reduces an image to the
// resolution of the page, so nothing else enters the key.
//
// What decoding an image took of the page's JBIG2 allowance is kept with it, and charged to each page that draws it, so
// that a page runs out of time where it would without the kept image, and nowhere else.
//
// The images are bounded by their bytes: when they hold more than the budget, the one drawn longest ago goes first.
// One that a page is still drawing survives that, since pages share them. A document that is let go frees them with
// itself. The images belong to one document, which one thread at a time renders; they are not guarded of their own.
//
// The images as they were last scaled to the device are kept here too, in what of the budget the decoded images leave:
// a page drawn again at the same resolution then only lays them. They give way to any decoded image, which costs far
// more to make again.

#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "pdf/images/jbig2/budget.h"
#include "pdf/objects/stream.h"
#include "platform/graphics/kept_scalings.h"

namespace quorio::pdf {

class TPDFImageDecoder;

class KeptImages {
public:
    /// A dozen A4 scans in colour at 150 dpi, or some sixty bilevel ones at 300 dpi.
    static constexpr size_t kBudgetBytes = size_t{64} << 20;

    /// What an image costs besides its pixels, so that a great many small ones are bounded too.
    static constexpr size_t kEntryBytes = 512;

    /// What the page's settings do to the decoding of an image.
    struct Decoding {
        bool IgnoresProfiles = false;
        bool FixedGamma = true;  ///< as the colour manager takes it

        bool operator==(const Decoding&) const = default;
    };

    struct Image {
        std::shared_ptr<TPDFImageDecoder> Decoder;  ///< null when none is kept
        jbig2::AllowanceUse Time;                   ///< what its decoding used of the allowance of the page
    };

    explicit KeptImages(size_t budgetBytes = kBudgetBytes)
        : FBudgetBytes(budgetBytes), FScalings(std::make_shared<platform::KeptScalings>(budgetBytes)) {}

    /// The image decoded from `stream` as `decoding` says, which is then the one drawn last. The decoder is shared: it
    /// stays alive for the caller even when the store lets go of it.
    Image Find(const TPDFStream& stream, Decoding decoding);

    /// Keeps a loaded image in place of any that the stream had under these settings, and lets go of those drawn
    /// longest ago until the rest fit the budget; the scalings get what is left. An image larger than the whole budget
    /// is not kept, and neither is one for which memory runs out: it is decoded again when it is next needed, and
    /// nothing is thrown. `image.Decoder` must not be null, and must be done with what its loading borrowed
    /// (`Context`).
    void Keep(const TPDFStream& stream, Decoding decoding, Image image);

    size_t Count() const { return FRecent.size(); }
    size_t Bytes() const { return FBytes; }

    /// The images scaled to the device, for the graphics that draws a page.
    const std::shared_ptr<platform::KeptScalings>& Scalings() const { return FScalings; }

private:
    struct Key {
        const TPDFStream* Stream;
        Decoding Settings;

        bool operator==(const Key&) const = default;
    };

    struct KeyHash {
        size_t operator()(const Key& key) const noexcept {
            return std::hash<const void*>()(key.Stream) ^ static_cast<size_t>(key.Settings.IgnoresProfiles) ^
                   static_cast<size_t>(key.Settings.FixedGamma) << 1;
        }
    };

    struct Entry {
        Key Identity;
        Image Kept;
        size_t Bytes;
    };

    using Recent = std::list<Entry>;  ///< the image drawn last first

    void Drop(Recent::iterator entry);

    size_t FBudgetBytes;
    size_t FBytes = 0;
    std::shared_ptr<platform::KeptScalings> FScalings;  ///< within what the decoded images leave of the budget
    Recent FRecent;
    std::unordered_map<Key, Recent::iterator, KeyHash> FByImage;
};

}  // namespace quorio::pdf
