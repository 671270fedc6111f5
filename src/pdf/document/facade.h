// TVavezUZO, the one object through which the rest of the library drives the PDF engine.
//
// It holds the open documents, of which one is always selected, and a selected image and font. It names documents,
// images, fonts, outline items and open files by ids, which stay valid for its whole life; 0 is none. Coordinates are
// in the selected document's units and count from its origin corner. Pages count from 1.
//
// An ordinary failure does not throw: it gives false or 0, and may leave a number in LastErrorCode. What throws is data
// beyond what we are willing to process, and a caller's stream that fails: a stream of a loaded file that would decode
// to more than a stream may hold, such as a value, the metadata packet or a layer that is drawn on or compressed,
// throws `ELimitError` "A stream is too large when it is decoded"; the rendering functions throw as render_dispatch.h
// says; a function that reads or writes a caller's stream passes on what that stream throws, but for the loads, which
// fail instead, and AddImageFromStream what a damaged GIF file throws. Whatever makes a document, an encryption, a font
// or an image throws as document.h says of random names; so do the text functions, which add a font when there is none.
//
// The facade owns its documents, and they own their images, fonts and outline items, so what is named by an id lives
// as long as the facade.
//
//     TVavezUZO pdf;                        // one blank page
//     pdf.DrawText(72, 720, u"Hello");
//     if (!pdf.SaveToFile("hello.pdf")) Complain(pdf.LastSaveError());

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "pdf/document/document.h"
#include "pdf/document/pages/render_dispatch.h"
#include "pdf/images/image_type.h"

namespace quorio::platform {
class InstalledFace;
}

namespace quorio {
class SaveLock;
}

namespace quorio::pdf {

class TDirectPDFLink;
class TPDFFont;
class TPDFImage;
class TPDFPainter;

/// Values of LastErrorCode.
enum FacadeError : int {
    kNoError = 0,
    kInvalidStrength = 101,
    kInvalidPermissions = 102,
    kAlreadyEncrypted = 103,
    kEncryptionFailed = 104,
    kKeyOutOfRange = 202,
    kCouldNotOpenInput = 401,
    kInvalidPassword = 404,
    kInvalidStructure = 409,
    kForbiddenByPDFA = 601,
    kUnexpectedError = 999,
};

/// The last two exist only in the XMP metadata, and cannot be read back.
enum class InfoKey {
    Version,
    Author,
    Title,
    Subject,
    Keywords,
    Creator,
    Producer,
    CreationDate,
    ModDate,
    DCSubject,
    XMPMMSubject,
};

enum class PageCorner { BottomLeft, TopLeft, TopRight, BottomRight };
enum class CipherStrength { RC4With40Bits, RC4With128Bits, AES128, AES256, AES256Revision6 };

enum PermissionBit : int {
    kMayPrint = 1 << 0,
    kMayCopy = 1 << 1,
    kMayChange = 1 << 2,
    kMayAddNotes = 1 << 3,
    kMayFillFields = 1 << 4,
    kMayCopyForAccess = 1 << 5,
    kMayAssemble = 1 << 6,
    kMayPrintFull = 1 << 7,
};

/// The word that Encrypt takes: the PermissionBits, and a check byte that tells it from a number passed by mistake.
int EncodePermissions(int permissionBits);

struct FacadeSettings {
    /// The resolution and the optional content are set anew for each page.
    PageRenderSettings Rendering;
    double RenderScale = 1.0;  ///< multiplies every rendering resolution
    /// 1 finds the images that pages use and 2 all of them; 3 and 4 do the same and convert them to BMP.
    int FindImagesMode = 1;
    bool RegisterFonts = true;  ///< selecting a font lists it among the page's resources
    bool LoadKernPairs = true;
};

class TVavezUZO {
public:
    TVavezUZO();
    ~TVavezUZO();

    /// Reading it resets it. The texts below are kept until the next call that sets them; LastSaveError is that of the
    /// selected document.
    int LastErrorCode() { return std::exchange(FLastErrorCode, kNoError); }
    const std::string& LastRenderError() const { return FLastRenderError; }
    const std::string& LastSaveError() const { return FSelDoc->LastSaveError; }
    /// Why the last load failed, where the code alone does not tell.
    const std::string& LastLoadError() const { return FLastLoadError; }

    // Documents. A new or loaded one is selected; a failed load leaves the selection alone. File names are UTF-8.

    int NewDocument();
    bool LoadFromStream(Stream& inStream, std::u16string_view password = {});
    /// A new facade whose only document is read from `inStream`, and `loaded` true: a host that only reads a file has
    /// no use for the blank document that a facade begins with. After a failure the facade holds that blank document
    /// after all, and tells the failure as `LoadFromStream` would.
    static std::unique_ptr<TVavezUZO> Reading(Stream& inStream, bool& loaded, std::u16string_view password = {});
    bool LoadFromFile(const std::string& fileName, std::u16string_view password = {});
    bool SelectDocument(int documentID);

