/*
 * Reads, edits and writes XML through pugixml, comparing names by namespace URI and not by prefix.
 * Elements are bare handles into the tree that an `XmlDocument` owns, so they are of use only
 * while that tree and their node exist. `Parse` converts text in a code page to UTF-8, loads it
 * and checks its depth. `ParseStrictly` first loads a second tree with its references unresolved,
 * to find undefined entities, and reports errors with the root's name and a child's number.
 * Writing declares missing prefixes on the way.
 */
#include "platform/xml/xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/limits.h"
#include "base/text.h"
#include "base/unicode.h"

namespace quorio::platform {
namespace {

constexpr std::string_view kDeclarationPrefix = "xmlns:";
/// The one prefix that is bound without a declaration.
constexpr XmlNamespace kBuiltInNamespace{"xml", "http://www.w3.org/XML/1998/namespace"};

pugi::xml_node NodeOf(void* handle) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

std::string DeclarationName(std::string_view prefix) {
    return prefix.empty() ? "xmlns" : std::string(kDeclarationPrefix).append(prefix);
}

/// The URI that the prefix stands for at `node`; the empty prefix is the default namespace.
std::string_view UriOfPrefix(pugi::xml_node node, std::string_view prefix) {
    if (prefix == kBuiltInNamespace.Prefix) return kBuiltInNamespace.Uri;
    const std::string declaration = DeclarationName(prefix);
    // The nearest declaration wins, and one with an empty value ends the search too, so xmlns=""
    // undoes a default namespace from further out.
    for (; node; node = node.parent()) {
        if (const auto attribute = node.attribute(declaration.c_str())) return attribute.value();
    }
    return {};
}

// For "a:b" the local name is "b" and the prefix "a"; for "b" the prefix is empty, which asks for
// the default namespace.
bool Matches(pugi::xml_node scope, std::string_view written, const XmlName& name) {
    const size_t colon = written.find(':');
    const bool hasPrefix = colon != std::string_view::npos;
    return (hasPrefix ? written.substr(colon + 1) : written) == name.Local &&
           UriOfPrefix(scope, written.substr(0, hasPrefix ? colon : 0)) == name.Namespace.Uri;
}

pugi::xml_attribute FindAttribute(pugi::xml_node node, const XmlName& name) {
    for (const auto attribute : node.attributes()) {
        // The default namespace does not apply to attributes.
        if (Contains(attribute.name(), ":") && Matches(node, attribute.name(), name)) return attribute;
    }
    return {};
}

/// A prefix for the namespace that holds at `node`; it is declared there if need be.
std::string BindPrefix(pugi::xml_node node, const XmlNamespace& space) {
    std::string prefix(space.Prefix);
    while (UriOfPrefix(node, prefix) != space.Uri) {
        // A prefix is free if it has no URI here and the node itself does not declare it, since a
        // second declaration would repeat the attribute. Otherwise '_' is added: if "a" stands for
        // another URI, "a_" is tried next.
        if (UriOfPrefix(node, prefix).empty() && !node.attribute(DeclarationName(prefix).c_str())) {
            node.append_attribute(DeclarationName(prefix).c_str()).set_value(std::string(space.Uri).c_str());
            break;
        }
        prefix += '_';
    }
    return prefix;
}

std::string QualifiedName(pugi::xml_node node, const XmlName& name) {
    return BindPrefix(node, name.Namespace).append(":").append(name.Local);
}

pugi::xml_node AppendElement(pugi::xml_node parent, const XmlName& name) {
    // The element is put into the tree before it is named, because the search for its prefix
    // climbs through its parents and a new declaration goes on the element itself.
    pugi::xml_node element = parent.append_child(pugi::node_element);
    element.set_name(QualifiedName(element, name).c_str());
    return element;
}

std::string WithoutForbiddenCharacters(std::string_view text) {
    std::string allowed;
    while (!text.empty()) {
        const char32_t character = TakeCodePoint(text);
        const bool isControl = character < ' ' && character != '\t' && character != '\n' && character != '\r';
        if (!isControl && character != U'\uFFFE' && character != U'\uFFFF') AppendUtf8(allowed, character);
    }
    return allowed;
}

/// Calls `visit` for every node beneath `root` in the order in which they are written, until it returns true. It goes
/// from node to node, not by recursion, so that a tree of any depth takes no stack.
template <class Visit>
void VisitDescendants(pugi::xml_node root, Visit visit) {
    for (pugi::xml_node node = root.first_child(); node;) {
        if (visit(node)) return;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // From a last sibling the walk climbs until an ancestor has a next one, and reaching
        // `root` ends it. With b inside a, and c after a, the order is a, b, c. `visit` must leave
        // the node in place, as its links are followed afterwards.
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root) return;
        }
        node = node.next_sibling();
    }
}

