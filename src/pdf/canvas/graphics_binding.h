// The run-time binding of the graphics library: it loads the module, looks every entry point up by name, and says
// whether all of them were there. Its owner starts and shuts down the library through the entry points.
//
// The entry points are borrowed from the module: a binding holds the module it loaded until `GDIPlusFree`, the next
// load or its end, and one that uses a copy loaded already relies on the platform to keep it. The entry points of the
// platform's own module are looked up once for the process, and copied from then on. Nothing here throws: a library
// that cannot be used is told by the status.

#pragma once

#include <memory>
#include <string_view>

#include "platform/graphics/entry_points.h"

namespace quorio::pdf {

using platform::ImageEncoder;
using platform::TGPStatus;

enum class TGDIPlusStatus {
    gpUndefined,     ///< nothing is loaded
    gpMissing,       ///< the library did not load
    gpIncompatible,  ///< it lacks an entry point
    gpReady,         ///< only now may every entry point be called
};

class TEngineGDIPlus {
public:
    /// Releases any earlier library first. An empty name means the usual one. With `allowPiggyBack`, a copy that is
    /// loaded already is used without being loaded again.
    TGDIPlusStatus GDIPlusLoad(std::string_view fileName, bool allowPiggyBack);

    /// Looks the entry points up in a module that outlives their use.
    TGDIPlusStatus Resolve(const platform::Module& module);

    void GDIPlusFree();

    TGDIPlusStatus GDIPlusStatus() const { return FStatus; }
    bool PiggyBack() const { return FPiggyBack; }

    /// Finds the encoder of exactly that MIME type; otherwise `encoder` is left as it was.
    bool GetEncoderClsid(std::string_view format, ImageEncoder& encoder) const;

    /// Makes a page, counted from 1, the active frame.
    TGPStatus SelectImagePage(platform::GpImage& image, int page) const;

// The names are declarators, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUORIO_SERVED(name) decltype(&platform::graphics_api::name) name = nullptr;
#define QUORIO_UNSERVED(name) TGPStatus (*name)() = nullptr;
    QUORIO_GRAPHICS_ENTRY_POINTS(QUORIO_SERVED, QUORIO_UNSERVED)
#undef QUORIO_SERVED
#undef QUORIO_UNSERVED
    // NOLINTEND(bugprone-macro-parentheses)

private:
    /// As `Resolve`, for a module that the platform keeps for the life of the process: every engine of every page
    /// binds it, so its names are looked up once and the entry points copied from then on.
    TGDIPlusStatus ResolveKept(const platform::Module& module);

    std::shared_ptr<const platform::Module> FModule;
    TGDIPlusStatus FStatus = TGDIPlusStatus::gpUndefined;
    bool FPiggyBack = false;
};

}  // namespace quorio::pdf
