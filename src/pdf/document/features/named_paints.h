// Spot colours (ISO 32000, 8.6.6.4) and linear gradients (8.7.4.5.3). The caller gives each a name of its own choice,
// compared exactly, and the document owns it. To paint with one, enter its CS under its CSName on the page
// (pages/drawing_resources.h) and give the painter a TintColor or a PatternColor of that name.
//
// The entries live until the document is loaded again, made blank or destroyed, and their CS belongs to its store. A
// shader that is given keeps its address as long. A new entry throws as document.h says of random names; nothing else
// here throws.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/painter/colors.h"
#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFDocument;
class TPDFIndRef;

struct TPDFSeparationColor {
    std::string ColorName;
    std::string CSName;
    TPDFIndRef* CS = nullptr;
    /// The space in which a device without that ink shows it.
    std::string ColorSpace;
};

/// The tints run from white to `fullTint`. False, and nothing changes, when the name is taken.
bool AddSeparationColor(TPDFDocument& document, std::string_view colorName, const CMYKColor& fullTint);
bool AddRGBSeparationColor(TPDFDocument& document, std::string_view colorName, const RGBColor& fullTint);
/// An empty entry when there is none of that name.
TPDFSeparationColor FindSeparation(TPDFDocument& document, std::string_view colorName);

/// The name of the colour space under that key, or of the alternate of an ICC-based one; else empty.
std::string GetColorSpace(TPDFDictionary* dictionary, std::string_view key);

template <class Color>
struct AxialGradient {
    PagePoint Start;
    Color StartColor;
    PagePoint End;
    Color EndColor;
    /// Whether the two colours go on beyond the ends.
    bool Extend = false;
};

struct TPDFShader {
    std::string ShaderName;
    std::string CSName;
    TPDFIndRef* CS = nullptr;
    std::variant<AxialGradient<RGBColor>, AxialGradient<CMYKColor>> Gradient;
};

/// Null, and nothing changes, when the name is taken.
const TPDFShader* NewRGBAxialShader(TPDFDocument& document, std::string_view name,
                                    const AxialGradient<RGBColor>& gradient);
const TPDFShader* NewCMYKAxialShader(TPDFDocument& document, std::string_view name,
                                     const AxialGradient<CMYKColor>& gradient);
const TPDFShader* FindShader(TPDFDocument& document, std::string_view name);
inline bool HasShader(TPDFDocument& document, std::string_view name) {
    return FindShader(document, name) != nullptr;
}

}  // namespace quorio::pdf
