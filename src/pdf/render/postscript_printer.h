// A print job that is spooled as PostScript, which every print system of this platform accepts.

#pragma once

#include "base/stream.h"
#include "pdf/render/destinations.h"
#include "platform/graphics/postscript_file.h"

namespace quorio::pdf {

/// In points; US Letter unless told otherwise.
struct PrinterPaper {
    double Width = 612;
    double Height = 792;
    double DPI = 300;  ///< of pictures and of whatever is translucent
};

class PostScriptPrinter final : public TEnginePrinter {
public:
    /// The stream is kept, and must outlive the printer. Throws `ERangeError` for paper without area, and `ELimitError`
    /// for paper of too many pixels, as `PixelSize` does.
    explicit PostScriptPrinter(Stream& spool, const PrinterPaper& paper = {});

    double GetDPI() const override { return FDPI; }
    platform::DrawingTarget Canvas() override { return &FFile; }
    TPoint PageSize() const override { return FPageSize; }
    void NewPage() override { FFile.NewPage(); }

    /// Ends the last sheet and writes the job into the stream at its position. One that is never ended writes nothing.
    /// Passes on what making the file and writing the stream throw.
    void EndJob() { FSpool.Write(FFile.Finish()); }

private:
    Stream& FSpool;
    double FDPI;
    TPoint FPageSize;
    platform::PostScriptFile FFile;
};

}  // namespace quorio::pdf
