/*
 * Translates numeric capabilities into the named options of a SANE device, and scans pages with
 * the options so set. Drivers name and group their options differently, so modes and sources are
 * recognised by words in their names, and several lookups fall back from one option to another.
 * Settings are asked of the driver anew, since changing one may change others; the transfer count
 * and the wanted frame are kept here. `ScanPages` reads the resolution, then fetches, assembles
 * and delivers one page at a time.
 */
#include "platform/scanner/sane_source.h"

#include <algorithm>
#include <initializer_list>

#include "base/numbers.h"
#include "base/text.h"
#include "base/units.h"

namespace quorio::platform {
namespace {

using Range = SaneDevice::Range;

// The scales on which the capabilities are given; the driver's own ranges are converted to and
// from them.
constexpr Range kToneRange{-1000, 1000};
constexpr Range kLevelRange{0, 255};

// Only the choice is put in lower case, so the words must be given that way.
bool HasWord(std::string_view choice, std::initializer_list<std::string_view> words) {
    const std::string lowerCase = LowerCase(choice);
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return Contains(lowerCase, word); });
}

bool IsDuplex(std::string_view choice) {
    return HasWord(choice, {"duplex"});
}

// A duplex source counts as a feeder even when its name says nothing else, so no source is ever
// taken for duplex glass.
bool IsFeeder(std::string_view source) {
    return IsDuplex(source) || HasWord(source, {"adf", "feeder"});
}

// The first group that matches wins: "Gray Halftone" is black and white. An empty name, which
// stands for a missing option, matches none.
std::optional<int> PixelTypeOf(std::string_view mode) {
    if (HasWord(mode, {"lineart", "binary", "black", "halftone"})) return kPixelTypeBlackWhite;
    if (HasWord(mode, {"gray", "grey"})) return kPixelTypeGray;
    if (HasWord(mode, {"color", "colour"})) return kPixelTypeColour;
    return std::nullopt;
}

/// Sets the first choice that passes the test, unless the present one does.
template <class Test>
bool Choose(SaneDevice& device, std::string_view option, Test passes) {
    const std::optional<std::string> present = device.Text(option);
    // A present choice that passes is left alone, because setting an option may make the driver
    // change others.
    if (present && passes(*present)) return true;
    for (const std::string& choice : device.ChoicesOf(option)) {
        if (passes(choice)) return device.SetText(option, choice);
    }
    return false;
}

/// An option that takes a capability's scale end to end.
struct ScaledOption {
    std::string_view Name;
    Range Scale;
};

std::optional<ScaledOption> ScaledOptionOf(Capability capability) {
    switch (capability) {
        case Capability::Brightness: return ScaledOption{"brightness", kToneRange};
        case Capability::Contrast: return ScaledOption{"contrast", kToneRange};
        case Capability::Threshold: return ScaledOption{"threshold", kLevelRange};
        default: return std::nullopt;
    }
}

// On a driver range of -100 to 100, a brightness of 50 becomes -1000 + 150 * 2000 / 200 = 500. A
// range of a single value would divide by zero, so it gives the low end instead.
double Rescaled(double value, Range from, Range to) {
    if (from.Min == from.Max) return to.Min;
    return to.Min + (value - from.Min) * (to.Max - to.Min) / (from.Max - from.Min);
}

}  // namespace

std::optional<CapabilityValue> SaneSource::GetCapability(Capability capability) {
    const std::optional<double> number = GetNumber(capability);
    return number ? std::optional<CapabilityValue>(*number) : std::nullopt;
}

bool SaneSource::SetCapability(Capability capability, const CapabilityValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    // Text that is not a number leaves this empty, and nothing is set.
    const std::optional<double> number = text ? ParseDouble(*text) : std::get<double>(value);
    return number && SetNumber(capability, *number);
}

std::optional<double> SaneSource::GetNumber(Capability capability) const {
    if (const std::optional<ScaledOption> option = ScaledOptionOf(capability)) {
        const std::optional<Range> range = FDevice.RangeOf(option->Name);
        const std::optional<double> value = FDevice.Number(option->Name);
        // Without a range there is nothing to scale the value against, so the capability counts as
        // missing.
        return range && value ? std::optional(Rescaled(*value, *range, option->Scale)) : std::nullopt;
    }
    switch (capability) {
        case Capability::TransferCount: return FTransferCount;
        case Capability::PixelType: return PixelType();
        case Capability::BitDepth: return FDevice.Number("depth").value_or(PixelType() == kPixelTypeBlackWhite ? 1 : 8);
        case Capability::XResolution: return Resolution("x-resolution");
        case Capability::YResolution: return Resolution("y-resolution");
        case Capability::PhysicalWidth: return PhysicalSize("br-x");
        case Capability::PhysicalHeight: return PhysicalSize("br-y");
        // Without a source option the answer is nothing rather than "no feeder".
        case Capability::FeederEnabled: return FDevice.Text("source") ? std::optional(UsesFeeder()) : std::nullopt;
        case Capability::DuplexEnabled: return Duplex();
        case Capability::Units: return kUnitsInches;
        case Capability::BitOrder: return kBitOrderHighFirst;
        case Capability::PixelFlavor: return kPixelFlavorZeroIsBlack;
        case Capability::PlanarChunky: return kChunkyPixels;
        default: return std::nullopt;
    }
}

