// Runs a content stream: reads its operators, keeps the graphics state, and draws on the canvas.
//
// One interpreter serves one run. A form, a Type 3 glyph or an annotation's appearance gets an interpreter of its own,
// which starts from a copy of a state and leaves the clip and the selected font as it found them. An error ends only
// the run in which it occurs; its text is kept, and the content that asked for that run goes on. Damaged content ends
// a run too, but as no error, so that the page keeps what came before: at an operator that lacks operands, at the
// hundredth word that is no operator, or where an array opens and never closes.
//
// A run throws nothing. Its error replaces what `ErrorDesc` held, as "Rendering exception: " and the error's own text,
// then "\r\nToken position " and the position, so the last error of a page is the one that it reports; an image that
// cannot be decoded is only skipped, with "Error rendering image". Beyond the canvas, a run changes what the context
// refers to: the caches, the counts of the nested runs, the renderer's kept images, and its text funnel or image list,
// whichever the destination fills.
//
// The operators are in files by subject: state_operators.cpp, path_operators.cpp, colour_operators.cpp,
// text_operators.cpp and object_operators.cpp.

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/images/inline_image.h"
#include "pdf/render/content_lexer.h"
#include "pdf/render/graphics_state.h"
#include "pdf/render/renderer.h"
#include "pdf/render/text_layout.h"

namespace quorio::pdf {

class TPDFImageDecoder;
class TPDFType3Rasterizer;

/// What all the runs of one rendering share, borrowed from the renderer that draws. An interpreter keeps the context
/// itself by reference: it must outlive every interpreter that is made from it.
struct RenderContext {
    TPDFRenderer& Renderer;
    DEZORoredez& Canvas;
    TPDFFontCollection& Fonts;
    ResourceCache& Cache;
    NestedRuns& Runs;
    std::string& ErrorDesc;
};

/// An operator's one to three letters as a number, so that operators can be the cases of a switch.
constexpr uint32_t Op(std::string_view name) {
    uint32_t code = 0;
    for (const char letter : name) code = code << 8 | static_cast<uint8_t>(letter);
    return code;
}

class ContentInterpreter {
public:
    /// `resources` serve content that has none of its own; null gives it none. The resources are borrowed from the
    /// document. The state's clip is replaced by the canvas's current one.
    ContentInterpreter(const RenderContext& context, TPDFGraphicsState state, TPDFDictionary* resources);

    /// The interpreter of a run within another, made on the heap, from a copy of `state`, or a fresh state, in which
    /// `ctm` is the matrix. Runs within runs stack up as deeply as a file nests them, so each level keeps its
    /// interpreter and state off the stack, and makes them out of line: a level costs the stack only the frames of
    /// the operators that lead to it.
    [[gnu::noinline]] static std::unique_ptr<ContentInterpreter> Nested(const RenderContext& context,
                                                                        const TPDFGraphicsState* state,
                                                                        const TPDFXForm& ctm,
                                                                        TPDFDictionary* resources);

    // Call one of these, once.

    void RunPage(const TPDFDictionary& page);

    /// A form, a pattern cell or an appearance, or a reference to one.
    void RunStream(TPDFObject* source);

    /// The text is borrowed for the run only.
    void RunText(std::string_view text);

    /// The procedure must stay where it is for as long as the renderer lives: its images are remembered by address.
    void RunGlyph(std::string_view procedure);

private:
    struct Painting {
        bool Closes = false;
        bool Strokes = false;
        TPDFFillMode FillMode = TPDFFillMode::pfUnknown;  ///< `pfUnknown` does not fill
    };

