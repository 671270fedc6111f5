// What a renderer has made of a document's resources, so that each is decoded once however often it is used.
// Everything is known by the address of its object, which stays the same for as long as the document is open.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "pdf/images/decoding/image_context.h"
#include "pdf/render/content_colours.h"
#include "pdf/render/patterns.h"

namespace quorio::pdf {

class TPDFImageDecoder;
class TPDFRenderer;

/// When it holds too much it is emptied as a whole, before a new value goes in. Values are shared, so one that is in
/// use survives that.
template <class Value>
class BoundedCache {
public:
    explicit BoundedCache(size_t mostEntries) : FMostEntries(mostEntries) {}

    std::optional<Value> Find(const void* key) const {
        const auto found = FValues.find(key);
        return found == FValues.end() ? std::nullopt : std::optional(found->second);
    }

    void Add(const void* key, Value value, size_t bytes) {
        if (FBytes > kMostBytes || FValues.size() > FMostEntries) {
            FValues.clear();
            FBytes = 0;
        }
        FValues.emplace(key, std::move(value));
        FBytes += bytes;
    }

private:
    static constexpr size_t kMostBytes = 100'000'000;

    size_t FMostEntries;
    size_t FBytes = 0;
    std::unordered_map<const void*, Value> FValues;
};

/// An inline image of a Type 3 glyph.
struct GlyphImage {
    std::shared_ptr<TPDFImageDecoder> Decoder;
    size_t End = 0;  ///< the position in the procedure after its EI
};

/// Belongs to one renderer, whose reader it borrows; the renderer must outlive it.
class ResourceCache {
    static constexpr size_t kMostImages = 100;
    static constexpr size_t kMostSmallItems = 10'000;

public:
    explicit ResourceCache(TPDFRenderer& renderer);

    /// The decoded text of a stream, or of a reference to one; empty for anything else. The text is shared, so it stays
    /// valid for the caller when the cache lets go of it. Throws as the reader's `DecodedStream` does.
    std::shared_ptr<const std::string> ContentOf(TPDFObject* source);

    TPDFSimpleColorManager ColorManager;
    ColorSpaceCache ColorSpaces;
    PatternCache Patterns;
    BoundedCache<std::shared_ptr<TPDFImageDecoder>> Images{kMostImages};
    BoundedCache<GlyphImage> GlyphImages{kMostSmallItems};  ///< by the address of their text
    IccProfileCache LastICCProfile;

private:
    const ObjectReader& FObjects;
    BoundedCache<std::shared_ptr<const std::string>> FContents{kMostSmallItems};
};

}  // namespace quorio::pdf
