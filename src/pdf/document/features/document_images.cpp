/*
 * Keeps one list of images, filled either with new ones built at once or with streams that already
 * belong to the document. For the latter an entry holds just the stream and its object number
 * until Image asks for it and Decode fills it in. FindImagesMode1 reaches the streams by walking
 * the pages and what they use, FindImagesMode2 by going through the object table. The list, the
 * set of addresses and the drawing settings share one feature of the document.
 */
#include "pdf/document/features/document_images.h"

#include <unordered_set>

#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/pages/page_walk.h"
#include "pdf/images/image_decoder.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

// The values of `options` that are acted on here; they are still passed on to the image
// afterwards.
constexpr int kOptionRecompress = 2;
constexpr int kOptionRender = -1;

// Entries are built by position, as in `{image, &stream, id, fullConvert, page}`, so the order of
// the fields matters. An image that was made leaves all but the first at their defaults and so
// never counts as undecoded.
struct ImageEntry {
    std::unique_ptr<TPDFImage> Image;
    /// Of a found image, until it is decoded.
    TPDFStream* Undecoded = nullptr;
    // The object that the stream is, which Decode hands to the image.
    TPDFObjectId Id = {};
    bool FullConvert = false;
    /// The number of the page that uses it first; 0 when that is not known.
    int Page = 0;
};

// An image must enter and leave `Entries` and `Members` together. Its address survives changes to
// the vector because the entry holds it by pointer; a reference to an entry does not.
struct DocumentImages final : DocumentFeature {
    bool HoldsObjects() const override { return !Entries.empty(); }

    TPDFImage* Add(ImageEntry entry) {
        // Has to come before the move, which empties `entry.Image`.
        Members.insert(entry.Image.get());
        return Entries.emplace_back(std::move(entry)).Image.get();
    }

    std::vector<ImageEntry> Entries;
    std::unordered_set<const TPDFImage*> Members;
    TGDIPlusSettings GDIPlusSettings;
};

DocumentImages& ImagesOf(TPDFDocument& document) {
    return document.Feature<DocumentImages>();
}

std::unique_ptr<TPDFImage> NewEmptyImage(TPDFDocument& document) {
    return std::make_unique<TPDFImage>(document.Structure(), NewImageName());
}

// Whatever has no file format of its own here becomes a bitmap, which sends Decode to
// BitmapAsString.
TPDFImageType ImageTypeOf(TPDFImageListItemType nativeType) {
    switch (nativeType) {
        case TPDFImageListItemType::nitJPEG: return TPDFImageType::itJPEG;
        case TPDFImageListItemType::nitTIFF: return TPDFImageType::itTIFF;
        case TPDFImageListItemType::nitPNG: return TPDFImageType::itPNG;
        default: return TPDFImageType::itBMP;
    }
}

void Decode(ImageEntry& entry, const TGDIPlusSettings& settings) {
    TPDFImage& image = *entry.Image;
    TPDFImageDecoder decoder;
    decoder.Context.IgnoreICCProfiles = settings.IgnoreICCProfiles;
    decoder.DecodeMode = entry.FullConvert ? TPDFImageDecodeMode::dmToBitmap : TPDFImageDecodeMode::dmToNative;
    // Stays in force with `FullConvert`, and when loading throws before the native type is known.
    image.ImageType = TPDFImageType::itBMP;
    try {
        // The exchange clears the pointer before loading starts, so an image that fails is not
        // tried again on the next call of Image.
        decoder.LoadFromPDFStream(*std::exchange(entry.Undecoded, nullptr));
        image.Unsupported = decoder.Unsupported();
        if (!entry.FullConvert) image.ImageType = ImageTypeOf(decoder.NativeType());
        // Follows the type just set: JPEG data without `FullConvert` is taken as native data and
        // may be negative, while with it the type is still itBMP, so the bitmap is taken and the
        // negative flag is false.
        image.ImageData =
            image.ImageType == TPDFImageType::itBMP ? decoder.BitmapAsString() : decoder.NativeImageData();
        image.ImageDataIsNegative = image.ImageType != TPDFImageType::itBMP && decoder.NativeIsNegative();
        image.FillColor = decoder.GetCenterColor();
    } catch (const Exception&) {
        // A damaged image keeps its place in the list; saving it fails for lack of data.
    }
    // Runs after a failure too, so a damaged image still learns its object number.
    image.Populate(entry.Id.ObjNum, entry.Id.GenNum, decoder.Width(), decoder.Height());
}

