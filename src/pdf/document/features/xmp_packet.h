// The XMP packet (ISO 16684-1): a document's title, author, dates and PDF/A claim as RDF/XML, for programs that
// do not read PDF. It mirrors the information dictionary, and PDF/A demands that the two agree.
//
// The packet is edited in place, so whatever else a loaded one holds is written back with it. Nothing here throws.

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/xml/xml.h"

namespace quorio::pdf {

enum class XMPProperty {
    Title,
    Author,
    Subject,
    Keywords,
    Creator,
    Producer,
    CreationDate,
    ModDate,
    DCSubject,
    XMPMMSubject,
};

class TVavezuPDFLibraryXMP {
public:
    /// A packet with the usual properties, all empty.
    TVavezuPDFLibraryXMP();

    /// Takes over a stored packet; false, and nothing changes, for one that cannot be read.
    bool LoadFromString(std::string_view source);
    /// The packet in UTF-8, with its wrapper and the padding that lets other programs edit it within a file.
    std::string SaveToString() const;

    std::u16string Get(XMPProperty property) const;
    /// The two dates may be given as PDF dates; they are kept in the form of ISO 8601.
    void Set(XMPProperty property, std::u16string_view value);
    /// Sets the property that mirrors this key of the information dictionary, "dc:subject" or "xmpMM:subject".
    /// Other keys set nothing.
    void SetInfo(std::string_view key, std::u16string_view value);
    /// Takes the property that mirrors this key out of the packet, as the key went from the dictionary; false when
    /// the packet had no such property.
    bool RemoveInfo(std::string_view key);
    /// Makes every property that mirrors a key of the information dictionary say what `entryOf` gives for that key,
    /// and takes out those for which it gives an empty text.
    void TakeInfo(const std::function<std::u16string(std::string_view key)>& entryOf);

    /// The part and conformance level of PDF/A that the packet claims, such as "1B".
    std::u16string PDFAID() const;
    void SetPDFAID(std::u16string_view identification);

    bool IsZugferd() const { return FIsZugferd; }
    /// True declares a ZUGFeRD invoice; false takes nothing out of the packet.
    void SetIsZugferd(bool isZugferd);

private:
    platform::XmlDocument FXMLDoc;
    platform::XmlElement FRDFNode;
    bool FIsZugferd = false;
};

}  // namespace quorio::pdf
