/*
 * Builds the PDF objects of spot colours and gradients and files them by the caller's names in two
 * maps that the document holds as one feature. The RGB and CMYK variants both come down to a
 * DeviceColor, so one helper per kind does the work, and both kinds take their colour function
 * from NewRamp. A name is tested before anything is built, so a refused call adds no object to the
 * store.
 */
#include "pdf/document/features/named_paints.h"

#include <map>

#include "pdf/document/document.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

struct NamedPaints final : DocumentFeature {
    bool HoldsObjects() const override { return !Separations.empty() || !Shaders.empty(); }

    // The transparent comparison lets find and contains take a string_view without building a
    // string.
    std::map<std::string, TPDFSeparationColor, std::less<>> Separations;
    // A map's nodes stay where they are when others are added, which keeps the pointers given by
    // FindShader and NewAxialShader valid.
    std::map<std::string, TPDFShader, std::less<>> Shaders;
};

struct DeviceColor {
    std::string_view Space;
    std::vector<double> Components;
};

DeviceColor OnDevice(const RGBColor& color) {
    return {"DeviceRGB", {color.Red, color.Green, color.Blue}};
}

DeviceColor OnDevice(const CMYKColor& color) {
    return {"DeviceCMYK", {color.Cyan, color.Magenta, color.Yellow, color.Black}};
}

/// A function that runs evenly from one colour at 0 to the other at 1.
TPDFDictionary* NewRamp(TPDFStructure& store, const DeviceColor& from, const DeviceColor& to) {
    TPDFDictionary* function = store.NewDictionary();
    function->AddNumber("FunctionType", 2);
    function->AddNumbers("Domain", {0, 1});
    function->AddNumbers("C0", from.Components);
    function->AddNumbers("C1", to.Components);
    // With exponent 1 the result is C0 + x * (C1 - C0): a component that runs from 1 to 0.2 is 0.6
    // at x = 0.5.
    function->AddNumber("N", 1);
    return function;
}

bool AddSeparation(TPDFDocument& document, std::string_view name, const DeviceColor& white,
                   const DeviceColor& fullTint) {
    auto& separations = document.Feature<NamedPaints>().Separations;
    if (separations.contains(name)) return false;
    TPDFStructure& store = document.Structure();
    TPDFDictionary* tints = NewRamp(store, white, fullTint);
    TPDFArray* range = tints->AddArray("Range");
    // One pair of limits per output component: 6 numbers for RGB, 8 for CMYK.
    for (size_t i = 0; i < white.Components.size(); ++i) {
        range->AddNumber(0);
        range->AddNumber(1);
    }
    TPDFArray* space = store.NewArray(
        {store.NewName("Separation"), store.NewName(name), store.NewName(white.Space), document.NewObjRef(tints)});
    // The map is written last, and the right side is evaluated before the entry is made, so a
    // throw from NewUniqueID leaves the name free.
    separations[std::string(name)] = {std::string(name), "Quor_PDFCS" + NewUniqueID(), document.NewObjRef(space),
                                      std::string(white.Space)};
    return true;
}

template <class Color>
const TPDFShader* NewAxialShader(TPDFDocument& document, std::string_view name, const AxialGradient<Color>& gradient) {
    if (HasShader(document, name)) return nullptr;
    TPDFStructure& store = document.Structure();
    TPDFDictionary* pattern = store.NewDictionary("Pattern");
    TPDFShader& shader = document.Feature<NamedPaints>().Shaders[std::string(name)];
    shader = {std::string(name), "Quor_PDFShader" + NewUniqueID(), document.NewObjRef(pattern), gradient};

    // Both ends have the same Color type, so the space of the start colour serves for the end
    // colour too.
    const DeviceColor start = OnDevice(gradient.StartColor);
    pattern->AddNumber("PatternType", 2);
    TPDFDictionary* shading = pattern->AddDictionary("Shading");
    shading->AddNumber("ShadingType", 2);
    shading->AddName("ColorSpace", start.Space);
    shading->AddNumbers("Coords", {gradient.Start.X, gradient.Start.Y, gradient.End.X, gradient.End.Y});
    // Matches the domain of the ramp: 0 at Start, 1 at End.
    shading->AddNumbers("Domain", {0, 1});
    // Without this entry a viewer paints nothing beyond either end.
    if (gradient.Extend) shading->Add("Extend", store.Decode("[true true]"));
    shading->Add("Function", document.NewObjRef(NewRamp(store, start, OnDevice(gradient.EndColor))));
    return &shader;
}

}  // namespace

bool AddSeparationColor(TPDFDocument& document, std::string_view colorName, const CMYKColor& fullTint) {
    return AddSeparation(document, colorName, OnDevice(CMYKColor{}), OnDevice(fullTint));
}

bool AddRGBSeparationColor(TPDFDocument& document, std::string_view colorName, const RGBColor& fullTint) {
    return AddSeparation(document, colorName, OnDevice(RGBColor{1, 1, 1}), OnDevice(fullTint));
}

TPDFSeparationColor FindSeparation(TPDFDocument& document, std::string_view colorName) {
    const auto& separations = document.Feature<NamedPaints>().Separations;
    const auto found = separations.find(colorName);
    return found != separations.end() ? found->second : TPDFSeparationColor();
}

std::string GetColorSpace(TPDFDictionary* dictionary, std::string_view key) {
    TPDFObject* space = Find(dictionary, key);
    // An ICC-based space is an array of its name and the profile stream, whose dictionary may name
    // an alternate.
    if (const auto* array = As<TPDFArray>(space); array != nullptr && array->NameAt(0) == "ICCBased") {
        space = Find(array->Get<TPDFStream>(1), "Alternate");
    }
    return std::string(NameOf(space));
}

const TPDFShader* NewRGBAxialShader(TPDFDocument& document, std::string_view name,
                                    const AxialGradient<RGBColor>& gradient) {
    return NewAxialShader(document, name, gradient);
}

const TPDFShader* NewCMYKAxialShader(TPDFDocument& document, std::string_view name,
                                     const AxialGradient<CMYKColor>& gradient) {
    return NewAxialShader(document, name, gradient);
}

const TPDFShader* FindShader(TPDFDocument& document, std::string_view name) {
    const auto& shaders = document.Feature<NamedPaints>().Shaders;
    const auto found = shaders.find(name);
    return found != shaders.end() ? &found->second : nullptr;
}

}  // namespace quorio::pdf
