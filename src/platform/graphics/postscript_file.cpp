/*
 * Collects the PostScript that Cairo streams out in a string held in memory, while callers draw in
 * pixels and Cairo measures in points. Write errors stay in the surface's status until `Finish`
 * reports them.
 */
#include "platform/graphics/postscript_file.h"

#include <cairo-ps.h>

#include "base/errors.h"
#include "base/units.h"

namespace quorio::platform {
namespace {

// Cairo's C code calls this, so no exception may leave it; a failed append becomes a status
// instead.
cairo_status_t AppendText(void* text, const unsigned char* bytes, unsigned int count) noexcept {
    try {
        static_cast<std::string*>(text)->append(bytes, bytes + count);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::exception&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

}  // namespace

// Cairo takes the page size in points: 600 pixels at 300 dpi make 144.
PostScriptFile::PostScriptFile(TPoint size, double dpi, Kind kind)
    : FSize(size),
      FPointsPerPixel(kPointsPerInch / dpi),
      FSurface(cairo_ps_surface_create_for_stream(AppendText, &FText, size.X * kPointsPerInch / dpi,
                                                  size.Y * kPointsPerInch / dpi),
               cairo_surface_destroy) {
    cairo_ps_surface_set_eps(FSurface.get(), kind == Kind::Encapsulated);
    cairo_surface_set_fallback_resolution(FSurface.get(), dpi, dpi);
}

void PostScriptFile::NewPage() {
    cairo_surface_show_page(FSurface.get());
}

std::string PostScriptFile::Finish() {
    NewPage();
    // Finishing writes out what Cairo still holds, so the status is only conclusive afterwards.
    cairo_surface_finish(FSurface.get());
    if (const cairo_status_t status = cairo_surface_status(FSurface.get()); status != CAIRO_STATUS_SUCCESS) {
        throw Exception(std::string("The PostScript file could not be made: ") + cairo_status_to_string(status));
    }
    return std::move(FText);
}

cairo_t* PostScriptFile::NewContext() const {
    cairo_t* context = cairo_create(FSurface.get());
    cairo_scale(context, FPointsPerPixel, FPointsPerPixel);
    return context;
}

}  // namespace quorio::platform