    /// Each save sets /ModDate, unless the caller has set it, and deselects the font, so that a font is chosen again,
    /// and listed among the page's resources, before the next text. A failure leaves an existing file as it was.
    bool SaveToFile(const std::string& fileName);
    /// For a save that holds the lock already, as one that has read the file that it replaces does.
    bool SaveToFile(const SaveLock& lock);
    std::string SaveToString();
    bool SaveToStream(Stream& outStream);

    /// True when the value reads back as it was given.
    bool SetInformation(InfoKey key, std::u16string_view newValue);
    /// Takes the entry out of the information dictionary.
    void RemoveInformation(InfoKey key);
    /// A short date is completed to "D:YYYYMMDDHHmmSS+HH'mm'".
    std::u16string GetInformation(InfoKey key);
    void SetDocumentMetadata(std::u16string_view xmp);
    std::u16string GetDocumentMetadata();
    /// Takes a mode of features/metadata.h, and adds the output intent that it needs.
    bool SetPDFAMode(int newMode);

    bool Encrypt(std::u16string_view owner, std::u16string_view user, CipherStrength strength, int permissions);
    TPDFEncrypted EncryptionStatus() const { return FSelDoc->Security().Encrypted(); }
    /// False when strings or streams are enciphered by a security handler that we do not have.
    bool IsReadable() const;

    void CompressFonts(bool compress) { FSelDoc->Settings.CompressFonts = compress; }
    /// An unknown corner means the bottom left one.
    void SetOrigin(PageCorner origin);
    /// For rendering to JPEG; kept within 1 to 100.
    void SetJPEGQuality(int quality);
    /// The bytes that the selected document was read from, valid as long as the facade; empty for one made anew.
    std::string_view Source() const { return FSelDoc->Source(); }

    // Pages

    int PageCount() const { return FSelDoc->PageCount(); }
    int SelectedPage() const { return Pages().Page(); }
    /// The font and its size carry over.
    bool SelectPage(int pageNumber);
    /// Appends and selects an upright page the size of the selected one, and gives its number: after the pages that
    /// the kids hold, whatever the root's /Count claimed, or 0 for a tree without kids. Throws `EIntOverflow` for a
    /// tree whose root claims the largest count that an int holds.
    int NewPage();
    double PageWidth() const { return Pages().PageWidth() * Scale(); }
    double PageHeight() const { return Pages().PageHeight() * Scale(); }
    bool SetPageDimensions(double newPageWidth, double newPageHeight);
    /// Stores the selected page's content Flate-compressed. What is drawn on it later is stored plain again.
    void CompressPage();
    int PageRotation() const;

    /// These take the nearest page that exists. Faulty content is drawn as far as it goes, and sets LastRenderError.
    platform::TBitmap RenderPageToBitmap(double dpi, int page);
    /// The same page, handed over a band of rows at a time from the top, each valid during the call. It takes far less
    /// memory than the whole bitmap.
    void RenderPageInBands(double dpi, int page, const BandSink& take);
    void RenderPageToStream(double dpi, int page, RenderFormat format, Stream& target);

    // Images. An added one is selected.

    int AddImageFromStream(Stream& inStream, int options);
    bool SelectImage(int imageID);
    bool DrawImage(double left, double top, double width, double height);
    /// Adds the images of a loaded document to its list, without decoding them, and gives their number.
    int FindImages();
    int ImageCount();
    /// Counted from 1. Decodes a found image that has not been decoded yet, as selecting a document does its first.
    int GetImageID(int index);
    /// Counted from 1, as GetImageID: the page that uses the found image first, or 0 when that is not known, as for the
    /// images of FindImagesMode 2.
    int GetImagePage(int index);
    bool SaveImageToStream(Stream& outStream) const;
    /// What SaveImageToStream writes, without a copy; empty when there is nothing. Valid while the image lives.
    std::string_view SelectedImageData() const;
    /// The format of SelectedImageData; `itUnknown` when no image is selected.
    TPDFImageType SelectedImageType() const;
    /// Without data: what the selected image is coded in that cannot be decoded, when that is why.
    std::string_view SelectedImageUnsupported() const;
    /// Whether what SaveImageToStream writes has to be inverted to look like the page.
    bool ImageIsNegative() const;
    bool ReverseImage(bool reset);
    int ImageHorizontalResolution() const;
    int ImageVerticalResolution() const;

    // Fonts and text. An added font is selected; whatever needs a font when there is none adds one.

