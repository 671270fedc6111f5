// PDF streams: a dictionary and a run of bytes. The bytes are kept as they stand in the file, still encoded;
// GetDecodedStream undoes the filters that the dictionary names each time it is called. The stream holds its
// dictionary as a container holds a child: the dictionary belongs to the store.

#pragma once

#include <any>

#include "pdf/objects/object.h"

namespace quorio {
class Stream;
}

namespace quorio::pdf {

class TPDFDictionary;

class TPDFStream final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Stream;

    /// Takes the raw content and the dictionary as they are. Without a dictionary it gets an empty one, made in
    /// `owner`, which must then not be null.
    explicit TPDFStream(TPDFStructure* owner, std::string content = {}, TPDFDictionary* dictionary = nullptr);

    /// Never null.
    TPDFDictionary* Dictionary() const { return FDictionary; }
    /// The old dictionary is freed unless something else holds it. Null is ignored.
    void SetDict(TPDFDictionary* dictionary);

    /// The raw content, still encoded.
    const std::string& Stream() const { return FStream; }
    /// Replaces the raw content and sets /Length; the filters stay.
    void SetStream(std::string content);
    /// SetStream with the first `kept` bytes of the raw content and then `tail`, at the cost of the tail alone. A
    /// `kept` beyond the content keeps all of it.
    void ReplaceTail(size_t kept, std::string_view tail);
    /// Replaces the content, Flate-compressed or plain, and sets /Length and /Filter to match.
    void SetTo(std::string content, bool compress);
    void SetToTextString(std::u16string_view text, bool compress);
    /// SetTo with all of `source`, read from its start; the source is left at its end. An empty source leaves
    /// /Filter alone. Passes on the failures of the source.
    void ReadFromStream(quorio::Stream& source, bool deflate);

    /// The content with its filters undone, as far as the data is intact. Image codecs and unknown filters
    /// are passed over. Throws `ELimitError` when the result would be too large (see filters.h), and passes on
    /// what following a reference under /Filter or /DecodeParms throws; GetDecodedTextStream throws alike.
    std::string GetDecodedStream() const { return GetDecodedStreamWithLookup({}); }
    /// Follows the references of /Filter through `lookup`; see ReadFilterChain.
    std::string GetDecodedStreamWithLookup(const TPDFFindObjectEvent& lookup) const;
    std::u16string GetDecodedTextStream() const;
    /// Whether no filter would be passed over.
    bool DecodesFully() const;

    bool HasChild(const TPDFObject* object) const override;
    void AppendTo(std::string& text) const override;
    void Purge() override;
    void ShiftIndRef(int offset) override;

    /// For whatever a caller wants to keep with the stream; the stream never looks at it.
    std::any LinkedObject;

private:
    void ReleaseChildren() override;

    TPDFDictionary* FDictionary;
    std::string FStream;
};

/// Deciphers, or enciphers again, a stream that was reached through `ref`, in place.
using TPDFCryptStreamEvent = std::function<void(TPDFStream& stream, TPDFIndRef& ref)>;

}  // namespace quorio::pdf