bool SaneSource::SetNumber(Capability capability, double value) {
    if (const std::optional<ScaledOption> option = ScaledOptionOf(capability)) {
        const std::optional<Range> range = FDevice.RangeOf(option->Name);
        return range && FDevice.SetNumber(option->Name, Rescaled(value, option->Scale, *range));
    }
    // Saturates, so a value too large for an `int` ends at its limit instead of overflowing.
    const int whole = RoundSaturated(value);
    switch (capability) {
        case Capability::TransferCount:
            if (whole != kAllPages && whole < 1) return false;
            FTransferCount = whole;
            return true;
        case Capability::PixelType: return SetPixelType(whole);
        // A colour depth is given for a sample or, as 24 or 48, for a pixel.
        case Capability::BitDepth: return FDevice.SetNumber("depth", whole % 24 == 0 ? whole / 3 : whole);
        // Zero and below are refused here, since the device would otherwise take the nearest
        // resolution it allows and report success.
        case Capability::XResolution:
        case Capability::YResolution: return value > 0 && SetResolution(capability, value);
        case Capability::FeederEnabled:
            // Turning on a feeder that already scans both sides keeps it duplex; going to the
            // glass drops duplex.
            return ChoosePaperPath(value != 0, value != 0 && IsDuplex(FDevice.Text("source").value_or("")));
        case Capability::DuplexEnabled: return SetDuplex(value != 0);
        // The remaining capabilities cannot be changed. Setting one succeeds only if it already
        // has that value, as inches do for the units.
        default: return GetNumber(capability) == value;
    }
}

std::optional<double> SaneSource::PixelType() const {
    const std::optional<int> pixelType = PixelTypeOf(FDevice.Text("mode").value_or(""));
    // Matches the fallback in `SetPixelType`, so that black and white set as 1-bit grey is also
    // read back as black and white.
    if (pixelType == kPixelTypeGray && FDevice.Number("depth") == 1) return kPixelTypeBlackWhite;
    return pixelType;
}

// A driver without a black-and-white mode offers it as grey of one bit.
bool SaneSource::SetPixelType(int pixelType) {
    const auto chooseMode = [&](int wanted) {
        return Choose(FDevice, "mode", [&](std::string_view mode) { return PixelTypeOf(mode) == wanted; });
    };
    if (pixelType == kPixelTypeBlackWhite) {
        // The mode is set before the depth, because a change of mode may alter the depth option or
        // hide it.
        return chooseMode(pixelType) || (chooseMode(kPixelTypeGray) && FDevice.SetNumber("depth", 1));
    }
    // A depth of 1 left from black and white would make grey read as black and white again, so it
    // is raised to 8. Other depths stay, and a device without the option needs no change.
    return chooseMode(pixelType) && (FDevice.Number("depth") != 1 || FDevice.SetNumber("depth", 8));
}

std::optional<double> SaneSource::Resolution(std::string_view axisOption) const {
    const std::optional<double> dpi = FDevice.Number(axisOption);
    return dpi ? dpi : FDevice.Number("resolution");
}

// On a device with just the common option, setting one axis changes the other too.
bool SaneSource::SetResolution(Capability axis, double dpi) {
    return FDevice.SetNumber(axis == Capability::XResolution ? "x-resolution" : "y-resolution", dpi) ||
           FDevice.SetNumber("resolution", dpi);
}

// Edges are given in millimetres or in pixels.
std::optional<double> SaneSource::UnitsPerInch(std::string_view edgeOption) const {
    if (FDevice.IsInMillimetres(edgeOption)) return kMillimetresPerInch;
    // For an edge in pixels, the units in an inch are the dots in an inch on the same axis, so
    // they change with the resolution.
    return Resolution(edgeOption.ends_with('x') ? "x-resolution" : "y-resolution");
}

