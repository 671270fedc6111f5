// The scanning exports.

#include <algorithm>
#include <chrono>
#include <string>

#include "base/files.h"
#include "export/frame.h"
#include "export/scanning/negotiation.h"
#include "quorio/host.h"

using namespace quorio;

namespace {

// Each kind of scan is a way to get its settings. They are made inside the frame, because reading a file can fail.

auto CurrentSettings() {
    return [] { return ScanSettings(); };
}

// The closure holds a copy of the parameters, not the caller's braced temporary. Running it also
// drops a stored parameter text, which would otherwise win over these numbers.
auto SettingsOf(const ScanParameters& parameters) {
    return [=] { return StoreScanParameters(parameters); };
}

// Only the pointer is captured. The name is read when the closure runs, which is before the export
// returns, so the host's string need not outlast the call.
auto SettingsInFile(const char* fileName) {
    return [=] {
        const std::string name = HostText(fileName);
        return AboutFile("the scan parameters", name, [&] { return StoreScanParameterText(ReadFile(name)); });
    };
}

// A text of one line is a title alone: the line loop in `OnNegotiation` starts at the second, and
// the explicit parameters are not applied either.
auto SettingsInText(const char* text) {
    return [=] { return StoreScanParameterText(HostText(text)); };
}

template <class Settings>
quorio_image Scan(quorio_instance io, Settings settings) {
    // `settings()` runs before `ScanImage` is entered, so a text that is refused ends the call
    // with no scan started.
    return WithInstance(io, [&](TQuorvaleIO& instance) { return instance.ScanImage(settings()); });
}

template <class Settings>
int StartScan(quorio_instance io, Settings settings) {
    WithInstance(io, [&](TQuorvaleIO& instance) { instance.ScanImageAsync(settings()); });
    return 0;
}

}  // namespace

void IO_SelectScanner(quorio_instance io, uintptr_t /*window*/) {
    WithInstance(io, [](TQuorvaleIO& instance) { instance.SelectScanner(); });
}

void IO_SetScannerCallback(quorio_instance io, quorio_scanner_callback callback) {
    WithInstance(io, [&](TQuorvaleIO& instance) { instance.SetScannerCallback(callback); });
}

// Returns the length without the closing null. A host can pass a null buffer to learn it, and then
// needs room for one more: a name of 5 characters gives 5 and writes 6 bytes.
int IO_GetScannerName(quorio_instance io, char* buffer) {
    return WithInstance(io, [&](TQuorvaleIO& instance) {
        // Emptied first, so that the host finds an empty string here if asking for the name
        // throws.
        if (buffer) *buffer = '\0';
        const std::string name = instance.GetScannerName();
        if (buffer) std::copy_n(name.c_str(), name.size() + 1, buffer);
        return static_cast<int>(name.size());
    });
}

int IO_GetScannerStatus(quorio_instance io) {
    return WithInstance(io, [](TQuorvaleIO& instance) { return instance.GetScannerStatus(); });
}

quorio_image IO_ScanImage(quorio_instance io, uintptr_t /*window*/) {
    return Scan(io, CurrentSettings());
}

quorio_image IO_ScanImageWithParameters(quorio_instance io, int bits, int resolution, int contrast, int brightness,
                                        double width, double height, int feeder, int duplex) {
    // The braces fill `ScanParameters` by position, so the order must be that of its fields; two
    // swapped integers would still compile.
    return Scan(io, SettingsOf({bits, resolution, contrast, brightness, width, height, feeder, duplex}));
}

quorio_image IO_ScanImageTSPFile(quorio_instance io, const char* fileName) {
    return Scan(io, SettingsInFile(fileName));
}

quorio_image IO_ScanImageTSPRaw(quorio_instance io, const char* text) {
    return Scan(io, SettingsInText(text));
}

int IO_ScanImageAsync(quorio_instance io, uintptr_t /*window*/) {
    return StartScan(io, CurrentSettings());
}

int IO_ScanImageAsyncWithParameters(quorio_instance io, int bits, int resolution, int contrast, int brightness,
                                    double width, double height, int feeder, int duplex) {
    return StartScan(io, SettingsOf({bits, resolution, contrast, brightness, width, height, feeder, duplex}));
}

int IO_ScanImageAsyncTSPFile(quorio_instance io, const char* fileName) {
    return StartScan(io, SettingsInFile(fileName));
}

int IO_ScanImageAsyncTSPRaw(quorio_instance io, const char* text) {
    return StartScan(io, SettingsInText(text));
}

quorio_image IO_GetNextAsyncScannedImage(quorio_instance io) {
    return WithInstance(io, [](TQuorvaleIO& instance) { return instance.GetNextAsyncScannedImage(); });
}

int quorio_process_scanner_events(quorio_instance io, int timeoutMs) {
    return WithInstance(io, [&](TQuorvaleIO& instance) {
        // A negative timeout counts as 0, so -1 means no wait, not an endless one.
        return instance.ProcessScannerEvents(std::chrono::milliseconds(std::max(timeoutMs, 0))) ? 1 : 0;
    });
}
