// XML documents, read and edited as a tree of elements. All text is UTF-8.
//
// A name such as "dc:title" means nothing by itself: each document binds its prefixes to namespace URIs as it likes.
// So elements and attributes are selected by an `XmlName`, a URI and a local name, whatever prefix they carry.
//
// Only elements and their text are seen. Comments, processing instructions and the white space between elements are
// dropped; a DTD is passed over, so no entity is ever expanded or fetched.
//
// `XmlNamespace` and `XmlName` borrow their texts, which are literals as a rule; a document copies what it keeps of
// them. The views that an element gives belong to its document, and last until what they show is changed or removed.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace quorio::platform {

struct XmlNamespace {
    /// The prefix that new elements get, unless the document already gives it another meaning.
    std::string_view Prefix;
    std::string_view Uri;
};

struct XmlName {
    XmlNamespace Namespace;
    std::string_view Local;
};

/// A handle that is valid as long as its element is part of a document, which may be moved meanwhile. The null handle
/// has no name, text or children and ignores changes, so that selections can be chained.
class XmlElement {
public:
    XmlElement() = default;

    explicit operator bool() const { return FNode != nullptr; }

    /// The name as it is written, with its prefix.
    std::string_view Name() const;
    bool Is(const XmlName& name) const;
    /// All the text inside the element, that of its descendants included, joined without a separator.
    std::string Text() const;

    /// By the name as it is written.
    std::optional<std::string_view> Attribute(std::string_view name) const;
    std::optional<std::string_view> Attribute(const XmlName& name) const;
    /// Whether this very element binds some prefix to the URI.
    bool Declares(std::string_view uri) const;

    std::vector<XmlElement> Children() const;
    std::vector<XmlElement> Children(const XmlName& name) const;
    /// The first child of that name, or the null handle.
    XmlElement Child(const XmlName& name) const;

    /// Binds the prefix to the URI on this element.
    void Declare(const XmlNamespace& space);
    /// Characters that XML cannot hold are left out of values and texts. The attribute's namespace is declared on the
    /// element if it is not in scope.
    void SetAttribute(const XmlName& name, std::string_view value);
    void RemoveAttribute(const XmlName& name);
    /// A new last child. It declares its namespace if that is not in scope.
    XmlElement Append(const XmlName& name, std::string_view text = {});
    /// The first child of that name, appended if there is none.
    XmlElement Ensure(const XmlName& name);
    /// The handles of the child and of everything in it are invalid from then on.
    void Remove(XmlElement child);

private:
    friend class XmlDocument;

    explicit XmlElement(void* node) : FNode(node) {}

    void* FNode = nullptr;
};

/// A document that cannot be read, with where the reading stopped.
class EXmlError : public EConvertError {
public:
    EXmlError(const std::string& text, std::string rootName, int childOfRoot)
        : EConvertError(text), RootName(std::move(rootName)), ChildOfRoot(childOfRoot) {}

    /// The name of the root element, where it had begun.
    std::string RootName;
    /// The child of the root, counted from 1, that had begun last; 0 for none.
    int ChildOfRoot = 0;
};

class XmlDocument {
public:
    /// A document of one empty element.
    explicit XmlDocument(const XmlName& rootName);
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    /// Reads UTF-8, UTF-16, UTF-32, or a Windows code page: the one declared, else Windows-1252 for bytes that are
    /// not UTF-8. Throws `EConvertError` "Invalid XML: ..." for what is not XML, `EConvertError` "Cannot convert ..."
    /// for text beyond ASCII in a declared code page that the system does not know, and `ELimitError` "The XML is
    /// nested too deeply".
    static XmlDocument Parse(std::string_view bytes);
    /// As `Parse`, for text that must be read as it was meant or not at all: one-byte text must be UTF-8 unless it
    /// declares its code page, and a reference to an entity other than XML's own fails where `Parse` keeps it as
    /// text. Every failure is an `EXmlError` that says where it was found: excessive nesting at the element too deep,
    /// and a declared code page that the system does not know at the start.
    static XmlDocument ParseStrictly(std::string_view bytes);

    XmlElement Root() const;
    /// The elements as indented UTF-8 that ends with a line feed, without a declaration.
    std::string ToString() const;

private:
    struct Tree;

    XmlDocument();

    std::unique_ptr<Tree> FTree;
};

}  // namespace quorio::platform
