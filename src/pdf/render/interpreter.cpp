// A run from its start to its end: the token loop, its error trap, and marked content.

#include "pdf/render/interpreter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/limits.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/render/nested_runs.h"
#include "pdf/render/resource_cache.h"
#include "platform/dialogs/dialogs.h"

namespace quorio::pdf {
namespace {

constexpr size_t kLongestOperator = 3;

/// Tells the progress of content from that of whole pages, which is sent as a plain percentage.
constexpr int kContentProgressBase = 2000;

/// Most tokens are numbers, names and strings, which this spares the search among the operators.
bool MayBeOperator(std::string_view token) {
    return token.size() <= kLongestOperator && (token.front() >= 'A' || token == "'" || token == "\"");
}

/// A word that is no operator, or a stray closer or brace, ends the operands before it all the same, as an operator
/// would. A word is whatever is no number, name, string or dictionary, whatever byte it begins with: "@" or a byte
/// above 127 spoils the operands as a misspelt operator does.
bool EndsOperands(std::string_view token) {
    if (token.size() == 1 && std::string_view(")>{}]'\"").find(token.front()) != std::string_view::npos) return true;
    const bool isWord = std::string_view("0123456789+-./(<").find(token.front()) == std::string_view::npos;
    return isWord && token != "true" && token != "false" && token != "null";
}

// Damaged content is read only as far as other readers read it: up to an operator that lacks operands, which would
// draw with numbers meant for something else, or up to the hundredth word that is no operator, by which point what
// follows is garbage rather than a slip. A word between `BX` and `EX` is meant to be passed over, and is no error.
constexpr int kMostSyntaxErrors = 100;

/// How many operands an operator takes, an array counting as one; nothing for a word that is no operator. The colour
/// setters take as many as the colour space has components, so they are held to no count.
std::optional<size_t> OperandCount(uint32_t code) {
    switch (code) {
        case Op("b"):
        case Op("B"):
        case Op("b*"):
        case Op("B*"):
        case Op("BI"):
        case Op("BT"):
        case Op("BX"):
        case Op("EI"):
        case Op("EMC"):
        case Op("ET"):
        case Op("EX"):
        case Op("f"):
        case Op("F"):
        case Op("f*"):
        case Op("h"):
        case Op("ID"):
        case Op("n"):
        case Op("q"):
        case Op("Q"):
        case Op("s"):
        case Op("S"):
        case Op("SC"):
        case Op("sc"):
        case Op("SCN"):
        case Op("scn"):
        case Op("T*"):
        case Op("W"):
        case Op("W*"): return 0;
        case Op("BMC"):
        case Op("CS"):
        case Op("cs"):
        case Op("Do"):
        case Op("G"):
        case Op("g"):
        case Op("gs"):
        case Op("i"):
        case Op("j"):
        case Op("J"):
        case Op("M"):
        case Op("MP"):
        case Op("ri"):
        case Op("sh"):
        case Op("Tc"):
        case Op("Tj"):
        case Op("TJ"):
        case Op("TL"):
        case Op("Tr"):
        case Op("Ts"):
        case Op("Tw"):
        case Op("Tz"):
        case Op("w"):
        case Op("'"): return 1;
        case Op("BDC"):
        case Op("d"):
        case Op("d0"):
        case Op("DP"):
        case Op("l"):
        case Op("m"):
        case Op("Td"):
        case Op("TD"):
        case Op("Tf"): return 2;
        case Op("RG"):
        case Op("rg"):
        case Op("\""): return 3;
        case Op("k"):
        case Op("K"):
        case Op("re"):
        case Op("v"):
        case Op("y"): return 4;
        case Op("c"):
        case Op("cm"):
        case Op("d1"):
        case Op("Tm"): return 6;
        default: return std::nullopt;
    }
}

/// Each of several streams is followed by a blank, because a stream may end in the middle of a line.
std::string GetContentText(const TPDFDictionary& page, const ObjectReader& objects) {
    TPDFObject* contents = page.GetRaw("Contents");
    const auto* parts = objects.Get<TPDFArray>(contents);
    if (!parts) return objects.DecodedStream(contents).value_or("");
    std::string text;
    for (TPDFObject* part : parts->Items()) {
        if (const auto decoded = objects.DecodedStream(part)) text.append(*decoded).append(" ");
        if (std::ssize(text) > kMaxStreamBytes) throw ELimitError("The content of the page is too large");
    }
    return text;
}

}  // namespace

ContentInterpreter::ContentInterpreter(const RenderContext& context, TPDFGraphicsState state, TPDFDictionary* resources)
    : FContext(context),
      FCanvas(context.Canvas),
      FObjects(context.Renderer.Objects),
      FResources(resources),
      FStartMatrix(state.CTM),
      FState(std::move(state)) {
    FState.Text.TM = FState.Text.TLM = kIdentityXForm;
    FState.Clip = FCanvas.GetCurrentClipRegion();
}

std::unique_ptr<ContentInterpreter> ContentInterpreter::Nested(const RenderContext& context,
                                                               const TPDFGraphicsState* state, const TPDFXForm& ctm,
                                                               TPDFDictionary* resources) {
    TPDFGraphicsState start = state ? *state : TPDFGraphicsState(ctm);
    start.CTM = ctm;
    return std::make_unique<ContentInterpreter>(context, std::move(start), resources);
}

void ContentInterpreter::RunPage(const TPDFDictionary& page) {
    std::string text;
    InterpretContent(&page, [&]() -> std::string_view { return text = GetContentText(page, FObjects); });
}

void ContentInterpreter::RunStream(TPDFObject* source) {
    const auto* stream = FObjects.Get<TPDFStream>(source);
    if (!stream) return;
    const TPDFDictionary* dictionary = stream->Dictionary();
    if (auto* own = As<TPDFDictionary>(FObjects.GetInheritedValue(dictionary, "Resources"))) {
        FResources = own;
    } else if (const std::string_view type = dictionary->DictType(); !type.empty() && type != "XObject") {
        FResources = nullptr;
    }
    std::shared_ptr<const std::string> text;
    InterpretContent(stream, [&]() -> std::string_view { return *(text = FContext.Cache.ContentOf(source)); });
}

void ContentInterpreter::RunText(std::string_view text) {
    if (!text.empty()) InterpretContent(text.data(), [&] { return text; });
}

void ContentInterpreter::RunGlyph(std::string_view procedure) {
    FIsGlyph = true;
    RunText(procedure);
}

// Content that calls itself, directly or through forms, patterns or glyphs, is skipped where it would start again. It
// is no error: the page keeps what the outer run draws, as other readers show it. The call is still counted among the
// runs of the page, whose allowance it would otherwise escape.
void ContentInterpreter::InterpretContent(const void* source, const std::function<std::string_view()>& getContentText) {
    try {
        // What lies deeper than the bound is taken as missing, as a source that is already open is, and records no
        // error: a page that nests too deeply is drawn as far as the bound, and not lost for what no reader draws.
        if (FContext.Runs.SkipsOpen(source) || FContext.Runs.CutsDeeper()) return;
    } catch (const std::exception& error) {
        return RecordError(error);
    }
    const ClipScope clip(FCanvas);
    TPDFFontCollectionData* outerFont = FContext.Fonts.FoundFontData();
    try {
        const NestedRuns::Entry entry(FContext.Runs, source);
        FLexer = ContentLexer(getContentText());
        FContext.Runs.CountContent(source, FLexer.Text().size());
        FInlineImages = InlineImageReader(FLexer.Text());
        RunTokens();
    } catch (const std::exception& error) {
        RecordError(error);
    }
    // A clip that is still pending belongs to the caller's next path, as it would if the content had been written out
    // where the form or glyph was called; only the unfinished path is dropped.
    FCanvas.DropPath();
    while (!FSavedStates.empty()) PopGraphicsState();
    FContext.Fonts.SelectFontData(outerFont);
}

void ContentInterpreter::RecordError(const std::exception& error) {
    FContext.ErrorDesc = "Rendering exception: " + std::string(error.what()) + "\r\nToken position " +
                         std::to_string(FLexer.Position() + 1);
}

// Words that are no operators, and stray closers, end the operands before them as an operator would, so that they
// are no later operator's. An array is one operand, however many tokens it holds.
void ContentInterpreter::RunTokens() {
    const bool reportsProgress = FContext.Renderer.GDIPlusSettings.ProgressWindow != 0;
    size_t operandCount = 0;
    int syntaxErrors = 0;
    int compatibilityDepth = 0;
    for (auto token = FLexer.NextContentToken(); !token.empty(); token = FLexer.NextContentToken()) {
        FContext.Runs.CountToken();
        if (reportsProgress) ReportProgress();
        if (token == "[") {
            ReadArray();
            ++operandCount;
            continue;
        }
        if (!EndsOperands(token)) {
            FOperands.PushOperand(token);
            ++operandCount;
            continue;
        }
        const uint32_t code = MayBeOperator(token) ? Op(token) : 0;
        const std::optional<size_t> needed = OperandCount(code);
        if (!needed) {
            if (compatibilityDepth == 0 && ++syntaxErrors == kMostSyntaxErrors) return;
        } else if (operandCount < *needed) {
            return;
        } else if (code == Op("BX") || code == Op("EX")) {
            compatibilityDepth = code == Op("BX") ? compatibilityDepth + 1 : std::max(compatibilityDepth - 1, 0);
        } else {
            RunOperator(code);
        }
        FOperands.Clear();
        operandCount = 0;
    }
}

bool ContentInterpreter::RunOperator(uint32_t code) {
    return RunNestingOperator(code) || RunOtherOperator(code);
}

// These operators can start a run within this one, and so stand in the frames that nested runs stack up, as deeply as a
// file nests them. The others are sent on from a frame of their own, whose locals stay off that stack.
bool ContentInterpreter::RunNestingOperator(uint32_t code) {
    switch (code) {
        case Op("Do"): DoXObject(FOperands.PopOperand()); return true;
        case Op("Tj"):
        case Op("TJ"):
        case Op("'"):
        case Op("\""): ShowTextOperands(code); return true;
        case Op("sc"):
        case Op("scn"): SetColor(FState.Fill); return true;
        case Op("SC"):
        case Op("SCN"): SetColor(FState.Stroke); return true;
        default: return false;
    }
}

bool ContentInterpreter::RunOtherOperator(uint32_t code) {
    switch (code) {
        case Op("BI"): DrawInlineImage(); break;
        case Op("BMC"): BeginMarkedContent(FOperands.PopOperand(), {}); break;
        case Op("BDC"): {
            const std::string_view properties = FOperands.PopOperand();
            BeginMarkedContent(FOperands.PopOperand(), properties);
            break;
        }
        case Op("EMC"): EndMarkedContent(); break;
        default:
            return RunPathOperator(code) || RunTextOperator(code) || RunStateOperator(code) || RunColorOperator(code);
    }
    return true;
}

// No operator takes an array within an array, but arrays nest all the same: in damaged content a "[" that is never
// closed takes the rest of the content with it, as other readers take it, rather than letting garbage be drawn.
void ContentInterpreter::ReadArray() {
    FShowOperandCount = 0;
    size_t depth = 1;
    for (auto token = FLexer.NextContentToken(); !token.empty(); token = FLexer.NextContentToken()) {
        FContext.Runs.CountToken();
        if (token == "[") ++depth;
        if (token == "]" && --depth == 0) break;
        FOperands.PushOperand(token);
        ++FShowOperandCount;
    }
}

std::span<const std::string_view> ContentInterpreter::PopArray() {
    return FOperands.PopOperands(std::exchange(FShowOperandCount, 0));
}

void ContentInterpreter::ReportProgress() {
    const size_t length = FLexer.Text().size();
    const auto percent = static_cast<int>(std::min(FLexer.Position() + 1, length) * 100 / length);
    if (percent <= FLastProgress) return;
    FLastProgress = percent;
    const TGDIPlusSettings& settings = FContext.Renderer.GDIPlusSettings;
    platform::SendWindowMessage(
        {settings.ProgressWindow, settings.ProgressMessage, settings.ProgressData, kContentProgressBase + percent});
}

void ContentInterpreter::BeginMarkedContent(std::string_view tag, std::string_view properties) {
    FOuterVisibilities.push_back(FContentVisible);
    if (tag != "/OC" || !FContentVisible) return;
    FContentVisible = IsContentVisible(Resource("Properties", properties), FContext.Renderer.OCGStateList, FObjects);
}

void ContentInterpreter::EndMarkedContent() {
    if (FOuterVisibilities.empty()) return;
    FContentVisible = FOuterVisibilities.back();
    FOuterVisibilities.pop_back();
}

TPDFObject* ContentInterpreter::Resource(std::string_view category, std::string_view operand) const {
    return FObjects.Resource(FResources, category, operand);
}

}  // namespace quorio::pdf
