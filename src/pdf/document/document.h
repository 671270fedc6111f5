// One PDF document in memory: its objects, its trailer, its encryption and its page tree.
//
// A document is empty when it is constructed. CreateBlank gives it one page; a Load function fills it from a file,
// of which it reads the cross-reference data only: an object is parsed when it is first used.
//
// The class is a small core. Whatever else can be done with a document is a family of free functions over the
// operations here (document_info.h, document_writer.h, object_access.h, features/), and a family that has to remember
// something keeps it in a DocumentFeature:
//
//     class DocumentFonts final : public DocumentFeature {
//     public:
//         explicit DocumentFonts(TPDFDocument& document);   // may read what a loaded file has
//         void BeforeSave() override;                       // completes the subsets
//     };
//     document.Feature<DocumentFonts>().Add(font);
//
// The objects that these functions give, the trailer and the catalogue among them, belong to the store and live until
// the document is loaded again, made blank, compacted or destroyed. Failures are told by results: only the functions
// that name a failure throw.
//
// New file identifiers, and the names under which new fonts, images, colours, states and patterns are listed among a
// page's resources, are drawn from the system's secure random generator. Where that has nothing to give, whatever
// makes one throws `Exception` "The secure random generator is not available". The other headers of the document say
// so in short: "throws as document.h says of random names".

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "pdf/document/document_security.h"
#include "pdf/document/object_table.h"
#include "pdf/document/pages/page_tree.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// `lrKeyLost`: the file is encrypted, but the damage took what its key is made from (the identifier of the file, or
/// part of the encryption dictionary), so that no password can open it.
enum class TEngineLoadResult { lrOkay, lrWrongPassword, lrError, lrKeyLost };

/// How a script or a text is stored.
enum class TPDFStorageMode { smString, smStream, smCompressedStream };

/// State that a family of operations keeps for one document. It is made when it is first asked for, so that a
/// document pays only for what is used, and it ends, before the objects do, when the document is loaded again, made
/// blank or destroyed. Its constructor is thus the place for whatever has to follow a load.
class DocumentFeature {
public:
    virtual ~DocumentFeature() = default;

    /// Brings the document's objects up to date; features are asked in the order in which they were made.
    virtual void BeforeSave() {}
    /// Whether it may have pointers to PDF objects, which Compact must then not free.
    virtual bool HoldsObjects() const { return true; }
};

/// The caller's choices. The core only keeps them, and they outlast a load.
struct DocumentSettings {
    double Scale = 1.0;  ///< the caller's units per point
    int Origin = 0;      ///< the corner from which the caller measures, 0 to 3
    int CompressImages = 0;
    int CompressFonts = 0;
    int UseExistingFonts = 0;
    TPDFStorageMode JavaScriptMode = TPDFStorageMode::smString;
    bool UserModDate = false;     ///< the caller has set /ModDate, so saving leaves it
    bool ExternalChange = false;  ///< the caller has edited the document
    std::u16string BreakString = u"\r\n";
    std::u16string SourceFileName;
    /// What encryption fingerprints are wrapped under; without it none is made or accepted.
    std::string FingerprintKey = "QuorioWrapKey";
};

/// What loading found out about the file.
struct SourceLayout {
    /// The place in the file from which its offsets count; foreign bytes may stand before it.
    int64_t Origin = 0;
    /// The newest cross-reference section; -1 when none could be used.
    int64_t XRefPos = -1;
    bool HasXRefStream = false;
    bool IsHybrid = false;
    bool Linearized = false;
    /// The cross-reference data was damaged, and the objects were found by a scan.
    bool Repaired = false;
};

class TPDFDocument {
public:
    TPDFDocument();
    ~TPDFDocument();
    TPDFDocument(const TPDFDocument&) = delete;
    TPDFDocument& operator=(const TPDFDocument&) = delete;

    /// Starts again with one empty page of US Letter size, which is selected. Makes an identifier, and so throws as
    /// said above of random names.
    void CreateBlank();

    /// Each of these starts again with the content of a file and selects its first page; the features end first.
    /// Unless the result is lrOkay, the document is left empty. LoadFromStream reads the whole stream from its start,
    /// and keeps none of it. Only LoadFromFile throws, `EOSError` when the file cannot be opened.
    TEngineLoadResult LoadFromString(std::string source, std::u16string_view password = {});
    TEngineLoadResult LoadFromStream(Stream& input, std::u16string_view password = {});
    TEngineLoadResult LoadFromFile(std::u16string_view fileName, std::u16string_view password = {});

