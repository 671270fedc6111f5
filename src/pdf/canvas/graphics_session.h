// The graphics library, loaded and running for as long as one canvas or converter needs it, and the conversions of
// image files that it offers.

#pragma once

#include <memory>
#include <string>

#include "pdf/canvas/drawing_settings.h"
#include "pdf/canvas/graphics_binding.h"

namespace quorio::pdf {

/// Holds the library for as long as it lives, and shuts it down at its end if it started it. Nothing here throws: what
/// fails gives null, none or false.
class GraphicsSession {
public:
    /// Loads and starts the library as the settings say; null when that fails.
    static std::unique_ptr<GraphicsSession> Open(const TGDIPlusSettings& settings);
    ~GraphicsSession();

    const TEngineGDIPlus& Binding() const { return FBinding; }

    /// `None` when there is no encoder of that MIME type.
    ImageEncoder EncoderOf(std::string_view format) const;

    /// Reads the whole stream, from its start wherever it is positioned, and leaves the position anywhere. `page`
    /// counts from 1. None for data that is no image it can read, or has no such page.
    std::optional<platform::GpImage> LoadImage(Stream& stream, int page = 1, bool useICM = false) const;

    /// These write nothing when they cannot read the input. The stream is written at its position; the file is replaced
    /// as a whole.
    bool ConvertStream(Stream& input, Stream& output, ImageEncoder encoder) const;
    bool ConvertFile(const std::string& inputFile, const std::string& outputFile, ImageEncoder encoder) const;

private:
    GraphicsSession() = default;

    bool MustStart(TGDIPlusDLLStartup startup) const;
    bool Start(bool suppressBackgroundThread);

    TEngineGDIPlus FBinding;
    std::optional<uint32_t> FToken;  ///< when this session started the library
    std::optional<uint32_t> FThreadToken;
    platform::TGdiplusStartupOutput FStartupOutput;
};

}  // namespace quorio::pdf
