#include "pdf/document/actions.h"

#include "pdf/objects/text_strings.h"

namespace quorio::pdf {

DestinationView ViewForZoom(int zoom, double left, double top) {
    if (zoom == kZoomFitPage) return {.Type = DestinationType::Fit};
    if (zoom == kZoomFitWidth) return {.Type = DestinationType::FitH, .Top = top};
    if (zoom < 0 || zoom > kMaxZoom) return {};
    return {.Type = DestinationType::XYZ, .Zoom = zoom, .Left = left, .Top = top};
}

TPDFArray* CreateDestination(TPDFStructure& store, TPDFObject* targetPage, const DestinationView& view) {
    TPDFArray* destination = store.NewArray({targetPage});
    const auto show = [&](std::string_view type, std::initializer_list<double> numbers) {
        destination->AddName(type);
        for (const double number : numbers) destination->AddNumber(number);
    };
    switch (view.Type) {
        case DestinationType::XYZ: show("XYZ", {view.Left, view.Top, view.Zoom / 100.0}); break;
        case DestinationType::Fit: show("Fit", {}); break;
        case DestinationType::FitH: show("FitH", {view.Top}); break;
        case DestinationType::FitV: show("FitV", {view.Left}); break;
        case DestinationType::FitR: show("FitR", {view.Left, view.Bottom, view.Right, view.Top}); break;
        case DestinationType::FitB: show("FitB", {}); break;
        case DestinationType::FitBH: show("FitBH", {view.Top}); break;
        case DestinationType::FitBV: show("FitBV", {view.Left}); break;
        case DestinationType::PageOnly: break;
    }
    return destination;
}

TPDFDictionary* NewAction(TPDFStructure& store, std::string_view kind) {
    TPDFDictionary* action = store.NewDictionary("Action");
    action->AddName("S", kind);
    return action;
}

std::string_view ActionKind(TPDFObject* action) {
    const std::string_view type = NameOf(Find(action, "Type"));
    return type.empty() || type == "Action" ? NameOf(Find(action, "S")) : std::string_view();
}

TPDFArray* GoToDestination(TPDFObject* action) {
    return ActionKind(action) == "GoTo" ? Find<TPDFArray>(action, "D") : nullptr;
}

TPDFObject* NewStoredValue(TPDFStructure& store, std::string bytes, TPDFStorageMode mode) {
    if (mode == TPDFStorageMode::smString) return store.NewString(bytes);
    return store.MakeIndirect(store.NewStream(std::move(bytes), mode == TPDFStorageMode::smCompressedStream));
}

std::string StoredBytes(TPDFObject* value) {
    const auto* stream = ResolveAs<TPDFStream>(value);
    return stream != nullptr ? stream->GetDecodedStream() : std::string(StringOf(value));
}

TPDFDictionary* NewJavaScriptAction(TPDFDocument& document, std::u16string_view script) {
    TPDFDictionary* action = NewAction(document.Structure(), "JavaScript");
    SetActionScript(document, *action, script);
    return action;
}

void SetActionScript(TPDFDocument& document, TPDFDictionary& action, std::u16string_view script) {
    const TPDFStorageMode mode = document.Settings.JavaScriptMode;
    if (auto* stream = action.Get<TPDFStream>("JS")) {
        stream->SetToTextString(script, mode == TPDFStorageMode::smCompressedStream);
    } else if (auto* text = action.Get<TPDFString>("JS")) {
        text->SetToTextString(script);
    } else {
        action.Add("JS", NewStoredValue(document.Structure(), EncodeTextString(script), mode));
    }
}

std::u16string ActionScript(TPDFObject* action) {
    return DecodeTextString(StoredBytes(Find(action, "JS")));
}

std::string ToPDFFileName(std::string_view fileName) {
    if (fileName.find_first_of(":\\") == std::string_view::npos) return std::string(fileName);
    std::string name;
    for (const char character : fileName) {
        if (character == '/') name += '\\';
        name += character == '\\' ? '/' : character;
    }
    if (name.size() < 2 || name[1] != ':') return name;
    std::string_view path = std::string_view(name).substr(2);
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string{'/', name[0], '/'}.append(path);
}

}  // namespace quorio::pdf
