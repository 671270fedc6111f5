/*
 * Ties one renderer's caches to its object reader and decodes content streams on first use.
 */
#include "pdf/render/resource_cache.h"

#include "pdf/render/renderer.h"

namespace quorio::pdf {

ResourceCache::ResourceCache(TPDFRenderer& renderer)
    : ColorSpaces(ColorManager, renderer.Objects),
      Patterns(renderer, ColorSpaces, ColorManager),
      FObjects(renderer.Objects) {}

std::shared_ptr<const std::string> ResourceCache::ContentOf(TPDFObject* source) {
    // The resolved object is the key, so references and the stream itself share one entry; a
    // source without text is kept as empty.
    const TPDFObject* stream = FObjects.FindObject(source);
    if (const auto known = FContents.Find(stream)) return *known;
    auto text = std::make_shared<const std::string>(FObjects.DecodedStream(source).value_or(""));
    FContents.Add(stream, text, text->size());
    return text;
}

}  // namespace quorio::pdf
