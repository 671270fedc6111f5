/*
 * Keeps a document's XMP metadata as an XML tree, and reads and writes single properties in it.
 * The table kProperties ties each XMPProperty and Info key to an XML name and a shape, and the
 * public methods go through it to ReadValue, WriteValue and RemoveValue. These work on FRDFNode, a
 * handle into the tree of FXMLDoc, so the two must change together. Text is UTF-8 in the tree and
 * UTF-16 for callers. Reading accepts the several forms that other writers use, whereas writing
 * produces a single one.
 */
#include "pdf/document/features/xmp_packet.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "base/unicode.h"

namespace quorio::pdf {
namespace {

using platform::XmlDocument;
using platform::XmlElement;
using platform::XmlName;
using platform::XmlNamespace;

constexpr XmlNamespace kXml{"xml", "http://www.w3.org/XML/1998/namespace"};
constexpr XmlNamespace kMeta{"x", "adobe:ns:meta/"};
constexpr XmlNamespace kRdf{"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"};
constexpr XmlNamespace kDublinCore{"dc", "http://purl.org/dc/elements/1.1/"};
constexpr XmlNamespace kBasic{"xmp", "http://ns.adobe.com/xap/1.0/"};
constexpr XmlNamespace kMediaManagement{"xmpMM", "http://ns.adobe.com/xap/1.0/mm/"};
constexpr XmlNamespace kPdf{"pdf", "http://ns.adobe.com/pdf/1.3/"};
constexpr XmlNamespace kPdfaId{"pdfaid", "http://www.aiim.org/pdfa/ns/id/"};
constexpr XmlNamespace kPdfaExtension{"pdfaExtension", "http://www.aiim.org/pdfa/ns/extension/"};
constexpr XmlNamespace kPdfaSchema{"pdfaSchema", "http://www.aiim.org/pdfa/ns/schema#"};
constexpr XmlNamespace kPdfaProperty{"pdfaProperty", "http://www.aiim.org/pdfa/ns/property#"};
constexpr XmlNamespace kZugferd{"zf", "urn:ferd:pdfa:CrossIndustryDocument:invoice:1p0#"};

constexpr XmlName kMetaRoot{kMeta, "xmpmeta"};
constexpr XmlName kRdfRoot{kRdf, "RDF"};
constexpr XmlName kDescription{kRdf, "Description"};
constexpr XmlName kAbout{kRdf, "about"};
constexpr XmlName kItem{kRdf, "li"};
constexpr XmlName kPdfaPart{kPdfaId, "part"};
constexpr XmlName kPdfaConformance{kPdfaId, "conformance"};
constexpr XmlName kInvoiceType{kZugferd, "DocumentType"};
constexpr std::string_view kInvoice = "INVOICE";

constexpr std::string_view kPacketBegin = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
constexpr std::string_view kPacketEnd = "<?xpacket end=\"w\"?>";
// With the line break that SaveToString adds, this gives 1024 characters of slack, in which an
// editor may lengthen the metadata in place. The "w" in the end marker says that this is allowed.
constexpr size_t kPaddingSpaces = 1023;

/// A value stands by itself, or as the only item of one of RDF's three kinds of list.
enum class Shape { Text, Date, Alt, Seq, Bag };

// InfoKey is the name under which SetInfo, RemoveInfo and TakeInfo find a row. A key with a colon
// belongs to a property that the Info dictionary lacks.
struct PropertyLayout {
    std::string_view InfoKey;
    XmlName Name;
    Shape Form;
    bool OmitWhenEmpty = false;
};

/// In the order of XMPProperty.
constexpr std::array<PropertyLayout, 10> kProperties{{
    {"Title", {kDublinCore, "title"}, Shape::Alt},
    {"Author", {kDublinCore, "creator"}, Shape::Seq},
    {"Subject", {kDublinCore, "description"}, Shape::Alt},
    {"Keywords", {kPdf, "Keywords"}, Shape::Text},
    {"Creator", {kBasic, "CreatorTool"}, Shape::Text},
    {"Producer", {kPdf, "Producer"}, Shape::Text},
    {"CreationDate", {kBasic, "CreateDate"}, Shape::Date},
    {"ModDate", {kBasic, "ModifyDate"}, Shape::Date},
    {"dc:subject", {kDublinCore, "subject"}, Shape::Bag, true},
    {"xmpMM:subject", {kMediaManagement, "subject"}, Shape::Seq, true},
}};

const PropertyLayout& LayoutOf(XMPProperty property) {
    // The value serves as an index without a check, so the table needs a row for each enumerator,
    // in the same order.
    return kProperties[static_cast<size_t>(property)];
}

/// Takes a field of that many digits from the front of `text`; empty when there is none.
std::string_view TakeDigits(std::string_view& text, size_t count) {
    const std::string_view digits = text.substr(0, count);
    // On failure `text` stays as it was, so the caller can go on to try something else at the same
    // place.
    if (digits.size() < count || !std::all_of(digits.begin(), digits.end(), IsDigit)) return {};
    text.remove_prefix(count);
    return digits;
}

/// "+01'00'" becomes "+01:00".
std::string ToIsoZone(std::string_view zone) {
    if (zone.starts_with('Z')) return "Z";
    if (!zone.starts_with('+') && !zone.starts_with('-')) return {};
    const char sign = zone.front();
    zone.remove_prefix(1);
    const std::string hours(TakeDigits(zone, 2));
    // The apostrophe is optional, so "+0100" works too. Hours alone get minutes of zero: "-05"
    // becomes "-05:00". Without hours there is no zone at all.
    if (zone.starts_with('\'')) zone.remove_prefix(1);
    const std::string minutes(TakeDigits(zone, 2));
    return hours.empty() ? "" : sign + hours + ":" + (minutes.empty() ? "00" : minutes);
}

/// Converts the fields that a PDF date has; it may end after any of them.
std::string ToIsoDate(std::string_view date) {
    constexpr std::string_view kPrefix = "D:";
    // Anything without the prefix passes unchanged, so a date that is in ISO form already
    // survives.
    if (!date.starts_with(kPrefix)) return std::string(date);
    date.remove_prefix(kPrefix.size());
    std::string iso(TakeDigits(date, 4));
    if (iso.empty()) return iso;
    // One separator for each field after the year: month, day, hour, minute, second.
    // "D:20240131093000+01'00'" becomes "2024-01-31T09:30:00+01:00", and the loop stops at the
    // first field that is missing.
    for (const char separator : std::string_view("--T::")) {
        const std::string_view field = TakeDigits(date, 2);
        if (field.empty()) break;
        iso.append(1, separator).append(field);
    }
    // A date without a time takes no zone, so "D:20240131" ends as "2024-01-31".
    if (!Contains(iso, "T")) return iso;
    // XMP knows no hour without its minutes.
    if (!Contains(iso, ":")) iso += ":00";
    return iso + ToIsoZone(date);
}

/// A simple value may also be written as an attribute of its description.
std::string ReadValue(XmlElement rdf, const XmlName& name) {
    // The first description that has the property decides, and within it an attribute comes before
    // an element. A property that is missing and one that is empty both read as empty text, which
    // Set and TakeInfo have to live with.
    for (const XmlElement description : rdf.Children(kDescription)) {
        if (const auto value = description.Attribute(name)) return std::string(*value);
        const XmlElement property = description.Child(name);
        if (!property) continue;
        for (const std::string_view list : {"Alt", "Seq", "Bag"}) {
            if (const XmlElement items = property.Child({kRdf, list})) return items.Child(kItem).Text();
        }
        return property.Text();
    }
    return {};
}

/// The last description that declares the first of the namespaces, or a new one that declares them all.
XmlElement FindDescription(XmlElement rdf, std::initializer_list<XmlNamespace> spaces) {
    const std::vector<XmlElement> all = rdf.Children(kDescription);
    // Only the first namespace is looked for, so callers name the one that matters most first.
    const auto found =
        std::find_if(all.rbegin(), all.rend(), [&](XmlElement each) { return each.Declares(spaces.begin()->Uri); });
    if (found != all.rend()) return *found;

    XmlElement description = rdf.Append(kDescription);
    // All descriptions of a packet must be about the same thing.
    description.SetAttribute(kAbout, all.empty() ? "" : all.front().Attribute(kAbout).value_or(""));
    for (const XmlNamespace& space : spaces) description.Declare(space);
    return description;
}

/// A property may occur only once, and another writer may have put it into any description.
void RemoveValue(XmlElement rdf, const XmlName& name) {
    for (XmlElement description : rdf.Children(kDescription)) {
        description.RemoveAttribute(name);
        for (const XmlElement property : description.Children(name)) description.Remove(property);
    }
}

void WriteValue(XmlElement rdf, const XmlName& name, std::string_view value, Shape shape = Shape::Text) {
    // The old value must go first: afterwards this would delete the new one as well. It is removed
    // from all descriptions, while the new value goes into the one that declares its namespace.
    RemoveValue(rdf, name);
    XmlElement description = FindDescription(rdf, {name.Namespace});
    if (shape == Shape::Text || shape == Shape::Date) {
        description.Append(name, value);
        return;
    }
    const std::string_view list = shape == Shape::Alt ? "Alt" : shape == Shape::Seq ? "Seq" : "Bag";
    XmlElement item = description.Append(name).Append({kRdf, list}).Append(kItem, value);
    // A list of alternatives holds one text per language, and XMP requires the default one to be
    // marked like this.
    if (shape == Shape::Alt) item.SetAttribute({kXml, "lang"}, "x-default");
}

XmlElement AppendStructure(XmlElement list) {
    XmlElement item = list.Append(kItem);
    // Lets the item's child elements count as its properties, with no Description element between
    // them.
    item.SetAttribute({kRdf, "parseType"}, "Resource");
    return item;
}

/// PDF/A admits properties outside the standard schemas only when the packet describes them.
void WriteZugferdExtensionSchema(XmlElement rdf) {
    constexpr XmlName kSchemaUri{kPdfaSchema, "namespaceURI"};
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kDescriptions{{
        {"DocumentFileName", "name of the embedded xml invoice file"},
        {"DocumentType", "INVOICE"},
        {"Version", "The actual version of the ZUGFeRD XML schema"},
        {"ConformanceLevel", "The conformance level of the embedded ZUGFeRD data"},
    }};

    XmlElement schemas = FindDescription(rdf, {kPdfaExtension, kPdfaSchema, kPdfaProperty})
                             .Ensure({kPdfaExtension, "schemas"})
                             .Ensure({kRdf, "Bag"});
    // An earlier description of this schema is dropped, so that writing it again does not leave
    // two. Schemas of other namespaces stay.
    for (const XmlElement schema : schemas.Children(kItem)) {
        if (schema.Child(kSchemaUri).Text() == kZugferd.Uri) schemas.Remove(schema);
    }

    XmlElement schema = AppendStructure(schemas);
    schema.Append({kPdfaSchema, "schema"}, "ZUGFeRD PDFA Extension Schema");
    schema.Append(kSchemaUri, kZugferd.Uri);
    schema.Append({kPdfaSchema, "prefix"}, kZugferd.Prefix);
    const XmlElement properties = schema.Append({kPdfaSchema, "property"}).Append({kRdf, "Seq"});
    // PDF/A wants a name, value type, category and description for each property; "external" means
    // that the user supplies the value. The names match those that SetIsZugferd writes.
    for (const auto& [name, description] : kDescriptions) {
        XmlElement property = AppendStructure(properties);
        property.Append({kPdfaProperty, "name"}, name);
        property.Append({kPdfaProperty, "valueType"}, "Text");
        property.Append({kPdfaProperty, "category"}, "external");
        property.Append({kPdfaProperty, "description"}, description);
    }
}

/// The wrapper element is optional, and had another name in early packets.
XmlElement FindRdf(XmlElement root) {
    if (root.Is(kRdfRoot)) return root;
    // Under the known wrapper a missing RDF element is added. Under any other root it is only
    // looked for, so the result may be null, which LoadFromString checks.
    return root.Is(kMetaRoot) ? root.Ensure(kRdfRoot) : root.Child(kRdfRoot);
}

}  // namespace

// FRDFNode is found in FXMLDoc and so relies on that member being initialised first. The
// properties start out empty but present, except for the two that are left out when empty.
TVavezuPDFLibraryXMP::TVavezuPDFLibraryXMP() : FXMLDoc(kMetaRoot), FRDFNode(FindRdf(FXMLDoc.Root())) {
    using enum XMPProperty;
    WriteValue(FRDFNode, {kDublinCore, "format"}, "application/pdf");
    for (const auto property : {Author, Subject, Title, Creator, CreationDate, ModDate, Keywords, Producer}) {
        WriteValue(FRDFNode, LayoutOf(property).Name, "", LayoutOf(property).Form);
    }
}

bool TVavezuPDFLibraryXMP::LoadFromString(std::string_view source) {
    try {
        // Parsed into a document of its own, so that a failure leaves the present packet and its
        // flag untouched.
        XmlDocument stored = XmlDocument::Parse(source);
        const XmlElement rdf = FindRdf(stored.Root());
        if (!rdf) return false;
        FXMLDoc = std::move(stored);
        // The old handle pointed into the tree just replaced. `rdf` was found before the move, so
        // this counts on a move leaving the elements where they are.
        FRDFNode = rdf;
        FIsZugferd = ReadValue(rdf, kInvoiceType) == kInvoice;
        return true;
    } catch (const Exception&) {
        // Damaged metadata must not keep a document from opening.
        return false;
    }
}

std::string TVavezuPDFLibraryXMP::SaveToString() const {
    std::string packet(kPacketBegin);
    packet.append(FXMLDoc.ToString()).append(kPaddingSpaces, ' ').append("\n").append(kPacketEnd);
    return packet;
}

std::u16string TVavezuPDFLibraryXMP::Get(XMPProperty property) const {
    return Utf8ToUtf16(ReadValue(FRDFNode, LayoutOf(property).Name));
}

void TVavezuPDFLibraryXMP::Set(XMPProperty property, std::u16string_view value) {
    const PropertyLayout& layout = LayoutOf(property);
    const std::string text = layout.Form == Shape::Date ? ToIsoDate(Utf16ToUtf8(value)) : Utf16ToUtf8(value);
    // An equal value is left in the form and place that its writer chose. As a missing property
    // reads as empty, setting it to empty adds nothing.
    if (text == ReadValue(FRDFNode, layout.Name)) return;
    if (text.empty() && layout.OmitWhenEmpty) {
        RemoveValue(FRDFNode, layout.Name);
    } else {
        WriteValue(FRDFNode, layout.Name, text, layout.Form);
    }
}

void TVavezuPDFLibraryXMP::SetInfo(std::string_view key, std::u16string_view value) {
    for (size_t i = 0; i < kProperties.size(); ++i) {
        // A key that is not in the table is ignored, so callers can pass on any Info entry.
        if (kProperties[i].InfoKey == key) Set(static_cast<XMPProperty>(i), value);
    }
}

bool TVavezuPDFLibraryXMP::RemoveInfo(std::string_view key) {
    bool removed = false;
    for (const PropertyLayout& layout : kProperties) {
        if (layout.InfoKey != key) continue;
        for (XmlElement description : FRDFNode.Children(kDescription)) {
            // Looked up before the removal, which does not report whether it found anything.
            removed |= description.Attribute(layout.Name).has_value() || !description.Children(layout.Name).empty();
        }
        RemoveValue(FRDFNode, layout.Name);
    }
    return removed;
}

void TVavezuPDFLibraryXMP::TakeInfo(const std::function<std::u16string(std::string_view key)>& entryOf) {
    for (size_t i = 0; i < kProperties.size(); ++i) {
        const PropertyLayout& layout = kProperties[i];
        if (layout.InfoKey.find(':') != std::string_view::npos) continue;  // a property of the packet alone
        const std::u16string value = entryOf(layout.InfoKey);
        // An entry that is missing from Info also leaves the packet, whereas Set would write most
        // properties as an empty element.
        if (value.empty()) {
            RemoveValue(FRDFNode, layout.Name);
        } else {
            Set(static_cast<XMPProperty>(i), value);
        }
    }
}

std::u16string TVavezuPDFLibraryXMP::PDFAID() const {
    // Part and conformance are stored apart and joined here: "3" and "B" give "3B".
    return Utf8ToUtf16(ReadValue(FRDFNode, kPdfaPart) + ReadValue(FRDFNode, kPdfaConformance));
}

void TVavezuPDFLibraryXMP::SetPDFAID(std::u16string_view identification) {
    if (identification == PDFAID()) return;
    const auto character = [&](size_t index) {
        return index < identification.size() ? Utf16ToUtf8(identification.substr(index, 1)) : std::string();
    };
    // The first character is the part and the second the conformance; further ones are ignored. A
    // missing one is written as empty text, so "4" leaves no old conformance behind.
    WriteValue(FRDFNode, kPdfaPart, character(0));
    WriteValue(FRDFNode, kPdfaConformance, character(1));
}

void TVavezuPDFLibraryXMP::SetIsZugferd(bool isZugferd) {
    // The exchange stores the new flag and yields the old one. Only a change from false to true
    // goes on to write; a change to false touches nothing but the flag.
    if (std::exchange(FIsZugferd, isZugferd) || !isZugferd) return;
    WriteZugferdExtensionSchema(FRDFNode);
    // The first of these writes makes a description for the namespace if none declares it, and the
    // other three then join it there.
    WriteValue(FRDFNode, kInvoiceType, kInvoice);
    WriteValue(FRDFNode, {kZugferd, "ConformanceLevel"}, "BASIC");
    WriteValue(FRDFNode, {kZugferd, "DocumentFileName"}, "ZUGFeRD-invoice.xml");
    WriteValue(FRDFNode, {kZugferd, "Version"}, "1.0");
}

}  // namespace quorio::pdf