// Requires a stream, so callers may use the object as one once this is true.
bool HasSubtype(TPDFObject* object, std::string_view subtype) {
    return Is<TPDFStream>(object) && NameOf(Find(object, "Subtype")) == subtype;
}

/// Gathers images in the order of their first use. Every form and pattern is searched once.
class ImageSearch {
public:
    void SearchPage(TPDFDictionary& page) {
        Search(&page);
        const auto* annotations = page.Get<TPDFArray>("Annots");
        // An array that several pages share is searched for the first of them only.
        if (annotations == nullptr || !FVisited.Enter(annotations)) return;
        // An annotation without such a stream gives null, which Search drops.
        for (TPDFObject* annotation : annotations->Items()) Search(Find<TPDFStream>(Find(annotation, "AP"), "N"));
    }

    std::vector<TPDFStream*> Images;

private:
    // Goes depth first with a stack of its own instead of recursion, so deeply nested forms do not
    // use up the call stack. `FVisited` lasts across pages, which gives each image once and ends
    // the walk when forms refer to each other.
    void Search(TPDFObject* start) {
        for (std::vector pending{start}; !pending.empty();) {
            TPDFObject* object = pending.back();
            pending.pop_back();
            // Marked when taken off the stack, not when put on: an object may wait there twice,
            // but it is handled at its first turn.
            if (object == nullptr || !FVisited.Enter(object)) continue;
            if (HasSubtype(object, "Image")) {
                Images.push_back(As<TPDFStream>(object));
            } else {
                const std::vector<TPDFObject*> used = StreamsUsedBy(object);
                // Pushed backwards because the last one in comes out first: A, B, C go in as C, B,
                // A, so A and all that it uses are done before B.
                pending.insert(pending.end(), used.rbegin(), used.rend());
            }
        }
    }

    /// The images and forms, and then the tiling patterns, in the resources of a page, form or pattern.
    std::vector<TPDFObject*> StreamsUsedBy(TPDFObject* user) {
        std::vector<TPDFObject*> streams;
        for (const std::string_view key : {"XObject", "Pattern"}) {
            const auto* category = Find<TPDFDictionary>(Find(user, "Resources"), key);
            // A category shared by several users is read once, since its first user has already
            // passed on all its streams.
            if (category == nullptr || !FVisited.Enter(category)) continue;
            for (const TPDFEntry& entry : category->Entries()) {
                // A shading pattern is a dictionary and not a stream, so it gives null here and is
                // left out.
                auto* stream = ResolveAs<TPDFStream>(As<TPDFIndRef>(entry.Value));
                const bool isPattern = NameOf(Find(stream, "Type")) == "Pattern";
                if (isPattern || HasSubtype(stream, "Image") || HasSubtype(stream, "Form")) streams.push_back(stream);
            }
        }
        return streams;
    }

    VisitedSet<> FVisited;
};

}  // namespace

TPDFImage* NewImageFromStream(TPDFDocument& document, Stream& inStream, int options, int compress) {
    auto image = NewEmptyImage(document);
    image->Compress = compress;
    image->RecompressImage = options == kOptionRecompress;
    // The settings must be in place before the call below, which does the work.
    if (options == kOptionRender) image->GDIPlusSettings = ImageGDIPlusSettings(document);
    // The condition is complete before the image is moved into the list; on failure the local
    // pointer frees it.
    return image->NewImageFromStream(inStream, options) ? ImagesOf(document).Add({std::move(image)}) : nullptr;
}

