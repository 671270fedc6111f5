// The graphics layer as a library that is bound at run time: a module with named entry points that answer with a
// status and never throw.
//
// The module is built in, and the loader opens no file. Paths, pens, brushes, regions and matrices are plain values
// here, so the entry points that would make, change and delete them have no callers, and neither have those for
// metafiles and image properties: all of these answer `gsNotImplemented`.
//
// An entry point answers `gsOutOfMemory` when memory runs out and `gsGenericError` for any other failure; what it would
// have given back through a reference is then as it was.

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/stream.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_file.h"

// clang-format off
#define QUORIO_GRAPHICS_ENTRY_POINTS(SERVED, UNSERVED) \
    SERVED(GdiplusStartup) SERVED(GdiplusShutdown) SERVED(GdipCreateFromHDC) SERVED(GdipSetSmoothingMode) \
    SERVED(GdipSetPixelOffsetMode) SERVED(GdipSetInterpolationMode) SERVED(GdipSetCompositingMode) \
    SERVED(GdipGetClip) SERVED(GdipSetClipRegion) SERVED(GdipSetClipPath) SERVED(GdipGetVisibleClipBounds) \
    SERVED(GdipFillPath) SERVED(GdipDrawPath) SERVED(GdipDrawDriverString) SERVED(GdipDrawImagePoints) \
    SERVED(GdipLoadImageFromStream) SERVED(GdipLoadImageFromStreamICM) SERVED(GdipLoadImageFromFile) \
    SERVED(GdipSaveImageToStream) SERVED(GdipSaveImageToFile) SERVED(GdipImageGetFrameCount) \
    SERVED(GdipImageSelectActiveFrame) SERVED(GdipGetImageEncoders) \
    UNSERVED(GdipDeleteGraphics) UNSERVED(GdipSetCompositingQuality) UNSERVED(GdipSetPageUnit) \
    UNSERVED(GdipGetImageGraphicsContext) UNSERVED(GdipGraphicsClear) UNSERVED(GdipCreateRegion) \
    UNSERVED(GdipDeleteRegion) UNSERVED(GdipCreatePath) UNSERVED(GdipDeletePath) UNSERVED(GdipAddPathLine) \
    UNSERVED(GdipClosePathFigure) UNSERVED(GdipAddPathBezier) UNSERVED(GdipSetPathFillMode) \
    UNSERVED(GdipStartPathFigure) UNSERVED(GdipGetPointCount) UNSERVED(GdipGetPathWorldBounds) \
    UNSERVED(GdipCreatePath2) UNSERVED(GdipCreateSolidFill) UNSERVED(GdipDeleteBrush) UNSERVED(GdipCreateLineBrush) \
    UNSERVED(GdipSetLinePresetBlend) UNSERVED(GdipSetLineTransform) UNSERVED(GdipCreateTexture2) \
    UNSERVED(GdipSetTextureTransform) UNSERVED(GdipMultiplyTextureTransform) UNSERVED(GdipScaleTextureTransform) \
    UNSERVED(GdipCreatePen1) UNSERVED(GdipDeletePen) UNSERVED(GdipSetPenDashArray) UNSERVED(GdipSetPenDashOffset) \
    UNSERVED(GdipSetPenLineJoin) UNSERVED(GdipSetPenStartCap) UNSERVED(GdipSetPenEndCap) \
    UNSERVED(GdipSetPenMiterLimit) UNSERVED(GdipSetPenDashCap197819) UNSERVED(GdipSetPenTransform) \
    UNSERVED(GdipGetPenTransform) UNSERVED(GdipGetMatrixElements) UNSERVED(GdipSetMatrixElements) \
    UNSERVED(GdipResetPenTransform) UNSERVED(GdipScalePenTransform) UNSERVED(GdipSetWorldTransform) \
    UNSERVED(GdipGetWorldTransform) UNSERVED(GdipDisposeImage) UNSERVED(GdipDrawImageRect) \
    UNSERVED(GdipDrawImagePointsRect) UNSERVED(GdipDrawImageI) UNSERVED(GdipDrawImageRectI) \
    UNSERVED(GdipDrawImagePointRectI) UNSERVED(GdipGetImageDimension) UNSERVED(GdipGetImageWidth) \
    UNSERVED(GdipGetImageHeight) UNSERVED(GdipGetImageHorizontalResolution) UNSERVED(GdipGetImageVerticalResolution) \
    UNSERVED(GdipGetImagePixelFormat) UNSERVED(GdipImageGetFrameDimensionsCount) \
    UNSERVED(GdipImageGetFrameDimensionsList) UNSERVED(GdipSetImageAttributesColorKeys) \
    UNSERVED(GdipCreateImageAttributes) UNSERVED(GdipDisposeImageAttributes) \
    UNSERVED(GdipSetImageAttributesColorMatrix) UNSERVED(GdipGetImageEncodersSize) \
    UNSERVED(GdipGetEncoderParameterListSize) UNSERVED(GdipGetEncoderParameterList) UNSERVED(GdipGetPropertyItem) \
    UNSERVED(GdipSetPropertyItem) UNSERVED(GdipGetPropertyCount) UNSERVED(GdipGetAllPropertyItems) \
    UNSERVED(GdipRecordMetafileFileName) UNSERVED(GdipRecordMetafileStream) UNSERVED(GdipCreateBitmapFromGraphics) \
    UNSERVED(GdipCreateBitmapFromScan0) UNSERVED(GdipCreateBitmapFromGdiDib) UNSERVED(GdipCreateBitmapFromHBITMAP) \
    UNSERVED(GdipBitmapSetResolution) UNSERVED(GdipCreateMatrix2) UNSERVED(GdipInvertMatrix) \
    UNSERVED(GdipCreateFontFromDC)
