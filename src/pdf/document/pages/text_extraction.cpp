/*
 * Extracts the text of the selected page in two ways. Options before Table join the content layers
 * and interpret them through TPDFExtractor on a temporary page, while the others render the page
 * itself. Both end in PourText, which lets a renderer fill a text funnel, and the option decides
 * in which form the funnel gives the text. ExtractionState keeps fonts of its own, apart from
 * those used for drawing, and the text lists until they are released.
 */
#include "pdf/document/pages/text_extraction.h"

#include <algorithm>
#include <list>

#include "base/scope_exit.h"
#include "pdf/document/document.h"
#include "pdf/document/pages/resources.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/render/renderer.h"

namespace quorio::pdf {
namespace {

using enum TextExtraction;

struct ExtractionState final : DocumentFeature {
    ExtractionState() { Fonts.Options.InstallFonts = true; }

    TPDFFontCollection Fonts;
    std::list<TPDFTextList> TextLists;  ///< a list, so that releasing one moves no other
};

ExtractionState& StateOf(TPDFPageTree& pages) {
    return pages.Document().Feature<ExtractionState>();
}

void PourText(TPDFDictionary* page, TPDFFontCollection& fonts, TPDFTextFunnel& funnel) {
    TPDFRenderer renderer(fonts);
    renderer.Destination = TPDFRenderDest::rdTextFunnel;
    renderer.PageDict = page;
    renderer.SetTextFunnel(funnel);
    renderer.Render();
}

std::u16string TextOfLayers(TPDFPageTree& pages, TextExtraction option) {
    std::string content;
    for (const TPDFStream* layer : pages.Layers()) {
        // The space keeps the tokens of neighbouring layers apart: "ET" followed by "q" would
        // otherwise read "ETq".
        if (layer != nullptr) content += ' ' + layer->GetDecodedStream();
    }
    // The last layer is selected afterwards, whichever one was selected before the call.
    if (pages.Layer() != pages.LayerCount()) pages.SetLayer(pages.LayerCount());
    const TPDFExtractor extractor(pages.Structure(), Resources(pages), StateOf(pages).Fonts);
    return extractor.ExtractWideText(std::move(content), option);
}

}  // namespace

std::u16string ExtractText(TPDFPageTree& pages, TextExtraction option, TPDFTextFunnel* funnel) {
    // These tests rest on the order of the enumerators: an option past Raw gives no text, and one
    // before Table goes to the layers. A new enumerator has to be placed accordingly.
    if (option > Raw) return {};
    if (option < Table) return TextOfLayers(pages, option);
    TPDFTextFunnel ownFunnel;
    TPDFTextFunnel& used = funnel != nullptr ? *funnel : ownFunnel;
    PourText(pages.ThisPage(), StateOf(pages).Fonts, used);
    if (option == Lines) return used.TextLines();
    return option == Raw ? used.RawText() : used.CommaSeparated();
}

TPDFTextList* GetTextList(TPDFPageTree& pages, TextExtraction option, TPDFTextFunnel* funnel) {
    if (option != Table && option != WordTable) return nullptr;
    TPDFTextFunnel ownFunnel;
    TPDFTextFunnel& used = funnel != nullptr ? *funnel : ownFunnel;
    ExtractionState& state = StateOf(pages);
    PourText(pages.ThisPage(), state.Fonts, used);
    return &state.TextLists.emplace_back(used.TextList());
}

// Looks for the address alone and does not read through the pointer, so null gives false.
bool IsTextList(const TPDFDocument& document, const TPDFTextList* list) {
    const auto* state = document.FindFeature<ExtractionState>();
    return state && std::any_of(state->TextLists.begin(), state->TextLists.end(),
                                [&](const TPDFTextList& kept) { return &kept == list; });
}

bool ReleaseTextList(TPDFDocument& document, const TPDFTextList* list) {
    auto* state = document.FindFeature<ExtractionState>();
    return state && std::erase_if(state->TextLists, [&](const TPDFTextList& kept) { return &kept == list; }) > 0;
}

std::u16string TPDFExtractor::ExtractWideText(std::string content, TextExtraction option) const {
    TPDFStream* stream = FStore.NewStream(std::move(content), false);
    TPDFDictionary* page = FStore.NewDictionary();
    // Runs on return and on an exception alike, so the temporary page and stream do not stay in
    // the document's store. FResources is not removed, since it came from outside this method.
    const ScopeExit discard([&] {
        FStore.RemoveObject(page);
        FStore.RemoveObject(stream);
    });
    page->Add("Contents", stream);
    if (FResources != nullptr) page->Add("Resources", FResources);

    TPDFTextFunnel funnel;
    PourText(page, FFonts, funnel);
    return option == ContentRaw ? funnel.RawText() : funnel.TextLines();
}

}  // namespace quorio::pdf
