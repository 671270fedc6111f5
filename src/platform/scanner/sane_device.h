// Scanners as SANE presents them: a list of devices, each with named options and a stream of frames.
//
// SANE promises nothing about threads, and drivers keep state that all their devices share: the virtual one hands
// each new reading thread its device through one place for all, and switches what the process does on SIGPIPE; real
// ones share their USB or network links. So every call into a driver, from any instance of the library, holds one
// process-wide lock. A scan holds it for one call at a time, a read of at most one buffer, and from a frame's start
// until its first data, when the driver's thread has surely found its device; it waits for a driver that can signal
// data without it. That keeps each scanner about as fast as it is alone, where whole scans one after another would make
// a fast scanner wait for the whole batch of a slow one, or for a host that is slow to take its pages. No call into a
// driver lets SIGPIPE end the process, and a read that brings no data for the silence limit cancels the scan.
//
// A failure is an `Exception` that says what was tried and then what the driver answered, as "Cannot open the scanner:
// ..." does.

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scanner/page_assembler.h"

namespace quorio::platform {

/// How long a scan waits for the next data before it gives the scanner up.
inline constexpr std::chrono::seconds kSilenceLimit{60};

/// Sets that limit for the whole process, so that a test need not wait a minute.
void SetSilenceLimit(std::chrono::milliseconds limit);

/// From now on a write to a closed pipe or socket on this thread fails instead of ending the process. Threads that
/// this one starts, a driver's among them, inherit that.
void BlockBrokenPipeSignal();

/// Held over every call into a driver.
class BackendCall;

struct ScannerInfo {
    std::string Id;           ///< what SANE opens it by
    std::string ProductName;  ///< what a person knows it by
};

/// Keeps SANE running while any such object lives.
class SaneSession {
public:
    /// Throws "Cannot start the scanner drivers: ..." when SANE does not start.
    SaneSession();
    ~SaneSession();

    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    /// Throws "Cannot list the scanners: ...".
    std::vector<ScannerInfo> Scanners() const;

    /// The scanner that the user has made SANE's default, else the first. Throws as `Scanners` does, and `Exception`
    /// "No scanner was found" when there is none.
    ScannerInfo DefaultScanner() const;
};

class SaneDevice {
public:
    struct Range {
        double Min;
        double Max;
    };

    /// Throws "Cannot open the scanner: ...", and as `SaneSession` does.
    explicit SaneDevice(const std::string& id);
    ~SaneDevice();

    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    // An option that is missing, inactive or of another type gives nothing, and cannot be set.

    std::optional<double> Number(std::string_view option) const;
    std::optional<Range> RangeOf(std::string_view option) const;
    bool IsInMillimetres(std::string_view option) const;

    /// Sets the nearest value that the option allows.
    bool SetNumber(std::string_view option, double value);

    std::optional<std::string> Text(std::string_view option) const;
    std::vector<std::string> ChoicesOf(std::string_view option) const;
    bool SetText(std::string_view option, std::string value);

    /// The frames of the next page; none when the feeder is empty or `cancelled` turns true. Throws "Cannot start the
    /// scan: ..." and "The scan failed: ..." for what the driver reports, "The scan was cancelled: the scanner stopped
    /// answering" when it sends nothing for the silence limit, "The scanner sent data of an impossible size" and "The
    /// scanner sent an image of an unknown format" for what makes no sense, and `ELimitError` "The scanned page is too
    /// large". A driver that cannot signal its data is watched, from its first read on, by a thread of the device's;
    /// throws `EOSError` "Cannot watch the scanner: ..." when that thread cannot be started.
    std::vector<RawFrame> ReadPage(const std::atomic<bool>& cancelled);

private:
    struct Option;
    class ReadWatchdog;

    /// The caller holds the lock over calls into the driver.
    std::optional<Option> Find(std::string_view name) const;

    /// `starting` is the lock of the frame's start, which this lets go once data has come.
    bool ReadFrameData(RawFrame& frame, std::optional<BackendCall>& starting, const std::atomic<bool>& cancelled);

    SaneSession FSession;
    void* FHandle = nullptr;
    std::unique_ptr<ReadWatchdog> FWatchdog;  ///< for drivers that cannot signal data, made on their first read
};

}  // namespace quorio::platform