// clang-format on

namespace quorio::platform {

enum class TGPStatus {
    gsOk,
    gsGenericError,
    gsInvalidParameter,
    gsOutOfMemory,
    gsObjectBusy,
    gsInsufficientBuffer,
    gsNotImplemented,
    gsWin32Error,
    gsWrongState,
    gsAborted,
    gsFileNotFound,
    gsValueOverflow,
    gsAccessDenied,
    gsUnknownImageFormat,
    gsFontFamilyNotFound,
    gsFontStyleNotFound,
    gsNotTrueTypeFont,
    gsUnsupportedGdiplusVersion,
    gsGdiplusNotInitialized,
    gsPropertyNotFound,
    gsPropertyNotSupported,
    gsProfileNotFound,
};

/// What a user who suppresses the library's background thread calls after starting it and before shutting it down.
struct TGdiplusStartupOutput {
    TGPStatus (*NotificationHook)(uint32_t& token) = nullptr;
    void (*NotificationUnhook)(uint32_t token) = nullptr;
};

/// The bytes of an image file, which the library fetches by offset.
class IImageBytes {
public:
    virtual ~IImageBytes() = default;

    virtual size_t CountBytes() const = 0;

    /// The bytes stay where they are until they are unlocked.
    virtual std::string_view LockBytes(size_t count, size_t offset) = 0;
    virtual void UnlockBytes(const char* bytes) = 0;
};

/// A loaded image file.
struct GpImage {
    TBitmap ActiveFrame;
    int FrameCount = 0;
    std::string File;  ///< kept while there are other frames to select
};

struct ImageCodecInfo {
    std::string_view MimeType;
    ImageEncoder Clsid;
};

namespace graphics_api {

/// `output` is null unless the background thread is suppressed.
TGPStatus GdiplusStartup(uint32_t& token, TGdiplusStartupOutput* output);
TGPStatus GdiplusShutdown(uint32_t token);
TGPStatus GdipCreateFromHDC(const DrawingTarget& target, std::shared_ptr<Graphics>& graphics);

/// A mode that does not exist is refused.
TGPStatus GdipSetSmoothingMode(Graphics& graphics, SmoothingMode mode);
TGPStatus GdipSetPixelOffsetMode(Graphics& graphics, PixelOffsetMode mode);
TGPStatus GdipSetInterpolationMode(Graphics& graphics, InterpolationMode mode);
TGPStatus GdipSetCompositingMode(Graphics& graphics, CompositingMode mode);

TGPStatus GdipGetClip(const Graphics& graphics, Clip& region);
TGPStatus GdipSetClipRegion(Graphics& graphics, const Clip& region);
TGPStatus GdipSetClipPath(Graphics& graphics, const Path& path, FillRule rule);  ///< intersects
TGPStatus GdipGetVisibleClipBounds(const Graphics& graphics, BoxF& bounds);

TGPStatus GdipFillPath(Graphics& graphics, const Path& path, FillRule rule, const Brush& brush);
TGPStatus GdipDrawPath(Graphics& graphics, const Path& path, const Pen& pen, const Brush& brush);
TGPStatus GdipDrawDriverString(Graphics& graphics, std::span<const PlacedOutline> glyphs, FillRule rule,
                               const Brush& brush);
TGPStatus GdipDrawImagePoints(Graphics& graphics, const Picture& picture, const Matrix& toDevice);

TGPStatus GdipLoadImageFromStream(IImageBytes& source, GpImage& image);
TGPStatus GdipLoadImageFromStreamICM(IImageBytes& source, GpImage& image);
TGPStatus GdipLoadImageFromFile(const std::string& fileName, GpImage& image);
TGPStatus GdipSaveImageToStream(const GpImage& image, Stream& target, ImageEncoder encoder);
TGPStatus GdipSaveImageToFile(const GpImage& image, const std::string& fileName, ImageEncoder encoder);
TGPStatus GdipImageGetFrameCount(const GpImage& image, int& count);
TGPStatus GdipImageSelectActiveFrame(GpImage& image, int frame);
/// The encoders are a table that lasts for the life of the process.
TGPStatus GdipGetImageEncoders(std::span<const ImageCodecInfo>& encoders);

TGPStatus Unserved();

}  // namespace graphics_api

/// The entry points of a library by their names, with their types erased.
using Module = std::unordered_map<std::string_view, void (*)()>;

inline constexpr std::string_view kGraphicsLibraryName = "gdiplus.dll";

/// The module of that name, in any letter case; null for any other. It is loaded for as long as a result is held.
std::shared_ptr<const Module> LoadModule(std::string_view fileName);

/// The module, if somebody holds it at this moment; the result does not count as holding it.
const Module* FindLoadedModule(std::string_view fileName);

}  // namespace quorio::platform
