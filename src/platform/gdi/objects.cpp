/*
 * Keeps device contexts, bitmaps and palettes in three handle tables that live as long as the
 * process. Creating moves an object into shared ownership and returns its handle; looking one up
 * passes through Require, which turns an empty result into an exception.
 */
#include "platform/gdi/objects.h"

#include "base/errors.h"

namespace quorio::platform {
namespace {

struct Tables {
    HandleTable<Bitmap> deviceContexts;
    HandleTable<Bitmap> bitmaps;
    HandleTable<std::vector<Colour>> palettes;
};

Tables& Objects() {
    // Never destroyed: a host may delete its objects from its own exit handlers.
    static auto* const tables = new Tables;
    return *tables;
}

template <class Object>
std::shared_ptr<Object> Require(std::shared_ptr<Object> found, const char* complaint) {
    if (!found) throw Exception(complaint);
    return found;
}

}  // namespace

Handle CreateDeviceContext(std::shared_ptr<Bitmap> surface) {
    return Objects().deviceContexts.Add(std::move(surface));
}

Handle CreateBitmap(Bitmap bitmap) {
    return Objects().bitmaps.Add(std::make_shared<Bitmap>(std::move(bitmap)));
}

Handle CreatePalette(std::vector<Colour> colours) {
    return Objects().palettes.Add(std::make_shared<std::vector<Colour>>(std::move(colours)));
}

// The caller shares ownership, so the surface outlives a deletion of its handle while the pointer
// is held.
std::shared_ptr<Bitmap> SurfaceOf(Handle deviceContext) {
    return Require(Objects().deviceContexts.Find(deviceContext), "Invalid device context handle");
}

std::shared_ptr<Bitmap> FindBitmap(Handle bitmap) {
    return Require(Objects().bitmaps.Find(bitmap), "Invalid bitmap handle");
}

std::vector<Colour> FindPalette(Handle palette) {
    // Returns a copy, so changing it leaves the stored palette as it was.
    return *Require(Objects().palettes.Find(palette), "Invalid palette handle");
}

bool DeleteGdiObject(Handle object) noexcept {
    Tables& tables = Objects();
    // The search stops at the first table that removes the handle.
    return tables.deviceContexts.Remove(object) || tables.bitmaps.Remove(object) || tables.palettes.Remove(object);
}

}  // namespace quorio::platform