// Elements have an empty value and add nothing, while text and CDATA at every depth are joined in
// the order written, without separators.
void CollectText(pugi::xml_node node, std::string& text) {
    VisitDescendants(node, [&](pugi::xml_node descendant) {
        text += descendant.value();
        return false;
    });
}

std::optional<std::string_view> ValueOf(pugi::xml_attribute attribute) {
    return attribute ? std::optional<std::string_view>(attribute.value()) : std::nullopt;
}

/// The number in a declaration such as <?xml version="1.0" encoding="windows-1250"?>.
std::optional<int> DeclaredCodePage(std::string_view bytes) {
    constexpr std::string_view kFamily = "windows-";
    constexpr size_t kDigits = 4;
    if (!bytes.starts_with("<?xml ")) return std::nullopt;
    // Lower case makes "Windows-1250" match too. `position` is at the "w"; eight characters
    // further on stand the digits, and four of them give 1250. An encoding of another family gives
    // nothing.
    const std::string declaration = LowerCase(bytes.substr(0, bytes.find('>')));
    const size_t position = declaration.find(kFamily);
    if (position == std::string::npos) return std::nullopt;
    return ParseInt(std::string_view(declaration).substr(position + kFamily.size(), kDigits));
}

/// The code page of one-byte text; nothing for the Unicode forms, which the parser tells apart itself.
std::optional<int> DetectCodePage(std::string_view bytes) {
    constexpr size_t kWidestUnit = 4;
    if (bytes.substr(0, kWidestUnit).find('\0') != std::string_view::npos) return std::nullopt;
    if (const auto declared = DeclaredCodePage(bytes)) return declared;
    // Valid UTF-8, plain ASCII included, comes back unchanged from the round trip through UTF-16;
    // text that does not is taken to be in the system's code page.
    return Utf16ToUtf8(Utf8ToUtf16(bytes)) == bytes ? std::nullopt : std::optional(kSystemCodePage);
}

/// Where the markup stands at `offset`: the root's name and the child of the root begun last. Comments, CDATA,
/// declarations and quoted values are passed over, so that what they hold is not taken for tags.
std::pair<std::string, int> OpenElementsAt(std::string_view bytes, size_t offset) {
    bytes = bytes.substr(0, std::min(offset, bytes.size()));
    std::string root;
    int child = 0;
    int depth = 0;
    const auto skipPast = [&](size_t from, std::string_view end) {
        const size_t found = bytes.find(end, from);
        return found == std::string_view::npos ? bytes.size() : found + end.size();
    };
    // For a root r that holds an empty a and then a b still open at `offset`, a makes `child` 1
    // and leaves `depth` at 1, b makes `child` 2, and the result is r and 2.
    for (size_t i = bytes.find('<'); i < bytes.size(); i = bytes.find('<', i)) {
        const std::string_view rest = bytes.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i, "]]>");
        } else if (rest.starts_with("<!")) {
            const size_t subset = bytes.find('[', i);
            // An internal subset holds declarations with their own '>', so the end is sought
            // behind its ']'. When there is no '[', `subset` is npos and never the smaller.
            i = subset < bytes.find('>', i) ? skipPast(skipPast(subset, "]"), ">") : skipPast(i, ">");
        } else if (rest.starts_with("<?")) {
            i = skipPast(i, "?>");
        } else if (rest.starts_with("</")) {
            --depth;
            i = skipPast(i, ">");
        } else {
            size_t end = i + 1;
            while (end < bytes.size() && std::string_view(" \t\r\n/>").find(bytes[end]) == std::string_view::npos)
                ++end;
            if (depth == 0 && root.empty()) root = bytes.substr(i + 1, end - i - 1);
            if (depth == 1) ++child;
            char quote = 0;
            // A '>' inside quotes does not end the tag, and only the same kind of quote closes a
            // value, so "it's" stays one value.
            while (end < bytes.size() && (quote != 0 || bytes[end] != '>')) {
                if (quote == 0 && (bytes[end] == '"' || bytes[end] == '\'')) {
                    quote = bytes[end];
                } else if (bytes[end] == quote) {
                    quote = 0;
                }
                ++end;
            }
            // A tag cut off before its '>' counts as open; one that ends in '/' holds nothing and
            // leaves the depth as it was.
            if (end >= bytes.size() || bytes[end - 1] != '/') ++depth;
            i = end;
        }
    }
    return {root, child};
}

/// Whether every '&' of the raw text or value begins a reference to one of XML's own entities or to a character.
bool KnowsEveryEntity(std::string_view raw) {
    for (size_t i = raw.find('&'); i != std::string_view::npos; i = raw.find('&', i + 1)) {
        const size_t end = raw.find(';', i);
        if (end == std::string_view::npos) return false;
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        const bool isOwn = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        // The names amp and #8364 pass, while nbsp does not. What follows the '#' is not examined.
        const bool isCharacter = name.size() > 1 && name[0] == '#';
        if (!isOwn && !isCharacter) return false;
    }
    return true;
}

