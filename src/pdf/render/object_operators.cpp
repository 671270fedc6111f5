// The operators that draw forms and images: `Do` for those among the resources, and `BI` for inline images.

#include <cmath>
#include <utility>

#include "pdf/images/image_decoder.h"
#include "pdf/render/interpreter.h"
#include "pdf/render/kept_images.h"
#include "pdf/render/nested_runs.h"
#include "pdf/render/resource_cache.h"

namespace quorio::pdf {
namespace {

using enum TPDFRenderDest;

TPDFImageListItem DescribeImage(const TPDFImageDecoder& image, const TPDFXForm& toPage) {
    const std::string& space = image.ColorSpace();
    // Lab counts three components here but has no code of its own below, where it gets 0.
    const int components = space == "DeviceCMYK" ? 4 : space == "DeviceRGB" || space == "Lab" ? 3 : 1;
    const bool isNative = image.NativeType() != TPDFImageListItemType::nitUnknown;

    TPDFImageListItem item;
    item.ImageType = isNative ? image.NativeType() : TPDFImageListItemType::nitBMP;
    item.PixelWidth = image.Width();
    item.PixelHeight = image.Height();
    // Eight bits in DeviceRGB give 24, and a depth of 0 counts as 1.
    item.BitsPerPixel = std::clamp(image.BitsPerComponent(), 1, 16) * components;
    item.ColorSpaceType = space == "DeviceGray" ? 1 : space == "DeviceRGB" ? 2 : space == "DeviceCMYK" ? 3 : 0;
    item.ImageData = image.NativeImageData();
    // The image fills the unit square, and its corners go round from (0, 1). A matrix that scales
    // by 200 and 100 and moves by (50, 60) gives (50, 160), (250, 160), (250, 60) and (50, 60).
    item.Corners = {PointF{0, 1} * toPage, PointF{1, 1} * toPage, PointF{1, 0} * toPage, PointF{0, 0} * toPage};
    item.FormatDesc0 = image.GetFormatDesc(nullptr, 0);
    item.FormatDesc1 = image.GetFormatDesc(nullptr, 1);
    return item;
}

}  // namespace

void ContentInterpreter::DoXObject(std::string_view name) {
    TPDFObject* reference = FContentVisible ? Resource("XObject", name) : nullptr;
    auto* stream = FObjects.Get<TPDFStream>(reference);
    if (!stream) return;
    const TPDFDictionary& dictionary = *stream->Dictionary();
    if (!IsContentVisible(dictionary.GetRaw("OC"), FContext.Renderer.OCGStateList, FObjects)) return;

    const std::string subtype = FObjects.Name(&dictionary, "Subtype");
    if (subtype == "Form") DrawForm(reference, dictionary);
    // A form runs for the text funnel too, since it may show text; an image has none to give, so
    // it is not even decoded.
    if (subtype == "Image" && FContext.Renderer.Destination != rdTextFunnel) DrawImageObject(reference, *stream);
}

void ContentInterpreter::DrawForm(TPDFObject* reference, const TPDFDictionary& form) {
    // The form's own matrix applies first: if it doubles and the CTM moves by 10, an x of 3
    // becomes 6 and then 16.
    const TPDFXForm ctm = FObjects.Matrix(form.GetRaw("Matrix")) * FState.CTM;
    // The clip must be set before `Nested` is called, because the new interpreter takes the
    // canvas's current clip into its state. It lasts until this method returns, so it still holds
    // when the group is ended.
    const ClipScope clip(FCanvas, FObjects.Box(form.GetRaw("BBox")), ctm);
    FPathOpen = false;

    // A transparency group is drawn by itself, starting from full opacity and the normal blend mode, and its result is
    // faded with the fill alpha in force where it is drawn, and blended in its blend mode where the canvas blends at
    // all. So a group that sets its own alpha back to 1 still shows faded. Where the canvas cannot draw the group as a
    // whole, that alpha fades each of its objects, and each blends by itself.
    const bool fades = FState.Fill.Alpha < 1;
    const bool blends = FCanvas.Layers() && FState.BlendMode != TPDFBlendMode::bmNormal;
    const auto* group = FObjects.Get<TPDFDictionary>(&form, "Group");
    if (!(fades || blends) || FObjects.Name(group, "S") != "Transparency") {
        return Nested(FContext, &FState, ctm, FResources)->RunStream(reference);
    }
    const auto* knockout = FObjects.Get<TPDFBoolean>(group, "K");
    if (!FCanvas.BeginGroup(knockout && knockout->AsBoolean())) {
        const auto run = Nested(FContext, &FState, ctm, FResources);
        // The fade moves to `GroupAlpha`, out of reach of content that sets its own fill alpha: a
        // group alpha of 0.5 and a fill alpha of 0.4 become 0.2 and 1.
        run->FState.GroupAlpha *= std::exchange(run->FState.Fill.Alpha, 1);
        run->FState.Stroke.Alpha = 1;
        return run->RunStream(reference);
    }
    const auto run = Nested(FContext, &FState, ctm, FResources);
    // The copied state starts afresh because `EndGroup` applies the fade and the blend mode to the
    // whole result. Left in place, an alpha of 0.5 would count twice and show as 0.25.
    run->FState.Fill.Alpha = run->FState.Stroke.Alpha = 1;
    run->FState.BlendMode = TPDFBlendMode::bmNormal;
    try {
        run->RunStream(reference);
    } catch (...) {
        // What the group drew so far stays on the page, whatever stopped it.
        FCanvas.EndGroup(FState.Fill.Alpha, FState.BlendMode);
        throw;
    }
    // `FState` is still as it was at the `Do`, since the nested run changed only its own copy.
    FCanvas.EndGroup(FState.Fill.Alpha, FState.BlendMode);
}

// Looks for the decoded image in the cache of this rendering, then among those the document keeps,
// and decodes it only when both lack it. Whatever is found or decoded goes into the nearer cache,
// so a second `Do` in the same rendering ends at the first lookup and is not charged again.
void ContentInterpreter::DrawImageObject(TPDFObject* reference, TPDFStream& stream) {
    std::shared_ptr<TPDFImageDecoder> image = FContext.Cache.Images.Find(&stream).value_or(nullptr);
    // Extraction to an image list decodes in a mode of its own, so its results must not mix with
    // the images kept for drawing.
    KeptImages* const kept = FContext.Renderer.Destination != rdImageList ? FContext.Renderer.Images.get() : nullptr;
    const KeptImages::Decoding decoding{FContext.Renderer.GDIPlusSettings.IgnoreICCProfiles,
                                        FContext.Cache.ColorManager.FixedGamma};
    jbig2::Allowance& time = FContext.Runs.JBIG2Time();
    if (!image && kept) {
        KeptImages::Image found = kept->Find(stream, decoding);
        if (found.Decoder) {
            try {
                time.Charge(found.Time);
            } catch (const ELimitError&) {
                FContext.ErrorDesc = "Error rendering image";
                return;
            }
            image = std::move(found.Decoder);
            FContext.Cache.Images.Add(&stream, image, image->ImageDataSize());
        }
    }
    if (!image) {
        // The allowance runs on through the whole page, so only the difference belongs to this
        // image: 300 used before and 450 after would keep 150.
        const jbig2::AllowanceUse before = time.Use();
        image = LoadImage([&](TPDFImageDecoder& decoder) {
            // Device units over dots per inch: a scale of 300 at 150 DPI makes 2 inches.
            decoder.HorizontalSize = std::abs(FState.CTM.eM11) / FContext.Renderer.DPI;
            decoder.VerticalSize = std::abs(FState.CTM.eM22) / FContext.Renderer.DPI;
            FObjects.UseStream(reference, [&](const TPDFStream&) { decoder.LoadFromPDFStream(stream); });
        });
        if (image->LoadException()) {
            FContext.ErrorDesc = "Error rendering image";
            return;
        }
        FContext.Cache.Images.Add(&stream, image, image->ImageDataSize());
        if (kept) {
            // The context points to the allowance of this page, which the kept decoder can
            // outlive, so it is released before the store takes the decoder.
            image->ReleaseContext();
            kept->Keep(stream, decoding, {image, time.Use() - before});
        }
    }
    DrawImage(*image, As<TPDFIndRef>(reference));
}

// A bitmap font has an inline image in each glyph, and a page shows each of them many times.
void ContentInterpreter::DrawInlineImage() {
    // The address of the image in the text is its key. That works only for glyph procedures, which
    // stay in place as long as the renderer; other text may go, and its address be used again.
    const char* start = FLexer.Text().data() + FLexer.Position();
    auto image = FIsGlyph ? FContext.Cache.GlyphImages.Find(start) : std::nullopt;
    if (!image) {
        // Braces evaluate from left to right, so the position is read after loading has moved the
        // lexer past the image.
        image = GlyphImage{LoadInlineImage(), FLexer.Position()};
        if (FIsGlyph && image->Decoder) FContext.Cache.GlyphImages.Add(start, *image, image->Decoder->ImageDataSize());
    }
    // Needed when the image came from the cache, as nothing has then moved the lexer over its
    // data.
    FLexer.SkipTo(image->End);
    if (image->Decoder && FContentVisible) DrawImage(*image->Decoder, nullptr);
}

std::shared_ptr<TPDFImageDecoder> ContentInterpreter::LoadInlineImage() {
    TPDFInlineImage image;
    size_t position = FLexer.Position();
    const bool isComplete = FInlineImages.Read(position, image, FObjects.OnFindObject, FResources);
    // The lexer moves on even when the image is hidden or incomplete, or its bytes would be read
    // as operators.
    FLexer.SkipTo(position);
    if (!isComplete || !FContentVisible || FContext.Renderer.Destination == rdTextFunnel) return nullptr;
    return LoadImage([&](TPDFImageDecoder& decoder) { decoder.LoadFromInlineImage(image); });
}

std::shared_ptr<TPDFImageDecoder> ContentInterpreter::LoadImage(
    const std::function<void(TPDFImageDecoder&)>& load) const {
    auto decoder = std::make_shared<TPDFImageDecoder>();
    decoder->Context.OnFindObject = FObjects.OnFindObject;
    decoder->Context.OnDecrypt = FObjects.OnDecrypt;
    decoder->Context.OnEncrypt = FObjects.OnEncrypt;
    decoder->Context.IgnoreICCProfiles = FContext.Renderer.GDIPlusSettings.IgnoreICCProfiles;
    // The last profile goes in with each decoder and comes back after loading, so that it passes
    // from one image to the next.
    decoder->Context.LastICCProfile = FContext.Cache.LastICCProfile;
    decoder->Context.JBIG2Time = &FContext.Runs.JBIG2Time();
    decoder->SetColorManager(FContext.Cache.ColorManager);
    if (FContext.Renderer.Destination == rdImageList) {
        decoder->DecodeMode = TPDFImageDecodeMode::dmToNative;
        decoder->IsImageExtraction = true;
    }
    load(*decoder);
    FContext.Cache.LastICCProfile = decoder->Context.LastICCProfile;
    return decoder;
}

void ContentInterpreter::DrawImage(TPDFImageDecoder& image, TPDFIndRef* reference) {
    if (FContext.Renderer.Destination != rdImageList) {
        FState.ApplyFillState(FCanvas, TPDFFillMode::pfUnknown);
        image.Draw(FCanvas, FState.CTM, FState.Fill.Color);
    } else if (image.ValidImage()) {
        // Listing an image draws nothing; an inline image has no object, so its `ImageRef` is
        // null.
        FContext.Renderer.ImageList->Items.emplace_back(DescribeImage(image, FState.CTM)).ImageRef = reference;
    }
}

}  // namespace quorio::pdf
