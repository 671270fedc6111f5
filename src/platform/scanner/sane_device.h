// Scanners as SANE presents them: a list of devices, each with named options and a stream of frames.

#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scanner/page_assembler.h"

namespace quorio::platform {

struct ScannerInfo {
    std::string Id;           ///< what SANE opens it by
    std::string ProductName;  ///< what a person knows it by
};

/// Keeps SANE running while any such object lives.
class SaneSession {
public:
    SaneSession();
    ~SaneSession();

    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    std::vector<ScannerInfo> Scanners() const;

    /// The scanner that the user has made SANE's default, else the first. Throws when there is none.
    ScannerInfo DefaultScanner() const;
};

class SaneDevice {
public:
    struct Range {
        double Min;
        double Max;
    };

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

    /// The frames of the next page; none when the feeder is empty or `cancelled` turns true. Throws for a failure.
    std::vector<RawFrame> ReadPage(const std::atomic<bool>& cancelled);

private:
    struct Option;

    std::optional<Option> Find(std::string_view name) const;
    bool ReadFrameData(RawFrame& frame, const std::atomic<bool>& cancelled);

    SaneSession FSession;
    void* FHandle = nullptr;
};

}  // namespace quorio::platform
