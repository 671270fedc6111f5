/*
 * Loads the graphics library, or finds a loaded copy, and fills the table of entry points by name.
 * Loading goes through ResolveKept, which shares one lookup across the process and falls back to
 * Resolve for other modules. The two helpers at the end call entry points, so they need the status
 * gpReady first.
 */
#include "pdf/canvas/graphics_binding.h"

namespace quorio::pdf {

using enum TGDIPlusStatus;

TGDIPlusStatus TEngineGDIPlus::GDIPlusLoad(std::string_view fileName, bool allowPiggyBack) {
    GDIPlusFree();
    if (fileName.empty()) fileName = platform::kGraphicsLibraryName;
    if (const platform::Module* loaded = allowPiggyBack ? platform::FindLoadedModule(fileName) : nullptr) {
        // FModule stays empty on this path, so the binding does not hold the module.
        FPiggyBack = true;
        return ResolveKept(*loaded);
    }
    FModule = platform::LoadModule(fileName);
    FStatus = FModule ? ResolveKept(*FModule) : gpMissing;
    return FStatus;
}

TGDIPlusStatus TEngineGDIPlus::Resolve(const platform::Module& module) {
    FStatus = gpReady;
    // A missing name does not stop the lookup: its pointer becomes null and the others are still
    // set. The status starts as ready and is only ever lowered here, so a later success cannot
    // hide an earlier gap.
    const auto resolve = [&]<class Function>(Function*& entryPoint, std::string_view name) {
        const auto found = module.find(name);
        entryPoint = found == module.end() ? nullptr : reinterpret_cast<Function*>(found->second);
        if (!entryPoint) FStatus = gpIncompatible;
    };
#define QUORIO_RESOLVE(name) resolve(name, #name);
    QUORIO_GRAPHICS_ENTRY_POINTS(QUORIO_RESOLVE, QUORIO_RESOLVE)
#undef QUORIO_RESOLVE
    return FStatus;
}

TGDIPlusStatus TEngineGDIPlus::ResolveKept(const platform::Module& module) {
    // The first module bound here in the process becomes the shared one; a module at another
    // address is looked up by name every time.
    static const platform::Module* const kKept = &module;
    if (&module != kKept) return Resolve(module);
    static const TEngineGDIPlus kResolved = [&] {
        TEngineGDIPlus engine;
        engine.Resolve(module);
        return engine;
    }();
// Copied one by one, because assigning the whole engine would also overwrite FModule and
// FPiggyBack, which the caller has just set.
#define QUORIO_COPY(name) name = kResolved.name;
    QUORIO_GRAPHICS_ENTRY_POINTS(QUORIO_COPY, QUORIO_COPY)
#undef QUORIO_COPY
    FStatus = kResolved.FStatus;
    return FStatus;
}

void TEngineGDIPlus::GDIPlusFree() {
    FModule.reset();
    // The entry points keep their old values, so from here on the status alone tells that they
    // must not be called.
    FStatus = gpUndefined;
    FPiggyBack = false;
}

bool TEngineGDIPlus::GetEncoderClsid(std::string_view format, ImageEncoder& encoder) const {
    std::span<const platform::ImageCodecInfo> codecs;
    GdipGetImageEncoders(codecs);
    for (const platform::ImageCodecInfo& codec : codecs) {
        if (codec.MimeType != format) continue;
        encoder = codec.Clsid;
        return true;
    }
    return false;
}

TGPStatus TEngineGDIPlus::SelectImagePage(platform::GpImage& image, int page) const {
    int count = 0;
    if (GdipImageGetFrameCount(image, count) != TGPStatus::gsOk || page < 1 || page > count) {
        return TGPStatus::gsGenericError;
    }
    // Pages count from 1 and frames from 0, so page 3 selects frame 2.
    return GdipImageSelectActiveFrame(image, page - 1);
}

}  // namespace quorio::pdf
