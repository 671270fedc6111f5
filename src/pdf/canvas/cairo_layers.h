// The surfaces of the canvas's Cairo model: saved states, transparency groups, and the layers from which knockout and
// isolated groups are put together.
//
// While a backdrop is set, all paths are painted a second time on a punch surface, which so records where the group has
// painted. An isolated layer later replaces the page just there.
//
// On a drawing that is recorded to be painted in bands, a group is recorded too, and painted on a layer of the band's
// size; a backdrop, which is read from the surface, needs the surface drawn whole.
//
// The surfaces are shared, the page's with the canvas that hands it over; a reference or pointer that a function gives
// is valid until the current surface, or the punch surface, changes. Nothing here throws but `SaveCairoSurface`.

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace quorio::pdf {

using CairoSurface = std::shared_ptr<platform::Graphics>;

class CairoLayers {
public:
    explicit CairoLayers(CairoSurface page);

    platform::Graphics& Current() const { return *FCurrent; }

    /// Null unless a backdrop is set.
    platform::Graphics* Punch() const { return FPunch.get(); }

    /// Saves and restores the clip.
    void SaveState();
    void RestoreState();

    /// What is drawn in between reaches the surface as a whole.
    void BeginGroup();
    void EndGroup(uint8_t alpha, platform::BlendMode blendMode);

    /// Makes a transparent surface, or a given one, the current one, and returns the one before. Every surface keeps
    /// opacity, so each can serve as a mask.
    CairoSurface NewCairoSurface();
    CairoSurface SelectCairoSurface(CairoSurface surface);

    /// Drops the current surface and returns to an earlier one.
    void RemoveCairoSurface(CairoSurface previous) { SelectCairoSurface(std::move(previous)); }

    enum class BackdropSource { CurrentSurface, White };
    void SetCairoBackdrop(BackdropSource source);
    void CancelCairoBackdrop();
    void CairoClearPunchSurface();

    /// Paints white, and then the layer, wherever the punch surface is painted.
    void DrawIsolatedCairoSurface(const platform::Graphics& layer);

private:
    CairoSurface MakeSimilarSurface() const;
    void Overlay(const platform::Picture& picture, platform::BlendMode blendMode);

    CairoSurface FCurrent;
    CairoSurface FPunch;
    platform::TBitmap FBackdrop;
    std::vector<platform::Clip> FSavedClips;
    std::vector<CairoSurface> FGroupParents;
};

/// Saves the upper left corner of a surface as a BMP file, to be looked at while debugging. Passes on what replacing
/// the file throws.
void SaveCairoSurface(const platform::Graphics& surface, const std::string& fileName);

}  // namespace quorio::pdf
