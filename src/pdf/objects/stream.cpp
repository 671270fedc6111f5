/*
 * Keeps the raw bytes of a stream in step with its dictionary. SetTo, ReplaceTail and
 * ReadFromStream all end in SetStream, the one place that enters the new size in /Length and marks
 * the change. Decoding runs the filter chain over the bytes and leaves FStream untouched. The
 * dictionary is held from construction until ReleaseChildren, or until SetDict swaps it.
 */
#include "pdf/objects/stream.h"

#include <algorithm>

#include "base/stream.h"
#include "pdf/objects/filter_chain.h"
#include "pdf/objects/filters.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {

TPDFStream::TPDFStream(TPDFStructure* owner, std::string content, TPDFDictionary* dictionary)
    : TPDFObject(owner, kKind),
      FDictionary(dictionary != nullptr ? dictionary : owner->NewDictionary()),
      FStream(std::move(content)) {
    Hold(FDictionary);
}

void TPDFStream::SetDict(TPDFDictionary* dictionary) {
    if (dictionary == nullptr) return;
    // Taken before the old hold is given up, so that passing the present dictionary again does not
    // leave it without a hold in between.
    Hold(dictionary);
    const TPDFDictionary* previous = std::exchange(FDictionary, dictionary);
    Release(previous);
    // Must follow Release, or this stream's own hold would keep the old dictionary alive.
    Owner()->RemoveObject(previous);
    SetChanged();
}

void TPDFStream::SetStream(std::string content) {
    FStream = std::move(content);
    const auto length = static_cast<double>(FStream.size());
    // Dictionaries that were copied from each other share their values, and each stream needs its own length.
    auto* number = As<TPDFNumeric>(FDictionary->GetRaw("Length"));
    if (number != nullptr && !IsShared(*number)) {
        number->SetTo(length);
    } else {
        // Reached too when /Length is missing or is not a number. A shared number stays as it is
        // for the other dictionaries.
        FDictionary->AddNumber("Length", length);
    }
    SetChanged();
}

void TPDFStream::ReplaceTail(size_t kept, std::string_view tail) {
    // std::string::replace throws for a start beyond the end, hence the minimum. With 10 bytes,
    // `kept` 4 and a tail of 2, 6 bytes remain.
    FStream.replace(std::min(kept, FStream.size()), std::string::npos, tail);
    // Moves the string out and back in, so the kept bytes are not copied on the way through
    // SetStream.
    SetStream(std::exchange(FStream, {}));
}

void TPDFStream::SetTo(std::string content, bool compress) {
    SetStream(compress ? FlateEncode(content) : std::move(content));
    // An old filter name does not describe the new bytes, and decoding would try to undo it.
    FDictionary->PurgeKey("Filter");
    if (compress) FDictionary->AddName("Filter", "FlateDecode");
}

void TPDFStream::SetToTextString(std::u16string_view text, bool compress) {
    SetTo(EncodeTextString(text, false), compress);
}

void TPDFStream::ReadFromStream(quorio::Stream& source, bool deflate) {
    source.Seek(0);
    std::string content = source.ReadToEnd();
    if (content.empty()) {
        // Compressing nothing would still yield some bytes; this way the stream is truly empty,
        // with /Length 0.
        SetStream({});
    } else {
        SetTo(std::move(content), deflate);
    }
}

std::string TPDFStream::GetDecodedStreamWithLookup(const TPDFFindObjectEvent& lookup) const {
    std::optional<std::string> decoded;
    for (const FilterStep& step : ReadFilterChain(*FDictionary, lookup)) {
        // A filter that gives no result is skipped, and the next step works on the same bytes.
        // Until one succeeds, FStream is read directly without a copy.
        if (auto output = UndoFilter(step, decoded ? *decoded : FStream)) decoded = std::move(output);
    }
    if (!decoded) return FStream;
    return std::move(*decoded);
}

bool TPDFStream::DecodesFully() const {
    const std::vector<FilterStep> chain = ReadFilterChain(*FDictionary, {});
    // Empty input is enough to learn whether a filter gives a result, so the content is not
    // decoded. A stream without filters yields true.
    return std::all_of(chain.begin(), chain.end(),
                       [](const FilterStep& step) { return UndoFilter(step, "").has_value(); });
}

std::u16string TPDFStream::GetDecodedTextStream() const {
    return DecodeTextString(GetDecodedStream());
}

bool TPDFStream::HasChild(const TPDFObject* object) const {
    return FDictionary->HasChild(object);
}

void TPDFStream::AppendTo(std::string& text) const {
    FDictionary->AppendTo(text);
    text += "stream\n";
    // The line feed that follows the bytes is not counted in the /Length that SetStream writes.
    text += FStream;
    text += "\nendstream";
}

void TPDFStream::Purge() {
    // The dictionary can go only after the stream that holds it.
    TPDFDictionary* dictionary = FDictionary;
    // The stream may be gone after this call, so the dictionary was put in a local first and no
    // member is read below.
    TPDFObject::Purge();
    dictionary->Purge();
}

void TPDFStream::ShiftIndRef(int offset) {
    FDictionary->ShiftIndRef(offset);
    SetChanged();
}

void TPDFStream::ReleaseChildren() {
    Release(FDictionary);
}

}  // namespace quorio::pdf