// The far edge's greatest value is taken as the size: 215.9 mm / 25.4, or 2550 pixels at 300 dpi,
// gives 8.5 inches. An unknown resolution becomes 0 and gives no size.
std::optional<double> SaneSource::PhysicalSize(std::string_view edgeOption) const {
    const std::optional<Range> range = FDevice.RangeOf(edgeOption);
    const double unitsPerInch = UnitsPerInch(edgeOption).value_or(0);
    return range && unitsPerInch > 0 ? std::optional(range->Max / unitsPerInch) : std::nullopt;
}

bool SaneSource::SetExtent(std::string_view startOption, std::string_view endOption, double start, double end) {
    const std::optional<double> size = PhysicalSize(endOption);
    if (!size) return false;
    const double unitsPerInch = UnitsPerInch(endOption).value_or(0);
    FDevice.SetNumber(startOption, start * unitsPerInch);
    // An end that is not beyond the start, as when both are 0, stands for the whole size.
    return FDevice.SetNumber(endOption, (end > start ? end : *size) * unitsPerInch);
}

bool SaneSource::SetImageLayout(const ScanFrame& frame) {
    // Kept even if the driver refuses it now, so that `ChoosePaperPath` can apply it again to
    // another source.
    FFrame = frame;
    return SetExtent("tl-x", "br-x", frame.Left, frame.Right) && SetExtent("tl-y", "br-y", frame.Top, frame.Bottom);
}

bool SaneSource::UsesFeeder() const {
    return IsFeeder(FDevice.Text("source").value_or(""));
}

// Drivers offer both sides as a switch, as a mode of the feeder, or as a source of its own.
std::optional<double> SaneSource::Duplex() const {
    if (const std::optional<double> enabled = FDevice.Number("duplex")) return enabled;
    for (const std::string_view option : {"adf-mode", "source"}) {
        const std::vector<std::string> choices = FDevice.ChoicesOf(option);
        // The first option that offers a duplex choice decides, even when its present choice is
        // one-sided.
        if (std::any_of(choices.begin(), choices.end(), IsDuplex)) return IsDuplex(FDevice.Text(option).value_or(""));
    }
    return std::nullopt;
}

// Tries the same places in the same order as `Duplex`. Where duplex is a source of its own, the
// feeder must be enabled first: from the glass, no source can be both duplex and not a feeder.
bool SaneSource::SetDuplex(bool enabled) {
    return FDevice.SetNumber("duplex", enabled) ||
           Choose(FDevice, "adf-mode", [&](std::string_view mode) { return IsDuplex(mode) == enabled; }) ||
           ChoosePaperPath(UsesFeeder(), enabled);
}

// The feeder and the glass have their own limits, and a driver may reset the resolution and area to fit them.
bool SaneSource::ChoosePaperPath(bool feeder, bool duplex) {
    // Both are read before the source changes, since afterwards the driver may already have reset
    // them.
    const std::optional<double> xDpi = Resolution("x-resolution");
    const std::optional<double> yDpi = Resolution("y-resolution");
    const auto fits = [&](std::string_view source) { return IsFeeder(source) == feeder && IsDuplex(source) == duplex; };
    if (!Choose(FDevice, "source", fits)) return false;
    if (xDpi && xDpi != Resolution("x-resolution")) SetResolution(Capability::XResolution, *xDpi);
    if (yDpi && yDpi != Resolution("y-resolution")) SetResolution(Capability::YResolution, *yDpi);
    // Comes after the resolution, because edges in pixels are worked out from the resolution then
    // in force.
    if (FFrame) SetImageLayout(*FFrame);
    return true;
}

void SaneSource::ScanPages(const std::atomic<bool>& cancelled, const std::function<void(ScannedPage)>& deliver) {
    // Read now: many drivers do not answer for their options once they are scanning.
    const double xDpi = Resolution("x-resolution").value_or(0);
    const double yDpi = Resolution("y-resolution").value_or(0);
    // The glass has no end to report, so it gives one page whatever the transfer count. A feeder
    // may stop earlier: with 3 sheets and a count of 5, the fourth read brings no frames and ends
    // the scan.
    const int wanted = UsesFeeder() ? FTransferCount : 1;
    for (int pages = 0; pages != wanted && !cancelled; ++pages) {
        const std::vector<RawFrame> frames = FDevice.ReadPage(cancelled);
        // `ReadPage` returns no frames for a cancelled scan as well, which must not be reported as
        // an empty feeder. After the first page, no frames is the normal end.
        if (frames.empty() && pages == 0 && !cancelled) throw Exception("The document feeder is empty");
        if (frames.empty()) return;
        deliver(AssemblePage(frames, xDpi, yDpi));
    }
}

}  // namespace quorio::platform
