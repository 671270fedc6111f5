/*
 * Opens the graphics library for one user and converts images with it. Open loads the binding,
 * decides through MustStart whether the library has to be started, and starts it if so. The tokens
 * record how far the start got, and the destructor undoes exactly those steps. The image methods
 * call through the binding, which Open has found ready.
 */
#include "pdf/canvas/graphics_session.h"

#include "pdf/canvas/image_bytes_adapter.h"

namespace quorio::pdf {

using enum TGPStatus;

std::unique_ptr<GraphicsSession> GraphicsSession::Open(const TGDIPlusSettings& settings) {
    std::unique_ptr<GraphicsSession> session(new GraphicsSession);
    if (session->FBinding.GDIPlusLoad(settings.FileName, settings.DLLAllowPiggyBack) != TGDIPlusStatus::gpReady) {
        return nullptr;
    }
    // Returning null destroys the session, so the destructor also cleans up after a start that got
    // only halfway.
    if (session->MustStart(settings.DLLStartup) && !session->Start(settings.DLLSuppressBackgroundThread))
        return nullptr;
    return session;
}

GraphicsSession::~GraphicsSession() {
    // Undone in the reverse order of Start: the hook goes first, while the library is still
    // running.
    if (FThreadToken) FStartupOutput.NotificationUnhook(*FThreadToken);
    if (FToken) FBinding.GdiplusShutdown(*FToken);
}

bool GraphicsSession::MustStart(TGDIPlusDLLStartup startup) const {
    using enum TGDIPlusDLLStartup;
    // Asking for the BMP encoder serves as a probe: finding none is taken to mean that the library
    // is not running.
    const bool isRunning = EncoderOf("image/bmp") != ImageEncoder::None;
    // A library that is not running is started even with dsNever. With dsNotIfPiggyback, one that
    // this session loaded itself is started even if it is running already.
    return !isRunning || startup == dsAlways || (startup == dsNotIfPiggyback && !FBinding.PiggyBack());
}

bool GraphicsSession::Start(bool suppressBackgroundThread) {
    uint32_t token = 0;
    if (FBinding.GdiplusStartup(token, suppressBackgroundThread ? &FStartupOutput : nullptr) != gsOk) return false;
    // Kept before the hook is tried, so that a failing hook still leads to a shutdown.
    FToken = token;
    if (!suppressBackgroundThread) return true;
    // A caller that suppresses the background thread has to install the notification hook itself,
    // using the functions that the startup put into FStartupOutput.
    if (FStartupOutput.NotificationHook(token) != gsOk) return false;
    FThreadToken = token;
    return true;
}

ImageEncoder GraphicsSession::EncoderOf(std::string_view format) const {
    ImageEncoder encoder = ImageEncoder::None;
    FBinding.GetEncoderClsid(format, encoder);
    return encoder;
}

std::optional<platform::GpImage> GraphicsSession::LoadImage(Stream& stream, int page, bool useICM) const {
    TImageBytesStreamAdapter bytes(stream);
    platform::GpImage image;
    const auto load = useICM ? FBinding.GdipLoadImageFromStreamICM : FBinding.GdipLoadImageFromStream;
    // A page of 1 or less selects nothing and keeps the frame that is active after loading.
    if (load(bytes, image) != gsOk || (page > 1 && FBinding.SelectImagePage(image, page) != gsOk)) return std::nullopt;
    return image;
}

bool GraphicsSession::ConvertStream(Stream& input, Stream& output, ImageEncoder encoder) const {
    const auto image = LoadImage(input);
    return image && FBinding.GdipSaveImageToStream(*image, output, encoder) == gsOk;
}

bool GraphicsSession::ConvertFile(const std::string& inputFile, const std::string& outputFile,
                                  ImageEncoder encoder) const {
    platform::GpImage image;
    return FBinding.GdipLoadImageFromFile(inputFile, image) == gsOk &&
           FBinding.GdipSaveImageToFile(image, outputFile, encoder) == gsOk;
}

}  // namespace quorio::pdf