    // interpreter.cpp
    void InterpretContent(const void* source, const std::function<std::string_view()>& getContentText);
    void RunTokens();
    void RecordError(const std::exception& error);
    bool RunOperator(uint32_t code);
    bool RunNestingOperator(uint32_t code);
    [[gnu::noinline]] bool RunOtherOperator(uint32_t code);
    void ReadArray();
    std::span<const std::string_view> PopArray();
    static std::span<const std::string_view> OnlyString(std::span<const std::string_view> operands);
    void ReportProgress();
    void BeginMarkedContent(std::string_view tag, std::string_view properties);
    void EndMarkedContent();
    TPDFObject* Resource(std::string_view category, std::string_view operand) const;

    // state_operators.cpp. Like its siblings below, the first gives false for an operator of another subject.
    bool RunStateOperator(uint32_t code);
    void PushGraphicsState();
    void PopGraphicsState();
    void SetExtGState(std::string_view name);

    // path_operators.cpp
    bool RunPathOperator(uint32_t code);
    PointF PopDevicePoint() { return FOperands.PopPoint() * FState.CTM; }
    void BeginFigure(PointF start);
    void AddLine();
    void AddCurve(uint32_t code);
    void AddRectangle();
    void PaintPath(const Painting& painting);
    void PaintCanvasPath(const Painting& painting);

    // colour_operators.cpp
    bool RunColorOperator(uint32_t code);
    ContentColorSpace SetColorSpace(std::string_view name);
    void SelectColorSpace(PaintState& paint, std::string_view name);
    [[gnu::noinline]] void SetColor(PaintState& paint);
    void SetComponents(PaintState& paint);
    void SetDeviceColor(PaintState& paint, PlainColorSpace space);
    void SetPattern(PaintState& paint);
    void PaintShading(std::string_view name);
    std::shared_ptr<const CanvasPattern> FindPattern(TPDFObject* resource, const TPDFXForm& toDevice);

    // text_operators.cpp
    bool RunTextOperator(uint32_t code);
    [[gnu::noinline]] void ShowTextOperands(uint32_t code);
    void SelectTextFont(TPDFObject* font);
    void MoveToLine(PointF offset);
    void ShowOnNextLine(bool setsSpacing);
    void ShowText(std::span<const std::string_view> operands);
    void PaintOutlineGlyphs(const TPDFXForm& textToDevice);
    void PaintType3Glyphs(TPDFType3Rasterizer& font, const TPDFXForm& textToDevice);
    void EndText();

    // object_operators.cpp
    void DoXObject(std::string_view name);
    void DrawForm(TPDFObject* reference, const TPDFDictionary& form);
    void DrawImageObject(TPDFObject* reference, TPDFStream& stream);
    void DrawInlineImage();
    std::shared_ptr<TPDFImageDecoder> LoadInlineImage();
    void DrawImage(TPDFImageDecoder& image, TPDFIndRef* reference);
    std::shared_ptr<TPDFImageDecoder> LoadImage(const std::function<void(TPDFImageDecoder&)>& load) const;

    const RenderContext& FContext;
    DEZORoredez& FCanvas;
    const ObjectReader& FObjects;
    TPDFDictionary* FResources;
    const TPDFXForm FStartMatrix;  ///< patterns lie in this space, whatever the content does to the matrix
    bool FIsGlyph = false;

    ContentLexer FLexer;
    InlineImageReader FInlineImages;  ///< of the lexer's text
    ContentOperands FOperands;
    size_t FShowOperandCount = 0;     ///< the length of the last array
    std::vector<double> FComponents;  ///< of the last colour; kept for its memory
    int FLastProgress = -1;

    TPDFGraphicsState FState;
    std::vector<TPDFGraphicsState> FSavedStates;
    bool FPathOpen = false;
    PointF FFigureStart;
    bool FUncolouredGlyph = false;  ///< after `d1`, a glyph keeps the colour of its text

    bool FContentVisible = true;
    std::vector<bool> FOuterVisibilities;  ///< one for each open marked-content sequence

    TextLayout FLayout;
    CanvasPath FSparePath;  ///< takes the place of a path under construction while text is shown
    CanvasPath FTextClip;
};

}  // namespace quorio::pdf