TPDFImage* NewImageDirectFromString(TPDFDocument& document, std::string source, int width, int height,
                                    int bitsPerComponent, std::u16string_view colorSpace, std::u16string_view filter,
                                    std::u16string_view decode, bool interpolate) {
    auto image = NewEmptyImage(document);
    const bool built = image->NewImageDirectFromString(std::move(source), width, height, bitsPerComponent, colorSpace,
                                                       filter, decode, interpolate);
    return built ? ImagesOf(document).Add({std::move(image)}) : nullptr;
}

// Keeps the address of the stream, which must therefore live until the image is decoded. No page
// is noted, so ImagePage gives 0.
void AddImageFromStream(TPDFDocument& document, TPDFStream& imageStream, int objNum, int genNum, bool fullConvert) {
    ImagesOf(document).Add({NewEmptyImage(document), &imageStream, {objNum, genNum}, fullConvert});
}

int FindImagesMode1(TPDFDocument& document, bool fullConvert) {
    ImageSearch search;
    std::vector<int> firstPages;  // of each image found
    for (const PageSlot& slot : AllPageSlots(document.PageTree().PagesDict())) {
        search.SearchPage(*slot.Page);
        // Pages that bring nothing new are skipped, which also saves looking up their number.
        if (search.Images.size() == firstPages.size()) continue;
        // Fills only the new places. If page 1 brings two images, page 2 none and page 3 one, the
        // list goes from 1, 1 to 1, 1, 3.
        firstPages.resize(search.Images.size(), document.PageTree().FindPage(slot.Reference()));
    }
    for (size_t i = 0; i < search.Images.size(); ++i) {
        TPDFStream& stream = *search.Images[i];
        ImagesOf(document).Add(
            {NewEmptyImage(document), &stream, {stream.IndObjNum(), stream.IndGenNum()}, fullConvert, firstPages[i]});
    }
    return static_cast<int>(search.Images.size());
}

int FindImagesMode2(TPDFDocument& document, bool fullConvert) {
    int count = 0;
    for (TPDFIndObj* entry : document.Objects().Entries()) {
        TPDFObject* object = entry->Obj();
        const std::string_view type = NameOf(Find(object, "Type"));
        // /Type is optional for an image, so a missing one is accepted and only a different one
        // rules the stream out.
        if (!HasSubtype(object, "Image") || (!type.empty() && type != "XObject")) continue;
        AddImageFromStream(document, *As<TPDFStream>(object), entry->ObjNum(), entry->GenNum(), fullConvert);
        ++count;
    }
    return count;
}

int ImageCount(TPDFDocument& document) {
    return static_cast<int>(ImagesOf(document).Entries.size());
}

TPDFImage* Image(TPDFDocument& document, int index) {
    if (index < 0 || index >= ImageCount(document)) return nullptr;
    ImageEntry& entry = ImagesOf(document).Entries[static_cast<size_t>(index)];
    // Takes the settings as they are at this moment, so a change to them still affects found
    // images that nobody has asked for yet.
    if (entry.Undecoded != nullptr) Decode(entry, ImageGDIPlusSettings(document));
    return entry.Image.get();
}

// Answers without decoding the image.
int ImagePage(TPDFDocument& document, int index) {
    if (index < 0 || index >= ImageCount(document)) return 0;
    return ImagesOf(document).Entries[static_cast<size_t>(index)].Page;
}

bool IsImage(TPDFDocument& document, const TPDFImage* image) {
    return ImagesOf(document).Members.contains(image);
}

bool ReleaseImage(TPDFDocument& document, const TPDFImage* image) {
    DocumentImages& images = ImagesOf(document);
    // Frees the image, after which `image` serves only as a key for the set. Later images move
    // down: with four in the list, releasing index 1 turns 2 and 3 into 1 and 2.
    std::erase_if(images.Entries, [&](const ImageEntry& entry) { return entry.Image.get() == image; });
    return images.Members.erase(image) > 0;
}

// Gives the stored settings themselves, so a caller changes them through the reference.
TGDIPlusSettings& ImageGDIPlusSettings(TPDFDocument& document) {
    return ImagesOf(document).GDIPlusSettings;
}

}  // namespace quorio::pdf
