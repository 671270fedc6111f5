// An open scanner as its user negotiates with it: a set of *capabilities*, known by the numbers that the TWAIN
// standard gives them, because that is how users' stored parameter texts name them.

#pragma once

#include <optional>
#include <string>
#include <variant>

namespace quorio::platform {

/// Any other number may be cast to this; it is then not supported.
enum class Capability {
    TransferCount = 1,  ///< pages to scan; `kAllPages` for as many as there are
    PixelType = 257,
    Units = 258,
    Author = 4096,
    FeederEnabled = 4098,
    DuplexEnabled = 4115,
    Brightness = 4353,  ///< -1000 to 1000
    Contrast = 4355,    ///< -1000 to 1000
    PhysicalWidth = 4369,
    PhysicalHeight = 4370,
    XResolution = 4376,
    YResolution = 4377,
    BitOrder = 4380,
    PixelFlavor = 4383,
    PlanarChunky = 4384,
    SupportedSizes = 4386,
    Threshold = 4387,  ///< 0 to 255
    BitDepth = 4395,
};

inline constexpr int kAllPages = -1;

inline constexpr int kPixelTypeBlackWhite = 0;
inline constexpr int kPixelTypeGray = 1;
inline constexpr int kPixelTypeColour = 2;

inline constexpr int kUnitsInches = 0;
inline constexpr int kBitOrderHighFirst = 1;
inline constexpr int kPixelFlavorZeroIsBlack = 0;
inline constexpr int kChunkyPixels = 0;

/// A Boolean is the number 0 or 1.
using CapabilityValue = std::variant<double, std::string>;

/// The area to scan, in inches from the top left corner of the glass.
struct ScanFrame {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

/// A source throws nothing: what the scanner refuses or lacks comes back as false or nothing.
class ScannerSource {
public:
    virtual ~ScannerSource() = default;

    /// The current value; nothing when the capability is not supported.
    virtual std::optional<CapabilityValue> GetCapability(Capability capability) = 0;

    /// A number is brought to the nearest that the scanner offers. False when the scanner refuses.
    virtual bool SetCapability(Capability capability, const CapabilityValue& value) = 0;

    /// A frame without width or height reaches to the edge of the glass.
    virtual bool SetImageLayout(const ScanFrame& frame) = 0;
};

}  // namespace quorio::platform