/// The first reference to an unknown entity in the raw tree, with where it is written, or nothing.
std::optional<std::pair<std::string, ptrdiff_t>> UnknownEntity(pugi::xml_node node) {
    const auto found = [](std::string_view raw, pugi::xml_node at) -> std::optional<std::pair<std::string, ptrdiff_t>> {
        if (KnowsEveryEntity(raw)) return std::nullopt;
        const size_t start = raw.find('&');
        const size_t end = std::min(raw.find(';', start), raw.size() - 1);
        return std::pair(std::string(raw.substr(start, end - start + 1)), at.offset_debug() + 1);
    };
    std::optional<std::pair<std::string, ptrdiff_t>> entity;
    const auto inElement = [&](pugi::xml_node element) {
        for (const auto attribute : element.attributes()) {
            entity = found(attribute.value(), element);
            if (entity) return true;
        }
        return false;
    };
    if (inElement(node)) return entity;
    VisitDescendants(node, [&](pugi::xml_node descendant) {
        // CDATA is passed over, for an '&' in it is plain text and begins no reference.
        if (descendant.type() != pugi::node_pcdata)
            return descendant.type() == pugi::node_element && inElement(descendant);
        entity = found(descendant.value(), descendant);
        return entity.has_value();
    });
    return entity;
}

/// The first node nested deeper than we follow, or the null node; no sound file comes near that depth.
pugi::xml_node TooDeepNode(pugi::xml_document& document) {
    struct DepthCheck final : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override {
            // pugixml gives the root element depth 0, so depths from 0 to kMaxNestingDepth - 1
            // pass. Returning false stops the walk at the first deeper node.
            if (depth() < kMaxNestingDepth) return true;
            Found = node;
            return false;
        }
        pugi::xml_node Found;
    } check;
    document.traverse(check);
    return check.Found;
}

constexpr std::string_view kTooDeep = "The XML is nested too deeply";

struct StringWriter final : pugi::xml_writer {
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }

    std::string Text;
};

}  // namespace

std::string_view XmlElement::Name() const {
    return NodeOf(FNode).name();
}

bool XmlElement::Is(const XmlName& name) const {
    return Matches(NodeOf(FNode), Name(), name);
}

std::string XmlElement::Text() const {
    std::string text;
    CollectText(NodeOf(FNode), text);
    return text;
}

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
    return ValueOf(NodeOf(FNode).attribute(std::string(name).c_str()));
}

// Finds only attributes written with a prefix; one without is reached through the overload that
// takes the name as written.
std::optional<std::string_view> XmlElement::Attribute(const XmlName& name) const {
    return ValueOf(FindAttribute(NodeOf(FNode), name));
}

bool XmlElement::Declares(std::string_view uri) const {
    for (const auto attribute : NodeOf(FNode).attributes()) {
        if (std::string_view(attribute.name()).starts_with(kDeclarationPrefix) && attribute.value() == uri) return true;
    }
    return false;
}

std::vector<XmlElement> XmlElement::Children() const {
    std::vector<XmlElement> children;
    for (const auto child : NodeOf(FNode).children()) {
        if (child.type() == pugi::node_element) children.push_back(XmlElement(child.internal_object()));
    }
    return children;
}

std::vector<XmlElement> XmlElement::Children(const XmlName& name) const {
    std::vector<XmlElement> children = Children();
    std::erase_if(children, [&](XmlElement child) { return !child.Is(name); });
    return children;
}

XmlElement XmlElement::Child(const XmlName& name) const {
    const std::vector<XmlElement> children = Children(name);
    return children.empty() ? XmlElement() : children.front();
}

void XmlElement::Declare(const XmlNamespace& space) {
    pugi::xml_node node = NodeOf(FNode);
    const std::string name = DeclarationName(space.Prefix);
    // An earlier declaration of the prefix is replaced, not doubled. Names that already rely on it
    // take the new URI from then on.
    node.remove_attribute(name.c_str());
    node.append_attribute(name.c_str()).set_value(std::string(space.Uri).c_str());
}

void XmlElement::SetAttribute(const XmlName& name, std::string_view value) {
    pugi::xml_node node = NodeOf(FNode);
    pugi::xml_attribute attribute = FindAttribute(node, name);
    // An attribute that is found keeps the prefix it was written with. For a new one
    // `QualifiedName` may first add a declaration to the same element.
    if (!attribute) attribute = node.append_attribute(QualifiedName(node, name).c_str());
    attribute.set_value(WithoutForbiddenCharacters(value).c_str());
}

void XmlElement::RemoveAttribute(const XmlName& name) {
    NodeOf(FNode).remove_attribute(FindAttribute(NodeOf(FNode), name));
}

