/*
 * Turns an installed face or a parsed font file into the metrics and descriptor values that font
 * dictionaries are written from. A styled name first becomes a request for a face, and the face
 * then fills both structures. A font file is opened as a parser, which yields the name, and its
 * metrics pass through the second overload. Nothing here keeps state.
 */
#include "pdf/fonts/writing/font_sources.h"

#include <cstdlib>

#include "base/unicode.h"

namespace quorio::pdf {

platform::TFont ParseStyledName(std::string_view name, platform::FontCharset charset) {
    // The space and bracket belong to each suffix, so " [Italic]" does not match the end of "Arial
    // [BoldItalic]".
    static constexpr std::pair<std::string_view, platform::FontStyle> kSuffixes[] = {
        {" [Bold]", {.Bold = true}}, {" [Italic]", {.Italic = true}}, {" [BoldItalic]", {true, true}}};
    platform::FontStyle style;
    for (const auto& [suffix, suffixStyle] : kSuffixes) {
        if (!name.ends_with(suffix)) continue;
        name.remove_suffix(suffix.size());
        style = suffixStyle;
    }
    return {Utf16ToUtf8(DecodeCodePage(name)), style, charset};
}

FontMetrics MetricsOf(const platform::InstalledFace& face) {
    const platform::FaceMetrics& metrics = face.Metrics();
    return {.Bound = metrics.Box,
            .Ascent = metrics.Ascent,
            .Descent = metrics.Descent,
            .AscentTM = metrics.CellAscent,
            .DescentTM = -metrics.CellDescent,
            .InternalLeading = metrics.InternalLeading,
            .ExternalLeading = metrics.ExternalLeading,
            .Height = metrics.Height,
            .AveCharWidth = metrics.AverageWidth};
}

DescriptorValues DescriptorValuesOf(const platform::InstalledFace& face) {
    const platform::FaceMetrics& metrics = face.Metrics();
    // `MissingWidth` and `StemV` keep their defaults, 750 and 0.
    return {.Flags = {.Fixed = metrics.FixedPitch, .Symbolic = metrics.Symbolic},
            .ItalicAngle = metrics.ItalicAngle,
            .CapHeight = metrics.CapHeight,
            .MaxWidth = metrics.MaxWidth,
            .AvgWidth = metrics.AverageWidth};
}

FontMetrics MetricsOf(const TPDFTTMetrics& metrics) {
    return {.Bound = {metrics.BBoxLeft, metrics.BBoxTop, metrics.BBoxRight, metrics.BBoxBottom},
            .Ascent = metrics.Ascent,
            .Descent = -std::abs(metrics.Descent)};
}

TPDFTrueTypeParser OpenFontFile(std::string_view file, int fontIndex) {
    TPDFTrueTypeParser parser;
    parser.LoadFromMemory(file, nullptr, fontIndex);
    return parser;
}

std::string FullNameOf(const TPDFTrueTypeParser& parser) {
    return EncodeCodePage(parser.ReadNameTable().FontName);
}

}  // namespace quorio::pdf
