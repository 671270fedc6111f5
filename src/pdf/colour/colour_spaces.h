// The special colour spaces, whose values need more than the colour manager's formulas to become a colour.
//
// Each reads the array that describes it. A description that is damaged is no error: the space then gives black, or
// white for an Indexed one. Reading follows references, and passes on what the lookup throws (see object.h); an
// Indexed table that would decode too large throws `ELimitError`. A space copies what it reads, and keeps nothing of
// the array.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/colour/colour_manager.h"
#include "pdf/colour/function.h"

namespace quorio::pdf {

class TPDFArray;

/// The name that a colour space is or begins with; for ICCBased, that of the device space which stands in for it.
/// The view is borrowed from a name object of the space's store, or is a constant.
std::string_view PlainSpaceName(TPDFObject* space);

/// The sRGB profile that PDF/A documents embed; see BuiltInSRGBProfile.
const std::string& GetSRGBProfile();

class TPDFLabColorSpace {
public:
    void LoadFromArray(const TPDFArray& source);

    /// Leaves this space's white point and range in a simple manager.
    TColor GetColor(const TPDFLabColor& input, TPDFColorManager& manager) const;

    /// An image sample from 0 to `maxInput` as a value of a* or b*.
    double ScaleA(int input, double maxInput) const {
        return FLabRange[0] + (FLabRange[1] - FLabRange[0]) * input / maxInput;
    }
    double ScaleB(int input, double maxInput) const {
        return FLabRange[2] + (FLabRange[3] - FLabRange[2]) * input / maxInput;
    }

private:
    std::array<double, 3> FWhitePoint{};
    std::array<double, 4> FLabRange{};
};

/// Named inks. A function, the tint transform, turns their amounts into a colour of an alternate space that we know.
/// The space keeps a pointer to the manager that it is built with, which must outlive it.
class TintedColorSpace {
public:
    const std::string& Alternate() const { return FAlternate; }
    const std::string& ResName() const { return FResName; }

    /// The inks of the latest colour, where the alternate space is CMYK. A colour whose tint transform is missing or
    /// gives no four values leaves the inks of the colour before, or zeros.
    const TPDFCMYKColor& CMYKColor() const { return FCMYKColor; }

    /// The PostScript that sets the latest colour which was not asked for `fast`.
    const std::string& ResultName() const { return FResultName; }

protected:
    explicit TintedColorSpace(const TPDFColorManager& manager) : FColorManager(&manager) {}

    /// For a colour that was converted before.
    void SetResult(const TPDFCMYKColor& inks, const std::string* text) {
        FCMYKColor = inks;
        if (text != nullptr) FResultName = *text;
    }

    void Load(const TPDFArray& source, std::string_view resName);

    /// `fullTints` are those at which the PostScript text describes the inks.
    TColor Convert(std::span<const double> tints, std::span<const double> fullTints, bool fast);

    std::string FInkNames;

private:
    std::string CustomInkText(std::span<const double> tints, std::span<const double> fullTints);

    const TPDFColorManager* FColorManager;
    std::string FAlternate;
    std::string FResName;
    std::unique_ptr<TPDFFunction> FTintTransform;
    TPDFDoubleArray FOutputs;
    TPDFCMYKColor FCMYKColor;
    std::string FResultName;
};

class TPDFSeparationColorSpace : public TintedColorSpace {
public:
    explicit TPDFSeparationColorSpace(const TPDFColorManager& manager) : TintedColorSpace(manager) {}

    void LoadFromArray(const TPDFArray& source, std::string_view resName = "");
    const std::string& SeparationName() const { return FInkNames; }

    /// Throws `EMathError` for an arithmetic fault of the tint transform, and `EFunctionCost` as function.h says.
    TColor GetColor(double tint, bool fast = true);
};

class TPDFDeviceNColorSpace : public TintedColorSpace {
public:
    explicit TPDFDeviceNColorSpace(const TPDFColorManager& manager) : TintedColorSpace(manager) {}

    void LoadFromArray(const TPDFArray& source, std::string_view resName = "");
    int ComponentCount() const { return FComponentCount; }

    /// "[Cyan,Gold]"
    const std::string& ColorNames() const { return FInkNames; }

    /// Throws as TPDFSeparationColorSpace::GetColor does. A single tint is taken to three decimals: those that agree
    /// so far get the colour of the first of them, which spares the transform for repeated tints. The cache is kept
    /// until LoadFromArray, or until it outgrows its bound.
    TColor GetColor(std::span<const double> tints, bool fast = true);

private:
    struct CachedColour {
        std::vector<double> Tints;  ///< those of the first call, to which the entry belongs
        TColor Colour;
        TPDFCMYKColor Inks;
        std::string Text;  ///< empty until a call that is not `fast` asks for it
    };
    /// A cache that outgrows its bound starts afresh.
    static constexpr size_t kMostCachedColours = 1000;

    int FComponentCount = 0;
    std::unordered_map<std::string, CachedColour> FCache;
};

class TPDFIndexedColorSpace {
public:
    /// A space made without a manager gives white over a Separation or DeviceN base.
    TPDFIndexedColorSpace() = default;
    /// The manager converts the inks of a Separation or DeviceN base; it must outlive the space.
    explicit TPDFIndexedColorSpace(const TPDFColorManager& inkManager) : FInkManager(&inkManager) {}

    void LoadFromArray(const TPDFArray& source);

    const std::string& BaseColorSpace() const { return FBaseColorSpace; }
    int HiVal() const { return FHiVal; }
    const std::string& ColorTable() const { return FColorTable; }

    /// White unless the base is grey, RGB, CMYK or (for a space made with a manager) inks, and the table holds the
    /// entry. The bytes of an entry over inks are their tints, from 0 to 255; the base's tint transform may throw as
    /// TPDFSeparationColorSpace::GetColor does.
    TColor GetColor(uint8_t index, const TPDFColorManager& manager);

private:
    size_t EntrySize() const;

    const TPDFColorManager* FInkManager = nullptr;
    std::unique_ptr<TPDFSeparationColorSpace> FSeparationBase;
    std::unique_ptr<TPDFDeviceNColorSpace> FDeviceNBase;
    std::string FBaseColorSpace;
    int FHiVal = 0;
    std::string FColorTable;
};

}  // namespace quorio::pdf
