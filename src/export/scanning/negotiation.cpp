#include "export/scanning/negotiation.h"

#include <array>
#include <charconv>
#include <mutex>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "export/scanning/paper_codifier.h"
#include "platform/dialogs/dialogs.h"

namespace quorio {
namespace {

using platform::Capability;
using platform::CapabilityValue;
using platform::ScannerSource;

std::mutex settingsMutex;
TCurrentScannerParams currentSettings;

/// The form in which we need the pixels and give the sizes.
constexpr std::pair<Capability, double> kFixedSettings[] = {
    {Capability::BitOrder, platform::kBitOrderHighFirst},
    {Capability::PixelFlavor, platform::kPixelFlavorZeroIsBlack},
    {Capability::PlanarChunky, platform::kChunkyPixels},
    {Capability::Units, platform::kUnitsInches},
};

/// The size codes that we can turn into a scan area ourselves.
constexpr std::pair<int, std::string_view> kEmulatedPapers[] = {
    {1, "A4"},  {3, "Letter"}, {4, "Legal"}, {5, "A5"},  {6, "B4"},  {9, "Ledger"}, {10, "Executive"},
    {11, "A3"}, {13, "A6"},    {19, "A0"},   {20, "A1"}, {21, "A2"}, {29, "B5"},
};

/// Without a comma the whole line is the field, and stays: a short line repeats its last field.
std::string_view TakeField(std::string_view& line) {
    const size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    if (comma != std::string_view::npos) line.remove_prefix(comma + 1);
    return Trim(field);
}

/// Texts written on a computer with a decimal comma are as good as the others.
std::optional<double> ParseFraction(std::string_view text) {
    return ParseDouble(ReplaceAll(text, ",", "."));
}

/// A text may hold commas, and so may a fraction. After any other value a comma starts a remark.
std::string_view TakeValue(std::string_view rest, std::string_view type) {
    const bool isWholeRest = type == "S" || (type == "F" && ParseFraction(Trim(rest)));
    return isWholeRest ? Trim(rest) : TakeField(rest);
}

std::string ToText(const CapabilityValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    std::array<char, 32> digits{};
    constexpr int kPrecision = 6;
    char* end =
        std::to_chars(digits.begin(), digits.end(), std::get<double>(value), std::chars_format::general, kPrecision)
            .ptr;
    return {digits.data(), end};
}

std::optional<CapabilityValue> Convert(std::string_view type, std::string_view text, const CapabilityValue& current) {
    if (type == "S") return std::string(text);
    if (type == "F") return ParseFraction(Trim(text));
    if (type != "I" && type != "B") return current;
    const std::optional<int> number = ParseInt(Trim(text));
    if (!number) return std::nullopt;
    return static_cast<double>(type == "B" ? *number != 0 : *number);
}

/// One line of the text, in its three fields.
struct SettingLine {
    std::optional<int> Number;
    std::string Type;
    std::string Value;
};

SettingLine ReadLine(std::string_view line) {
    SettingLine setting{.Number = ParseInt(TakeField(line))};
    setting.Type = UpperCase(TakeField(line));
    setting.Value = TakeValue(line, setting.Type);
    return setting;
}

/// Why no scanner could apply a line; nothing when one could. A "?" is taken on trust, since the operator answers
/// only during the scan.
std::optional<std::string_view> Misreading(const SettingLine& setting) {
    if (!setting.Number) return "a capability number is a decimal integer";
    if (setting.Value == "?") return std::nullopt;
    // The current value stands in for what the scanner holds: only whether the text converts matters here.
    const bool converts = Convert(setting.Type, setting.Value, 0.0).has_value();
    if (converts) return std::nullopt;
    return setting.Type == "F" ? "a value of type F is a number" : "a value of type B or I is a decimal integer";
}

/// A line that was skipped would leave the scanner as it was, and the host none the wiser; so the text is refused
/// before the scan, and the settings stored before stay. Blank lines say nothing, and are passed over.
void RequireReadable(const std::vector<std::string_view>& lines) {
    for (size_t index = 1; index < lines.size(); ++index) {
        if (Trim(lines[index]).empty()) continue;
        if (const std::optional<std::string_view> reason = Misreading(ReadLine(lines[index]))) {
            throw EQuorvaleException("Invalid scan parameter on line " + std::to_string(index + 1) + ": \"" +
                                     std::string(lines[index]) + "\" (" + std::string(*reason) + ")");
        }
    }
}

double NumberOrZero(ScannerSource& source, Capability capability) {
    const std::optional<CapabilityValue> value = source.GetCapability(capability);
    return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : 0;
}

void EmulatePaperSize(ScannerSource& source, std::string_view value) {
    TPaperInfo paper{"", NumberOrZero(source, Capability::PhysicalWidth),
                     NumberOrZero(source, Capability::PhysicalHeight)};
    for (const auto& [code, name] : kEmulatedPapers) {
        if (ParseInt(value) == code) paper = TPaperCodifier::NameToInfo(name).value_or(paper);
    }
    source.SetImageLayout({.Right = paper.Width, .Bottom = paper.Height});
}

void ApplyLine(ScannerSource& source, std::string_view line) {
    const SettingLine setting = ReadLine(line);
    if (!setting.Number) return;
    const int number = *setting.Number;
    const auto capability = static_cast<Capability>(number);
    const std::string& type = setting.Type;
    std::string value = setting.Value;

    const std::optional<CapabilityValue> current = source.GetCapability(capability);
    if (!current) {
        if (capability == Capability::SupportedSizes) EmulatePaperSize(source, value);
        return;
    }
    if (value == "?") {
        value = platform::InputBox("Please insert value for parameter", std::to_string(number), ToText(*current));
    }
    if (const std::optional<CapabilityValue> wanted = Convert(type, value, *current))
        source.SetCapability(capability, *wanted);
}

void ApplyParameters(ScannerSource& source, const ScanParameters& parameters) {
    const auto set = [&](Capability capability, double value) { source.SetCapability(capability, value); };
    const int pixelType = parameters.BitsPerPixel == 8    ? platform::kPixelTypeGray
                          : parameters.BitsPerPixel == 24 ? platform::kPixelTypeColour
                                                          : platform::kPixelTypeBlackWhite;
    set(Capability::XResolution, parameters.Resolution);
    set(Capability::YResolution, parameters.Resolution);
    set(Capability::PixelType, pixelType);
    set(Capability::BitDepth, pixelType == platform::kPixelTypeBlackWhite ? 1 : 8);
    set(Capability::Contrast, parameters.Contrast);
    set(Capability::Brightness, parameters.Brightness);
    source.SetImageLayout({.Right = parameters.Width, .Bottom = parameters.Height});
    set(Capability::FeederEnabled, parameters.ADF == 1);
    set(Capability::DuplexEnabled, parameters.Duplex == 1);
}

}  // namespace

TCurrentScannerParams StoreScanParameters(const ScanParameters& parameters) {
    const std::lock_guard lock(settingsMutex);
    return currentSettings = {parameters, {}};
}

TCurrentScannerParams StoreScanParameterText(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    RequireReadable(lines);
    const std::lock_guard lock(settingsMutex);
    currentSettings.TSP.assign(lines.begin(), lines.end());
    return currentSettings;
}

void OnNegotiation(ScannerSource& source, const TCurrentScannerParams& settings) {
    if (source.GetCapability(Capability::Author)) source.SetCapability(Capability::Author, "Quorvale Imaging Library");
    for (const auto& [capability, value] : kFixedSettings) {
        const std::optional<CapabilityValue> current = source.GetCapability(capability);
        if (current && *current != CapabilityValue(value)) source.SetCapability(capability, value);
    }
    if (settings.TSP.empty()) ApplyParameters(source, settings.Parameters);
    for (size_t i = 1; i < settings.TSP.size(); ++i) ApplyLine(source, settings.TSP[i]);
}

}  // namespace quorio
