// The options of a rendering. The document, the renderer and the image code each hold a copy and hand it on; the
// canvas reads only those under "Drawing" and "The graphics library".

#pragma once

#include <cstdint>
#include <string>

namespace quorio::pdf {

enum class TEnginePathCombineMode : uint8_t { cmNormalPaths, cmCombinePaths };

/// When a canvas starts the graphics library itself.
enum class TGDIPlusDLLStartup : uint8_t { dsNever, dsNotIfPiggyback, dsAlways };

/// A new record holds the defaults.
struct TGDIPlusSettings {
    // Drawing
    bool Smoothing = true;        ///< anti-aliased paths
    bool SmoothImages = false;    ///< filtered images
    bool IsPrinting = false;      ///< the best quality for both, whatever the other options say
    bool ProcessNullPath = true;  ///< a clipping path that is ended without painting still clips
    int EnhanceThinLines = 0;     ///< when not 0, the width that replaces line widths of 1 or less
    int SmoothingMode = 0;        ///< these three, when above 0, override the quality modes that the canvas chooses
    int InterpolationMode = 0;
    int PixelOffsetMode = 0;
    int PrintMode = 0;  ///< handed to the printer with the images that are passed through to it

    // The graphics library
    std::string FileName = "gdiplus.dll";
    bool DLLSuppressBackgroundThread = true;
    bool DLLAllowPiggyBack = false;  ///< use a copy that is loaded already
    TGDIPlusDLLStartup DLLStartup = TGDIPlusDLLStartup::dsNotIfPiggyback;

    // The renderer
    bool UseGDIPlus = true;
    bool AccurateInterpolation = true;
    int MonoThreshold = 0;
    int UpdateAppearanceStreams = 0;
    bool RenderFormFields = true;
    bool RenderAnnotations = true;
    bool RenderFormFieldsOnly = false;
    bool UseGammaCorrection = true;
    bool IgnoreICCProfiles = false;
    TEnginePathCombineMode PathCombineMode = TEnginePathCombineMode::cmNormalPaths;
    bool DirectFonts = false;
    uintptr_t ProgressWindow = 0;
    int ProgressMessage = 0;
    int ProgressData = 0;
};

inline void InitGDIPlusSettings(TGDIPlusSettings& settings) {
    settings = {};
}

}  // namespace quorio::pdf