    /// Whether the document came from a file, the bytes of that file, and how they are laid out. The view and the
    /// reference last until the next load or CreateBlank.
    bool IsLoaded() const { return !FSource.empty(); }
    std::string_view Source() const { return FSource; }
    const SourceLayout& Layout() const { return FLayout; }

    /// The store that makes and owns the objects. Its references resolve through the table.
    TPDFStructure& Structure() { return FStructure; }
    ObjectTable& Objects() { return FObjects; }
    /// Makes `object`, which must belong to the store, a new indirect object under the next number, and gives a
    /// reference to it.
    TPDFIndRef* NewObjRef(TPDFObject* object) { return FStructure.MakeIndirect(object); }

    /// None of these four is null: one that is missing or of the wrong kind is made anew.
    TPDFDictionary* Trailer() { return FTrailer; }
    TPDFDictionary* RootDict();
    TPDFDictionary* InfoDict();
    /// A new identifier is random, and throws as said above of random names, but empty for an encryption whose key was
    /// made without one.
    TPDFArray* GetID();
    /// The root of the page tree; null when there is none.
    TPDFDictionary* PagesDict();

    /// The same object for the document's whole life.
    TPDFPageTree& PageTree() { return FPageTree; }
    int PageCount() const { return FPageTree.PageCount(); }

    DocumentSecurity& Security() { return FSecurity; }

    /// The version in the header, such as "1.4".
    const std::string& Version() const { return FVersion; }
    void SetVersion(std::string version) { FVersion = std::move(version); }
    /// Raises the version to one of the form "1.6"; never lowers it.
    void SetMinimumVersion(std::string_view version);

    /// Comment lines, each with its "%", that a full save writes after the header.
    const std::string& HeaderComments() const { return FHeaderComments; }
    void SetHeaderComments(std::string comments) { FHeaderComments = std::move(comments); }

    /// The document's one T, a DocumentFeature; made on first use, from the document if it has such a constructor, and
    /// passing on what that constructor throws. It lives until the document is loaded again, made blank or destroyed.
    template <class T>
    T& Feature() {
        if (T* present = FindFeature<T>()) return *present;
        if constexpr (std::is_constructible_v<T, TPDFDocument&>) {
            return static_cast<T&>(AddFeature(typeid(T), std::make_unique<T>(*this)));
        } else {
            return static_cast<T&>(AddFeature(typeid(T), std::make_unique<T>()));
        }
    }
    /// Null when nobody has asked for it yet.
    template <class T>
    T* FindFeature() const {
        return static_cast<T*>(FeatureOfType(typeid(T)));
    }
    /// Lets every feature bring the objects up to date, and passes on what a feature's BeforeSave throws. The writer
    /// calls it; so does whoever reads them all.
    void PrepareForSave();

    /// Turns the decoded objects back into text, to save memory. Pointers to objects end here, so nothing is done, and
    /// the result is false, while a feature holds some. The selected page is selected again, which throws as a
    /// selection does (pages/page_tree.h); the long texts go to the data store of Objects() where it has a file.
    bool Compact();

    DocumentSettings Settings;
    /// The size of the file that was loaded or saved last.
    int64_t SourceFileSize = 0;
    /// Why the last save failed; empty after one that succeeded.
    std::string LastSaveError;
    /// What a file that gave lrError lacks, in words for the host; empty after any other result.
    std::string LastLoadProblem;

private:
    friend class DocumentLoader;

    struct FeatureSlot {
        std::type_index Type;
        std::unique_ptr<DocumentFeature> Instance;
    };

    void ResetDocument();
    void DropObjects();
    TPDFDictionary* EnsureTrailerDictionary(std::string_view key);
    DocumentFeature* FeatureOfType(std::type_index type) const;
    DocumentFeature& AddFeature(std::type_index type, std::unique_ptr<DocumentFeature> feature);
    void DropFeatures();

    std::string FSource;
    SourceLayout FLayout;
    std::string FVersion;
    std::string FHeaderComments;
    TPDFStructure FStructure;
    TPDFDictionary* FTrailer = nullptr;
    DocumentSecurity FSecurity{*this};
    ObjectTable FObjects{FStructure, FSecurity};
    TPDFPageTree FPageTree{*this};
    std::vector<FeatureSlot> FFeatures;
};

}  // namespace quorio::pdf