XmlElement XmlElement::Append(const XmlName& name, std::string_view text) {
    const pugi::xml_node element = AppendElement(NodeOf(FNode), name);
    if (!text.empty()) element.text().set(WithoutForbiddenCharacters(text).c_str());
    return XmlElement(element.internal_object());
}

XmlElement XmlElement::Ensure(const XmlName& name) {
    const XmlElement child = Child(name);
    return child ? child : Append(name);
}

void XmlElement::Remove(XmlElement child) {
    // Works for a direct child only. Afterwards, handles to the child and to what was beneath it
    // must not be used.
    NodeOf(FNode).remove_child(NodeOf(child.FNode));
}

struct XmlDocument::Tree : pugi::xml_document {};

XmlDocument::XmlDocument() : FTree(std::make_unique<Tree>()) {}

XmlDocument::XmlDocument(const XmlName& rootName) : XmlDocument() {
    AppendElement(*FTree, rootName);
}

// Moving a document hands over the pointer to its tree, so elements taken from it stay valid,
// while the document moved from has no tree left.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::Parse(std::string_view bytes) {
    std::string converted;
    auto encoding = pugi::encoding_auto;
    if (const auto codePage = DetectCodePage(bytes)) {
        converted = Utf16ToUtf8(DecodeCodePage(bytes, *codePage));
        bytes = converted;
        // The converted text may still declare its old code page, so the parser is told the
        // encoding outright.
        encoding = pugi::encoding_utf8;
    }

    XmlDocument document;
    // Blank text is kept only where it is all that its element holds; indentation between elements
    // is dropped.
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const auto result = document.FTree->load_buffer(bytes.data(), bytes.size(), kOptions, encoding);
    if (!result) throw EConvertError(std::string("Invalid XML: ") + result.description());
    if (TooDeepNode(*document.FTree)) throw ELimitError(std::string(kTooDeep));
    return document;
}

XmlDocument XmlDocument::ParseStrictly(std::string_view bytes) {
    const auto fail = [&](const std::string& text, size_t offset) -> XmlDocument {
        auto [root, child] = OpenElementsAt(bytes, offset);
        throw EXmlError(text, std::move(root), child);
    };
    const bool isOneByteText = bytes.substr(0, 4).find('\0') == std::string_view::npos;
    if (isOneByteText && !DeclaredCodePage(bytes) && Utf16ToUtf8(Utf8ToUtf16(bytes)) != bytes) {
        // Each character is decoded and encoded again, and the first that does not give the same
        // bytes marks the fault. For the bytes 3C 61 3E E9 `valid` ends as 3, so the error names
        // root a and child 0. `Parse` would read such text in the system's code page.
        size_t valid = 0;
        for (std::string_view rest = bytes; !rest.empty();) {
            const std::string_view before = rest;
            const char32_t character = TakeCodePoint(rest);
            std::string again;
            AppendUtf8(again, character);
            if (!before.starts_with(again)) break;
            valid = bytes.size() - rest.size();
        }
        return fail("Invalid XML: the text is not UTF-8", valid);
    }
    // The tree as it is written, references and all, tells a known entity from an unknown one.
    pugi::xml_document raw;
    // With parse_escapes off, a reference stays in the values as it was written, which is what
    // `UnknownEntity` searches. The other options match those of `Parse`.
    constexpr unsigned kRawOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_escapes;
    const auto result = raw.load_buffer(bytes.data(), bytes.size(), kRawOptions, pugi::encoding_auto);
    if (!result) {
        // For a declared code page or wider units the offset is given as 0, and the error then
        // carries an empty root name and child 0.
        const bool isUtf8 = isOneByteText && !DeclaredCodePage(bytes);
        return fail(std::string("Invalid XML: ") + result.description(), isUtf8 ? result.offset : 0);
    }
    const auto offsetOf = [](ptrdiff_t offset) { return static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)); };
    if (const pugi::xml_node deep = TooDeepNode(raw)) {
        return fail(std::string(kTooDeep), offsetOf(deep.offset_debug() + 1));
    }
    if (const auto entity = UnknownEntity(raw.document_element())) {
        return fail("Invalid XML: the entity " + entity->first + " is not defined", offsetOf(entity->second));
    }
    try {
        // The raw tree is thrown away and the bytes are read again, because the tree returned
        // needs its references resolved.
        return Parse(bytes);
    } catch (const EConvertError& error) {
        // Such as a declared code page that the system does not know, which is said before any element.
        return fail(error.what(), 0);
    }
}

XmlElement XmlDocument::Root() const {
    return XmlElement(FTree->document_element().internal_object());
}

std::string XmlDocument::ToString() const {
    StringWriter writer;
    // Printing starts at the root element, so neither an XML declaration nor a document type is
    // written.
    FTree->document_element().print(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return std::move(writer.Text);
}

}  // namespace quorio::platform
