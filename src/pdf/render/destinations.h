// Where a rendering can go, and what each destination needs to be told.

#pragma once

#include <cstdint>
#include <functional>

#include "platform/graphics/graphics.h"

namespace quorio::pdf {

/// No metafiles are recorded on this system and there is no external renderer library, so rendering to `rdWMF`,
/// `rdEMF`, `rdEMFPlus` or one of the `rdVIZO` family throws `Exception`. The last do nothing while no library is
/// named.
enum class TPDFRenderDest : uint8_t {
    rdBitmap,
    rdWMF,
    rdEMF,
    rdEPS,
    rdPrinter,
    rdTextFunnel,
    rdImageList,
    rdEMFPlus,
    rdDeviceContext,
    rdHTML5,
    rdCairo,
    rdCairoBitmap,
    rdVIZO,
    rdVIZOBitmap,
    rdVIZOPrinter,
    rdVIZOMemory,
};

/// The place of a page on a device context. Nothing outside it is touched.
struct DeviceTarget {
    platform::Handle DeviceContext = 0;
    bool ErasePage = false;  ///< paint the page white first
    int OffsetX = 0;
    int OffsetY = 0;
};

enum class TPDFPageScaling : uint8_t { psNone, psFitToPaper, psShrinkLargePages };

struct TPDFPrintOptions {
    TPDFPageScaling PageScaling = TPDFPageScaling::psNone;
    bool AutoRotateCenter = false;     ///< turn the page a quarter if it then matches the paper, and centre it
    bool AutoRotateCenter180 = false;  ///< the same, turning the other way
};

/// How far a print job has come. The first three are the caller's own, from `TGDIPlusSettings`.
struct PrintProgress {
    uintptr_t Window = 0;
    int Message = 0;
    int Data = 0;
    int Value = 0;
};

/// A print job that is open.
class TEnginePrinter {
public:
    virtual ~TEnginePrinter() = default;

    virtual double GetDPI() const = 0;

    /// The sheet that is being printed, which starts white, and its size at that resolution. The target is borrowed
    /// from the printer, which it must not outlive.
    virtual platform::DrawingTarget Canvas() = 0;
    virtual TPoint PageSize() const = 0;

    /// Ends the sheet and starts the next.
    virtual void NewPage() = 0;

    /// Printing waits for it to return, and passes on what it throws.
    std::function<void(const PrintProgress&)> OnProgress;
};

}  // namespace quorio::pdf
