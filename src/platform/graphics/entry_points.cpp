/*
 * Puts the graphics layer behind functions that answer with a status, and behind a table that
 * finds them by name. Work that may throw runs inside `StatusOf`, and the mode setters share the
 * range check in `SetMode`. Loading the module counts a holder and hands out the one static table,
 * and `FindLoadedModule` answers from that count. A loaded image keeps a copy of its file only
 * when it has several frames, since selecting a frame decodes the file again.
 */
#include "platform/graphics/entry_points.h"

#include <array>
#include <atomic>
#include <new>

#include "base/files.h"
#include "base/scope_exit.h"
#include "base/text.h"

namespace quorio::platform {
namespace {

using enum TGPStatus;

// Actions build their result first and assign it to the caller's reference last, which is what
// leaves that reference untouched on failure.
template <class Action>
TGPStatus StatusOf(Action action) {
    try {
        action();
        return gsOk;
    } catch (const std::bad_alloc&) {
        // `bad_alloc` is itself a `std::exception`, so its handler has to come first or it would
        // be reported as a generic error.
        return gsOutOfMemory;
    } catch (const std::exception&) {
        return gsGenericError;
    }
}

// Relies on the modes being numbered without gaps from 0 to `last`. A refused mode leaves the
// setting alone, and a mode added after `last` is refused until the caller passes the new end.
template <class Mode>
TGPStatus SetMode(Mode& setting, Mode mode, Mode last) {
    if (mode < Mode{} || mode > last) return gsInvalidParameter;
    setting = mode;
    return gsOk;
}

GpImage ReadImage(std::string_view file, const ImageReadOptions& options) {
    GpImage image{DecodeImage(file, options), CountImageFrames(file), {}};
    // `file` is only a view, of bytes that are unlocked or destroyed soon after this returns, so
    // later frame selection needs a copy.
    if (image.FrameCount > 1) image.File = file;
    return image;
}

TGPStatus LoadImage(IImageBytes& source, const ImageReadOptions& options, GpImage& image) {
    return StatusOf([&] {
        const std::string_view file = source.LockBytes(source.CountBytes(), 0);
        // Runs when the lambda is left, also by an exception, and so after the image has been read
        // from the locked bytes.
        const ScopeExit unlock([&] { source.UnlockBytes(file.data()); });
        image = ReadImage(file, options);
    });
}

const Module& GraphicsModule() {
// The entry point list is expanded with these two macros: a served name leads to its own function,
// an unserved one to `Unserved`. A pointer must be cast back to the type of the function it was
// taken from before it is called.
#define QUORIO_SERVED(name) {#name, reinterpret_cast<void (*)()>(&graphics_api::name)},
#define QUORIO_UNSERVED(name) {#name, reinterpret_cast<void (*)()>(&graphics_api::Unserved)},
    static const Module kModule{QUORIO_GRAPHICS_ENTRY_POINTS(QUORIO_SERVED, QUORIO_UNSERVED)};
#undef QUORIO_SERVED
#undef QUORIO_UNSERVED
    return kModule;
}

// Counts successful loads, not copies of the pointer, because copies share a single deleter.
std::atomic<int>& ModuleHolders() {
    static std::atomic<int> holders = 0;
    return holders;
}

}  // namespace

std::shared_ptr<const Module> LoadModule(std::string_view fileName) {
    if (!SameText(fileName, kGraphicsLibraryName)) return nullptr;
    const Module& module = GraphicsModule();
    // Counted only after the table exists, since building it may throw. After two loads the count
    // is 2; releasing one leaves 1, and the module is still found.
    ++ModuleHolders();
    // The deleter frees nothing, as the table is static; it only takes back this load's count.
    return {&module, [](const Module*) { --ModuleHolders(); }};
}

const Module* FindLoadedModule(std::string_view fileName) {
    return SameText(fileName, kGraphicsLibraryName) && ModuleHolders() > 0 ? &GraphicsModule() : nullptr;
}

namespace graphics_api {

// The layer has no global state and no thread, so it is always running, and tokens stand for nothing.
TGPStatus GdiplusStartup(uint32_t& token, TGdiplusStartupOutput* output) {
    token = 1;
    // The hook passes null for `output`, so starting through it fills in no further hooks.
    if (output) *output = {[](uint32_t& hookToken) { return GdiplusStartup(hookToken, nullptr); }, [](uint32_t) {}};
    return gsOk;
}

TGPStatus GdiplusShutdown(uint32_t /*token*/) {
    return gsOk;
}

TGPStatus GdipCreateFromHDC(const DrawingTarget& target, std::shared_ptr<Graphics>& graphics) {
    return StatusOf([&] { graphics = std::make_shared<Graphics>(target); });
}

TGPStatus GdipSetSmoothingMode(Graphics& graphics, SmoothingMode mode) {
    return SetMode(graphics.Quality.Smoothing, mode, SmoothingMode::AntiAlias);
}

TGPStatus GdipSetPixelOffsetMode(Graphics& graphics, PixelOffsetMode mode) {
    return SetMode(graphics.Quality.PixelOffset, mode, PixelOffsetMode::Half);
}

TGPStatus GdipSetInterpolationMode(Graphics& graphics, InterpolationMode mode) {
    return SetMode(graphics.Quality.Interpolation, mode, InterpolationMode::HighQualityBicubic);
}

TGPStatus GdipSetCompositingMode(Graphics& graphics, CompositingMode mode) {
    return SetMode(graphics.Compositing, mode, CompositingMode::SourceCopy);
}

TGPStatus GdipGetClip(const Graphics& graphics, Clip& region) {
    region = graphics.CurrentClip();
    return gsOk;
}

// A region taken earlier with `GdipGetClip` can be handed back here to undo what `GdipSetClipPath`
// narrowed since.
TGPStatus GdipSetClipRegion(Graphics& graphics, const Clip& region) {
    graphics.SetClip(region);
    return gsOk;
}

TGPStatus GdipSetClipPath(Graphics& graphics, const Path& path, FillRule rule) {
    return StatusOf([&] { graphics.IntersectClip(path, rule); });
}

TGPStatus GdipGetVisibleClipBounds(const Graphics& graphics, BoxF& bounds) {
    // Only the rectangle is reported; paths in the clip may leave less than this to paint.
    bounds = ToBox(graphics.CurrentClip().Bounds);
    return gsOk;
}

TGPStatus GdipFillPath(Graphics& graphics, const Path& path, FillRule rule, const Brush& brush) {
    return StatusOf([&] { graphics.FillPath(path, rule, brush); });
}

TGPStatus GdipDrawPath(Graphics& graphics, const Path& path, const Pen& pen, const Brush& brush) {
    return StatusOf([&] { graphics.StrokePath(path, pen, brush); });
}

TGPStatus GdipDrawDriverString(Graphics& graphics, std::span<const PlacedOutline> glyphs, FillRule rule,
                               const Brush& brush) {
    return StatusOf([&] { graphics.FillOutlines(glyphs, rule, brush); });
}

TGPStatus GdipDrawImagePoints(Graphics& graphics, const Picture& picture, const Matrix& toDevice) {
    return StatusOf([&] { graphics.DrawPicture(picture, toDevice); });
}

TGPStatus GdipLoadImageFromStream(IImageBytes& source, GpImage& image) {
    return LoadImage(source, {}, image);
}

TGPStatus GdipLoadImageFromStreamICM(IImageBytes& source, GpImage& image) {
    return LoadImage(source, {.ManageColours = true}, image);
}

TGPStatus GdipLoadImageFromFile(const std::string& fileName, GpImage& image) {
    // The bytes that `ReadFile` returns last until the end of this statement, long enough for
    // `ReadImage` to decode and copy them.
    return StatusOf([&] { image = ReadImage(ReadFile(fileName), {}); });
}

TGPStatus GdipSaveImageToStream(const GpImage& image, Stream& target, ImageEncoder encoder) {
    // Encoding finishes before the first write, so an image that cannot be encoded leaves the
    // target as it was.
    return StatusOf([&] { target.Write(EncodeImage(image.ActiveFrame, encoder)); });
}

TGPStatus GdipSaveImageToFile(const GpImage& image, const std::string& fileName, ImageEncoder encoder) {
    return StatusOf([&] { ReplaceFile(fileName, EncodeImage(image.ActiveFrame, encoder)); });
}

TGPStatus GdipImageGetFrameCount(const GpImage& image, int& count) {
    count = image.FrameCount;
    return gsOk;
}

TGPStatus GdipImageSelectActiveFrame(GpImage& image, int frame) {
    if (frame < 0 || frame >= image.FrameCount) return gsInvalidParameter;
    // A single frame is already the active one, and no file was kept to decode it from.
    if (image.FrameCount == 1) return gsOk;
    return StatusOf([&] { image.ActiveFrame = DecodeImage(image.File, {.Frame = frame}); });
}

TGPStatus GdipGetImageEncoders(std::span<const ImageCodecInfo>& encoders) {
    // Static because the span handed out refers to this array after the function has returned.
    static constexpr std::array kEncoders{ImageCodecInfo{"image/bmp", ImageEncoder::Bmp},
                                          ImageCodecInfo{"image/png", ImageEncoder::Png},
                                          ImageCodecInfo{"image/tiff", ImageEncoder::Tiff}};
    encoders = kEncoders;
    return gsOk;
}

// Looking up an unserved name succeeds; the refusal shows only when the entry is called.
TGPStatus Unserved() {
    return gsNotImplemented;
}

}  // namespace graphics_api
}  // namespace quorio::platform
