// Capabilities in terms of SANE's well-known options.
//
// SANE fixes the names of those options but hardly their values: a feeder is whichever choice of "source" has a word
// like "ADF" in it, and brightness has whatever range the driver likes. So choices are recognised by their words, and
// ranges are mapped end to end.

#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scanner/sane_device.h"
#include "platform/scanner/source.h"

namespace quorio::platform {

class SaneSource final : public ScannerSource {
public:
    /// Throws as `SaneDevice` does.
    SaneSource(const std::string& id, int transferCount) : FDevice(id), FTransferCount(transferCount) {}

    std::optional<CapabilityValue> GetCapability(Capability capability) override;
    bool SetCapability(Capability capability, const CapabilityValue& value) override;
    bool SetImageLayout(const ScanFrame& frame) override;

    /// Scans until the transfer count is reached, the feeder runs out or `cancelled` turns true. The glass holds one
    /// page, however many were asked for. Throws as `SaneDevice::ReadPage` and `AssemblePage` do, and `Exception` "The
    /// document feeder is empty" for a feeder that is empty from the start; passes on what `deliver` throws.
    void ScanPages(const std::atomic<bool>& cancelled, const std::function<void(ScannedPage)>& deliver);

private:
    std::optional<double> GetNumber(Capability capability) const;
    bool SetNumber(Capability capability, double value);

    std::optional<double> PixelType() const;
    bool SetPixelType(int pixelType);

    std::optional<double> Resolution(std::string_view axisOption) const;
    bool SetResolution(Capability axis, double dpi);

    std::optional<double> UnitsPerInch(std::string_view edgeOption) const;
    std::optional<double> PhysicalSize(std::string_view edgeOption) const;
    bool SetExtent(std::string_view startOption, std::string_view endOption, double start, double end);

    bool UsesFeeder() const;
    std::optional<double> Duplex() const;
    bool SetDuplex(bool enabled);
    bool ChoosePaperPath(bool feeder, bool duplex);

    SaneDevice FDevice;
    int FTransferCount;
    std::optional<ScanFrame> FFrame;
};

}  // namespace quorio::platform
