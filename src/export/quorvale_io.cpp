/*
 * Runs the scans of one instance and turns the pages that arrive into handles for the host. Both
 * kinds of scan begin in `StartScan`, which passes a request to `FScanner`; the pages are then
 * delivered through `ProcessEvents`. A page goes to the callback when one is set, and otherwise to
 * the caller that is polling. So an asynchronous scan needs calls that keep the events moving
 * after it has started.
 */
#include "export/quorvale_io.h"

#include "platform/dialogs/dialogs.h"

namespace quorio {
namespace {

using platform::ScannedPage;

// Registering takes the page over and gives the handle by which the host knows it. No page gives
// 0.
DIBHandle HandOver(ScannedPage page) {
    return page ? platform::GlobalRegister(std::move(page)) : 0;
}

void CallHost(TScannerCallback callback, ScannedPage page) {
    // Registered outside the `try`, so a failure to make the handle is still reported; only what
    // the callback throws is swallowed.
    const DIBHandle handle = HandOver(std::move(page));
    try {
        callback(handle);
    } catch (...) {
        // The host's trouble with one page is no reason to leave the others in the feeder.
    }
}

}  // namespace

std::string AboutText() {
    return "Quorvale Imaging Library " QUORIO_VERSION;
}

void TQuorvaleIO::DblClick() const {
    platform::ShowMessageBox(AboutText());
}

DIBHandle TQuorvaleIO::ScanImage(ScanSettings settings) {
    StartScan(std::move(settings), false);
    ScannedPage last;
    try {
        // Runs until the scanner has no more to process. With a callback `last` stays empty, so
        // the result is 0 and an error is thrown on.
        while (FScanner.ProcessEvents([&](ScannedPage page) { OnImageReady(std::move(page), last); })) {
        }
    } catch (const std::exception&) {
        if (!last) throw;  // a page that did arrive is not thrown away
    }
    return HandOver(std::move(last));
}

void TQuorvaleIO::ScanImageAsync(ScanSettings settings) {
    StartScan(std::move(settings), true);
}

DIBHandle TQuorvaleIO::GetNextAsyncScannedImage() {
    // Polling gives pages only for a scan that was started as asynchronous.
    if (!FAnsyncScanning) return 0;
    ScannedPage next;
    while (!next && FScanner.ProcessEvents([&](ScannedPage page) { OnImageReady(std::move(page), next); })) {
    }
    return HandOver(std::move(next));
}

bool TQuorvaleIO::ProcessScannerEvents(std::chrono::milliseconds timeout) {
    // Without a callback, a page stays with the scanner until it is polled for.
    const TScannerCallback callback = FCallback;
    if (!callback) return FScanner.ProcessEvents(nullptr, timeout);
    return FScanner.ProcessEvents([&](ScannedPage page) { CallHost(callback, std::move(page)); }, timeout);
}

void TQuorvaleIO::StartScan(ScanSettings settings, bool asynchronous) {
    // A plain scan returns a single handle, so it asks for one page. A callback or later polling
    // can take them all.
    platform::ScanRequest request{.NumImagesToScan = asynchronous || FCallback ? platform::kAllPages : 1};
    if (settings) {
        // The settings move into the function, which may be called when this one has already
        // returned.
        request.OnNegotiation = [wanted = std::move(*settings)](auto& source) { OnNegotiation(source, wanted); };
    }
    FScanner.Acquire(std::move(request));
    // Set only after `Acquire`, so a scan that fails to start leaves the former mode in place.
    FAnsyncScanning = asynchronous;
}

void TQuorvaleIO::OnImageReady(ScannedPage page, ScannedPage& kept) const {
    if (const TScannerCallback callback = FCallback) return CallHost(callback, std::move(page));
    kept = std::move(page);
}

}  // namespace quorio
