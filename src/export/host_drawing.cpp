// The host's access to bitmaps, palettes and device contexts.

#include <algorithm>

#include "base/errors.h"
#include "export/frame.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "quorio/host.h"

using namespace quorio;
using platform::Bitmap;
using platform::Colour;

namespace {

// `HostBuffer` is called only for its check, and its result is dropped: it throws for a negative
// count and for a null pointer with a positive one. That is why a count of elements may stand
// where it expects bytes.
template <class Element>
std::span<Element> HostColours(Element* colors, int count) {
    HostBuffer(colors, count);
    return {colors, static_cast<size_t>(count)};
}

// A run lies in one row and never continues in the next. The room left is found by subtraction,
// since `x + count` could overflow: in a bitmap 10 wide, a run from x = 8 may hold 2 pixels but
// not 3. A negative count passes here and is refused by `HostColours`.
void RequireRun(const Bitmap& surface, int x, int y, int count) {
    if (x < 0 || y < 0 || y >= surface.Height() || count > surface.Width() - x) {
        throw ERangeError("The pixels lie outside the bitmap");
    }
}

}  // namespace

quorio_palette quorio_palette_create(const quorio_color* colors, int count) {
    return Guarded([&] {
        const std::span<const Colour> colours = HostColours(colors, count);
        return platform::CreatePalette({colours.begin(), colours.end()});
    });
}

// Returns the number of entries in the palette, not the number copied. With 256 entries and a
// capacity of 16, it writes 16 and returns 256; a null pointer with capacity 0 just asks for the
// number.
int quorio_palette_read(quorio_palette palette, quorio_color* colors, int capacity) {
    return Guarded([&] {
        const std::vector<Colour> entries = platform::FindPalette(palette);
        const std::span<Colour> target = HostColours(colors, capacity);
        std::copy_n(entries.begin(), std::min(entries.size(), target.size()), target.begin());
        return static_cast<int>(entries.size());
    });
}

quorio_bitmap quorio_bitmap_create(int width, int height, int bits, quorio_palette palette) {
    return Guarded([&] {
        // Stands in when the host passes palette 0: index 0 is then black and index 1 white.
        const std::vector<Colour> blackAndWhite{platform::kBlackColour, platform::kWhiteColour};
        return platform::CreateBitmap(
            {width, height, bits, palette != 0 ? platform::FindPalette(palette) : blackAndWhite});
    });
}

quorio_dc quorio_dc_create(quorio_bitmap bitmap) {
    return Guarded([&] { return platform::CreateDeviceContext(platform::FindBitmap(bitmap)); });
}

void quorio_dc_info(quorio_dc dc, int* width, int* height, int* bits) {
    Guarded([&] {
        // Nothing is stored before the surface is found, so a lookup that throws leaves the host's
        // variables as they were.
        const std::shared_ptr<Bitmap> surface = platform::SurfaceOf(dc);
        TellHost(width, surface->Width());
        TellHost(height, surface->Height());
        TellHost(bits, surface->BitCount());
    });
}

void quorio_dc_fill(quorio_dc dc, int x, int y, int width, int height, quorio_color color) {
    Guarded([&] { FillArea(*platform::SurfaceOf(dc), {x, y, width, height}, color); });
}

void quorio_dc_read(quorio_dc dc, int x, int y, quorio_color* colors, int count) {
    Guarded([&] {
        const std::shared_ptr<Bitmap> surface = platform::SurfaceOf(dc);
        RequireRun(*surface, x, y, count);
        surface->View().ReadColours(x, y, HostColours(colors, count));
    });
}

void quorio_dc_write(quorio_dc dc, int x, int y, const quorio_color* colors, int count) {
    Guarded([&] {
        const std::shared_ptr<Bitmap> surface = platform::SurfaceOf(dc);
        // Must come before the write, which changes the bitmap that the device context draws on.
        RequireRun(*surface, x, y, count);
        surface->WriteColours(x, y, HostColours(colors, count));
    });
}

void quorio_object_delete(int32_t object) {
    Guarded([&] {
        // Deleting 0 does nothing, so a host may pass on a handle that it never got. Any other
        // number that names no object is an error.
        if (object != 0 && !platform::DeleteGdiObject(object))
            throw EQuorvaleException("Invalid drawing object handle");
    });
}
