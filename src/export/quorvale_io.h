// The object behind an instance handle. It holds only what must last from one call to the next, which is scanning:
// the scanner, the host's callback, and whether pages are there to be polled for.
//
// Every call that reaches the scanner passes on its failures: `Exception` "No scanner was found", "The scanner is
// busy" while another scan runs or after `Shutdown`, "A scanner event cannot wait for the next one" for a call made
// from within the scanner's callback, or what the device says.

#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "export/scanning/negotiation.h"
#include "image/core/dib.h"
#include "platform/scanner/scanner.h"

namespace quorio {

/// Owns the page that it receives. What it throws is dropped, and the scan goes on.
using TScannerCallback = void (*)(DIBHandle page);

/// Nothing stands for the scanner's own current settings.
using ScanSettings = std::optional<TCurrentScannerParams>;

/// What the library says of itself.
std::string AboutText();

class TQuorvaleIO {
public:
    TQuorvaleIO(std::string text1, std::string text2) : FText1(std::move(text1)), FText2(std::move(text2)) {}

    /// Shows the about text in a message box.
    void DblClick() const;

    void SelectScanner() { FScanner.SelectSource(); }
    /// Kept until another is set; null hands pages to `GetNextAsyncScannedImage` or `ScanImage` instead.
    void SetScannerCallback(TScannerCallback callback) { FCallback = callback; }
    std::string GetScannerName() const { return FScanner.ProductName(); }
    int GetScannerStatus() const { return static_cast<int>(FScanner.State()); }

    /// Scans all pages into the callback if there is one, and else one page, which it returns. A failure after a page
    /// has arrived returns that page instead.
    DIBHandle ScanImage(ScanSettings settings);

    /// Starts scanning all pages. They go to the callback or to `GetNextAsyncScannedImage`.
    void ScanImageAsync(ScanSettings settings);

    /// 0 when the scan is over, or was not an asynchronous one.
    DIBHandle GetNextAsyncScannedImage();

    /// Handles one event if one comes in time, and tells whether the scan goes on.
    bool ProcessScannerEvents(std::chrono::milliseconds timeout);

    /// Ends the scan, and with it the calls that other threads are waiting in.
    void Shutdown() { FScanner.Shutdown(); }

private:
    void StartScan(ScanSettings settings, bool asynchronous);

    /// Hands the page to the callback or, without one, puts it into `kept`.
    void OnImageReady(platform::ScannedPage page, platform::ScannedPage& kept) const;

    std::string FText1;
    std::string FText2;
    std::atomic<TScannerCallback> FCallback = nullptr;
    std::atomic<bool> FAnsyncScanning = false;
    platform::Scanner FScanner;
};

}  // namespace quorio
