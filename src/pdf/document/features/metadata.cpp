/*
 * Keeps a document's XMP packet and PDF/A mode, and writes the catalogue entries that go with
 * them. The feature reads the stored packet on first use; changes are made to that parsed copy,
 * and UpdateXMP writes it back to the catalogue's stream. Text set as custom goes straight to the
 * stream, and from then on the generated packet is no longer stored.
 */
#include "pdf/document/features/metadata.h"

#include "pdf/document/document.h"
#include "pdf/document/document_info.h"
#include "pdf/document/features/xmp_packet.h"
#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

struct MetadataState final : DocumentFeature {
    // A loaded document takes no PDF/A mode until SetPDFAMode is called with kPDFA3bLoaded.
    explicit MetadataState(TPDFDocument& document) : PDFAModePossible(!document.IsLoaded()) {
        // A file without a packet that we can read describes itself in its information dictionary alone; the packet
        // that it may be given must say the same, or the next change would write empty properties beside the
        // entries.
        if (!Packet.LoadFromString(GetMetadata(document)) && document.IsLoaded()) {
            Packet.TakeInfo([&](std::string_view key) { return GetInfo(document, key); });
        }
    }
    bool HoldsObjects() const override { return false; }

    TVavezuPDFLibraryXMP Packet;
    bool CustomXMP = false;
    int PDFAMode = 0;
    bool PDFAModePossible;
};

/// Empty for a number that is no mode.
std::u16string_view IdentificationOf(int mode) {
    switch (mode) {
        case kPDFA1b: return u"1B";
        case kPDFA2b: return u"2B";
        case kPDFA2u: return u"2U";
        case kPDFA3b:
        case kPDFA3bLoaded: return u"3B";
        case kPDFA3u: return u"3U";
        default: return {};
    }
}

/// The packet stays uncompressed, so that a program that knows nothing of PDF can find it in the file.
void StorePacket(TPDFDocument& document, TPDFDictionary* holder, std::string packet) {
    // Nothing is written without a holder, or in any encryption state but peDecrypted.
    if (holder == nullptr || document.Security().Encrypted() != TPDFEncrypted::peDecrypted) return;
    // An existing stream is refilled, so references to it stay good.
    auto* stream = holder->Get<TPDFStream>("Metadata");
    if (stream == nullptr) {
        stream = document.Structure().NewStream(std::string(), false);
        holder->Add("Metadata", document.NewObjRef(stream));
    }
    // GetMetadata accepts a stream only if it has both names, so they are set on an old stream
    // too.
    stream->Dictionary()->AddName("Type", "Metadata");
    stream->Dictionary()->AddName("Subtype", "XML");
    stream->SetTo(std::move(packet), false);
}

}  // namespace

TVavezuPDFLibraryXMP& XMP(TPDFDocument& document) {
    return document.Feature<MetadataState>().Packet;
}

void UpdateXMP(TPDFDocument& document) {
    SetMetadata(document, XMP(document).SaveToString(), false);
}

void SetMetadata(TPDFDocument& document, std::string newXMP, bool custom) {
    // Fetched before the packet is stored, because creating the feature reads the stream that is
    // about to be overwritten.
    auto& state = document.Feature<MetadataState>();
    if (state.CustomXMP && !custom) return;
    StorePacket(document, document.RootDict(), std::move(newXMP));
    state.CustomXMP = custom;
}

std::string GetMetadata(TPDFDocument& document) {
    const auto* stream = document.RootDict()->Get<TPDFStream>("Metadata");
    if (stream == nullptr) return {};
    const TPDFDictionary& dictionary = *stream->Dictionary();
    // Both spellings are read, but StorePacket writes only the first.
    const bool isXML = dictionary.NameValue("Subtype") == "XML" || dictionary.NameValue("SubType") == "XML";
    return isXML && dictionary.NameValue("Type") == "Metadata" ? stream->GetDecodedStream() : std::string();
}

void SetPageMetadata(TPDFDocument& document, std::string newXMP) {
    StorePacket(document, document.PageTree().ThisPage(), std::move(newXMP));
}

void SetZugferdMode(TPDFDocument& document) {
    XMP(document).SetIsZugferd(true);
    UpdateXMP(document);
}

bool SetPDFAMode(TPDFDocument& document, int newMode) {
    auto& state = document.Feature<MetadataState>();
    // This lasts: afterwards a loaded document takes the other modes as well.
    if (newMode == kPDFA3bLoaded) state.PDFAModePossible = true;
    const std::u16string_view identification = IdentificationOf(newMode);
    if (!state.PDFAModePossible || identification.empty()) return false;
    state.PDFAMode = newMode;
    state.Packet.SetPDFAID(identification);
    UpdateXMP(document);
    return true;
}

int PDFAMode(const TPDFDocument& document) {
    // Looks for the feature without creating it; if there is none, no mode has been set.
    const auto* state = document.FindFeature<MetadataState>();
    return state != nullptr ? state->PDFAMode : 0;
}

bool PDFAModeFeature(const TPDFDocument& document, TEnginePDFAFeature feature) {
    const std::u16string_view identification = IdentificationOf(PDFAMode(document));
    // Without a mode every feature is allowed. With 2B none is, and with 3B only embedded files
    // are.
    return identification.empty() ||
           (feature == TEnginePDFAFeature::pfEmbeddedFiles && identification.starts_with(u'3'));
}

void SetMarkInfo(TPDFDocument& document, bool marked) {
    document.RootDict()->EnsureDictionary("MarkInfo")->AddBoolean("Marked", marked);
}

void AddOutputIntent(TPDFDocument& document) {
    constexpr int kRGBComponents = 3;
    TPDFStream* profile = document.Structure().NewStream(BuiltInSRGBProfile(), false);
    // An ICC profile stream has to state its number of colour components.
    profile->Dictionary()->AddNumber("N", kRGBComponents);

    TPDFArray* intents = document.RootDict()->EnsureArray("OutputIntents");
    // Emptied first, so that a second call replaces the intent instead of adding another.
    intents->Clear();
    TPDFDictionary* intent = intents->AddDictionary();
    intent->AddName("Type", "OutputIntent");
    intent->AddName("S", "GTS_PDFA1");
    intent->AddString("OutputConditionIdentifier", "sRGB");
    // A stream can stand in a dictionary only as a reference, so the profile gets an object number
    // here.
    intent->Add("DestOutputProfile", document.NewObjRef(profile));
}

}  // namespace quorio::pdf
