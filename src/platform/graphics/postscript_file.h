// A PostScript file as a target of drawing, written by Cairo.
//
// It is drawn on like a bitmap, in pixels of a chosen resolution. Paths and glyphs stay outlines; pictures, gradients
// and whatever is translucent become images of that resolution.

#pragma once

#include <memory>
#include <string>

#include "base/rect.h"

// Cairo's own names for its context and surface, declared here so that callers need not include Cairo.
struct _cairo;          // NOLINT(bugprone-reserved-identifier)
struct _cairo_surface;  // NOLINT(bugprone-reserved-identifier)

namespace quorio::platform {

class PostScriptFile {
public:
    enum class Kind { Pages, Encapsulated };

    /// Every page has `size` pixels.
    PostScriptFile(TPoint size, double dpi, Kind kind);

    PostScriptFile(const PostScriptFile&) = delete;
    PostScriptFile& operator=(const PostScriptFile&) = delete;

    TRect Bounds() const { return {0, 0, FSize.X, FSize.Y}; }

    /// Ends the page and starts the next.
    void NewPage();

    /// Ends the last page and gives the file, after which nothing more is drawn into it. Throws `Exception` "The
    /// PostScript file could not be made: ..." when Cairo failed at any point.
    std::string Finish();

private:
    friend class Rasteriser;

    /// The caller releases it.
    _cairo* NewContext() const;

    TPoint FSize;
    double FPointsPerPixel;
    std::string FText;  ///< outlives the surface, which writes to it until the end
    std::unique_ptr<_cairo_surface, void (*)(_cairo_surface*)> FSurface;
};

}  // namespace quorio::platform
