/*
 * Sets opacity, blend mode and overprint through graphics state dictionaries that are shared by
 * content. Each public function only fills in a dictionary; ApplyState looks up its text among the
 * states made so far, keeps or discards it, and then puts the state to use on the selected page.
 */
#include "pdf/document/features/shared_states.h"

#include <map>

#include "pdf/document/document.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

struct SharedStates final : DocumentFeature {
    struct State {
        std::string GSName;
        TPDFIndRef* GS = nullptr;
    };

    /// By the text of their dictionaries.
    std::map<std::string, State> States;
};

/// Applies the state that `fill` describes.
template <class Filler>
void ApplyState(TPDFDocument& document, Filler fill) {
    TPDFDictionary* parameters = document.Structure().NewDictionary("ExtGState");
    fill(*parameters);
    // The lookup adds an entry when there is none, and a null GS marks it as new. If making the
    // name throws, GS stays null and the next call with this setting tries again.
    SharedStates::State& state = document.Feature<SharedStates>().States[parameters->Output()];
    if (state.GS == nullptr) {
        state = {"Quor_PDFGS" + NewUniqueID(), document.NewObjRef(parameters)};
    } else {
        parameters->Purge();
    }
    // The page's resources must hold the name before the painter writes content that refers to it.
    UseGS(document.PageTree(), state.GSName, state.GS);
    SetGS(Painter(document.PageTree()), state.GSName);
}

}  // namespace

void AddTransparency(TPDFDocument& document, int opacityPercent) {
    ApplyState(document, [&](TPDFDictionary& state) {
        state.AddName("SMask", "None");
        // The lower-case key is for filling and the upper-case one for stroking; 50 percent
        // becomes 0.5 in both.
        for (const std::string_view key : {"ca", "CA"}) state.AddNumber(key, opacityPercent / 100.0);
    });
}

void AddBlendMode(TPDFDocument& document, platform::BlendMode blendMode) {
    const auto index = static_cast<size_t>(blendMode);
    if (index >= kBlendModeNames.size()) return;
    ApplyState(document, [&](TPDFDictionary& state) { state.AddName("BM", kBlendModeNames[index]); });
}

void AddOverprint(TPDFDocument& document, const Overprint& overprint) {
    ApplyState(document, [&](TPDFDictionary& state) {
        state.AddBoolean("OP", overprint.Stroking);
        state.AddBoolean("op", overprint.Other);
        state.AddNumber("OPM", overprint.Mode);
    });
}

}  // namespace quorio::pdf