    /// From 0 for Courier to 13 for ZapfDingbats.
    int AddStandardFont(int standardFontID);
    /// The name is looked up in the system code page, so a name beyond ASCII throws `EConvertError` on a system that
    /// cannot convert that.
    int AddTrueTypeFont(std::u16string_view fontName, bool embed);
    /// A composite font of an installed face, under its family's name, embedded with only the glyphs that are used.
    /// Text in it is one code for each character, and every character keeps its Unicode value, also where the face
    /// lacks its glyph. `options` count as `SubsetOptions::Options` does: with 4, the subset grows with whatever is
    /// shown in it. Every glyph advances at least `leastAdvance` thousandths of the em.
    int AddSubsettedTrueTypeFont(const platform::InstalledFace& face, std::u16string_view characters, int options,
                                 int leastAdvance = 0);
    /// At 12 points.
    bool SelectFont(int fontID);
    int SelectedFont() { return IDForObject(FSelFont); }
    void SetTextMode(int textMode);
    bool SetTextSize(double textSize);
    double GetTextSize() const;
    void SetTextScaling(double scalePercentage);
    double GetTextWidth(std::u16string_view text);
    /// Negative below the baseline.
    double GetTextDescent();
    void DrawText(double xPos, double yPos, std::u16string_view text);
    /// From (xPos, yPos) to the left, the text in its logical order, as a right-to-left script is laid.
    void DrawTextRightToLeft(double xPos, double yPos, std::u16string_view text);
    /// Shows a space where the last text ended, at the current size and scaling, so that readers that find words by
    /// their spaces see where one ends.
    void AppendSpace();
    /// Whether the selected font keeps every character of the text, as DrawText would show it. Only a simple font,
    /// such as a standard one, checks: it drops what its encoding lacks, though never a no-break space. A subset keeps
    /// every character below U+10000, whether or not its face has the glyph, and so says yes to those; beyond, it says
    /// yes only where it has a code already, which one that grows by itself gives while its codes last. Asking is as
    /// showing: a subset that grows by itself takes the characters in, and the saved file carries them.
    bool CanShowText(std::u16string_view text);

    // Outline items. The parent 0 is the top level.

    int NewOutline(int parent, std::u16string_view title, int destPage, double destPosition);
    std::u16string OutlineTitle(int outlineID) const;
    bool SetOutlineColor(int outlineID, double red, double green, double blue);
    bool SetOutlineStyle(int outlineID, bool italic, bool bold);
    int GetFirstOutline();
    int GetFirstChildOutline(int outlineID);
    /// The links of a damaged file may run in a circle; GetChildOutlines gives each item once.
    int GetNextOutline(int outlineID);
    std::vector<int> GetChildOutlines(int parent);

    // Direct access, which reads a file without loading it. The stream must outlive the facade.

    int DAOpenFromStream(Stream& inStream, std::u16string_view password = {});
    int DAGetPageCount(int fileHandle) const;

    FacadeSettings Settings;

private:
    struct WithoutDocument {};
    explicit TVavezUZO(WithoutDocument /*unused*/);

    using Identified = std::variant<TPDFDocument*, TPDFImage*, TPDFFont*, TPDFIndRef*, TDirectPDFLink*>;
    static constexpr int kFirstID = 0x58000000;

    template <class T>
    int IDForObject(T* object) {
        if (object == nullptr) return 0;
        const auto [entry, isNew] = FIDs.try_emplace(object, kFirstID + static_cast<int>(FIntCasts.size()));
        if (isNew) FIntCasts.emplace_back(object);
        return entry->second;
    }

    /// Null unless the id names a T.
    template <class T>
    T* ObjectForID(int id) const {
        if (id < kFirstID || id - kFirstID >= std::ssize(FIntCasts)) return nullptr;
        T* const* object = std::get_if<T*>(&FIntCasts[id - kFirstID]);
        return object != nullptr ? *object : nullptr;
    }

    bool Fail(int errorCode) {
        FLastErrorCode = errorCode;
        return false;
    }

    TPDFPageTree& Pages() const { return FSelDoc->PageTree(); }
    TPDFPainter& PagePainter() const;
    double Scale() const { return FSelDoc->Settings.Scale; }
    double LengthToPoints(double length) const { return length / Scale(); }
    double XToPoints(double x) const;
    double YToPoints(double y) const;

    int AddDocument(std::unique_ptr<TPDFDocument> document);
    void PrepareSave();
    PageRenderSettings PrepareRendering(double dpi);
    int NearestPage(int page) const;
    int AddFont(TPDFFont* font);
    bool EnsureFont();

    std::vector<std::unique_ptr<TPDFDocument>> FDocs;
    std::vector<std::unique_ptr<TDirectPDFLink>> FOpenFiles;
    std::vector<Identified> FIntCasts;
    std::unordered_map<Identified, int> FIDs;
    TPDFDocument* FSelDoc = nullptr;
    TPDFImage* FSelImage = nullptr;
    TPDFFont* FSelFont = nullptr;
    int FLastErrorCode = kNoError;
    std::string FLastRenderError;
    std::string FLastLoadError;
};

}  // namespace quorio::pdf
