#include "pdf/fonts/type3_rasterizer.h"

#include "base/text.h"
#include "pdf/fonts/postscript_tokens.h"
#include "pdf/fonts/type1/charstring_machine.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

constexpr size_t kMatrixItems = 6;

TPDFXForm ReadFontMatrix(const TPDFArray* items) {
    if (!items || items->Items().size() != kMatrixItems) return kIdentityXForm;
    return {items->NumberAt(0, 1), items->NumberAt(1), items->NumberAt(2),
            items->NumberAt(3, 1), items->NumberAt(4), items->NumberAt(5)};
}

/// Carries out the path operators of a glyph procedure.
class PathInterpreter {
public:
    PathInterpreter(TPDFGenericCanvas& canvas, const TPDFXForm& matrix) : FCanvas(canvas), FMatrix(matrix) {}

    const TPDFXForm& Matrix() const { return FMatrix; }

    void Take(std::string_view token) {
        if (const auto number = ParseDouble(token)) return FOperands.Push(*number);
        if (token == "m") {
            const PointF point = PopPoint();
            FCanvas.MoveTo(point.X, point.Y);
        } else if (token == "l") {
            const PointF end = PopPoint();
            FCanvas.AddLineToPath(end.X, end.Y);
        } else if (token == "c") {
            const PointF end = PopPoint();
            const PointF second = PopPoint();
            const PointF first = PopPoint();
            FCanvas.AddBezierToPath(first.X, first.Y, second.X, second.Y, end.X, end.Y);
        } else if (token == "h") {
            FCanvas.ClosePath();
        } else if (token == "f") {
            FCanvas.FillPath();
        } else if (token == "cm") {
            const auto [m11, m12, m21, m22, dx, dy] = FOperands.Pop<kMatrixItems>();
            FMatrix = TPDFXForm{m11, m12, m21, m22, dx, dy} * FMatrix;
        }
        FOperands.Clear();
    }

private:
    PointF PopPoint() {
        const auto [x, y] = FOperands.Pop<2>();
        return PointF{x, y} * FMatrix;
    }

    TPDFGenericCanvas& FCanvas;
    TPDFXForm FMatrix;
    OperandStack FOperands;
};

}  // namespace

void TPDFType3Rasterizer::LoadFromPDFDict(TPDFDictionary& dict) {
    FDict = &dict;
    FFontMatrix = ReadFontMatrix(dict.Get<TPDFArray>("FontMatrix"));
    if (const auto* charProcs = dict.Get<TPDFDictionary>("CharProcs")) {
        for (const TPDFEntry& entry : charProcs->Entries()) FCharProcs[entry.Key->Name()] = {entry.Value};
    }
}

std::string_view TPDFType3Rasterizer::GetCharProc(std::string_view charName) {
    const auto found = FCharProcs.find(charName);
    if (found == FCharProcs.end()) return {};
    CharProc& glyph = found->second;
    if (!glyph.Text) {
        const auto* stream = ResolveAs<TPDFStream>(glyph.Source);
        glyph.Text = stream ? stream->GetDecodedStream() : std::string();
    }
    return *glyph.Text;
}

const TPDFType3Rasterizer::DecodedImage& TPDFType3Rasterizer::ImageAt(CharProc& glyph, size_t position) const {
    const auto [image, isNew] = glyph.InlineImages.try_emplace(position, DecodedImage{.End = position});
    if (isNew) image->second.Draw = FReadInlineImage(*glyph.Text, image->second.End);
    return image->second;
}

bool TPDFType3Rasterizer::RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                                         std::string_view charName) {
    const auto glyph = FCharProcs.find(charName);
    if (glyph == FCharProcs.end()) return false;

    canvas.BeginPath();
    PathInterpreter interpreter(canvas, Translation(origin.X, origin.Y) * matrix);
    PostScriptTokens tokens(GetCharProc(charName));
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        interpreter.Take(token);
        if (token != "BI") continue;
        if (!FReadInlineImage) break;
        const DecodedImage& image = ImageAt(glyph->second, tokens.Position());
        if (image.Draw) image.Draw(canvas, interpreter.Matrix(), FFillColor);
        tokens.SkipTo(image.End);
    }
    return true;
}

}  // namespace quorio::pdf
