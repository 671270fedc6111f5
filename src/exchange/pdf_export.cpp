/*
 * Both saves build the document in a `TVavezUZO`, blank or loaded from the target, add the image's
 * page in `AddImagePage`, and write the whole document back. The steps on the page depend on each
 * other: it gets its size before the image is stretched over it, and bookmarks come last because a
 * new one points to the selected page at its final height. The target is replaced only at the end,
 * so an exception on the way leaves it as it was.
 */
#include "exchange/pdf_export.h"

#include "base/files.h"
#include "base/stream_transaction.h"
#include "base/text.h"
#include "base/unicode.h"
#include "exchange/image_pages.h"
#include "exchange/pdf_errors.h"
#include "exchange/version_info.h"
#include "pdf/document/features/metadata.h"

namespace quorio {
namespace {

using pdf::InfoKey;
using pdf::TVavezUZO;

// Dots per inch for an image that states none: 960 pixels then make 720 points.
constexpr int kAssumedResolution = 96;
// Entries of `PDFInfo` that precede the metadata packet, which is therefore at index 6.
constexpr size_t kInfoEntries = 6;

void DescribeNewDocument(TVavezUZO& pdf, const PDFSaveOptions& options) {
    if (options.PDFA) pdf.SetPDFAMode(pdf::kPDFA1b);
    const std::vector<std::string>& lines = options.PDFInfo;
    for (size_t line = 0; line < kInfoEntries; ++line) {
        // Relies on the keys following `Author` in the list's order; a short list leaves the
        // remaining entries as empty texts.
        const InfoKey key{static_cast<int>(InfoKey::Author) + static_cast<int>(line)};
        pdf.SetInformation(key, line < lines.size() ? Utf8ToUtf16(lines[line]) : u"");
    }
    // A list that was read from a document without metadata ends in an empty line, which is no packet.
    const bool hasPacket = lines.size() > kInfoEntries && !lines[kInfoEntries].empty();
    if (hasPacket) pdf.SetDocumentMetadata(Utf8ToUtf16(lines[kInfoEntries]));
}

/// `style` is what stands between the braces.
void StyleBookmark(TVavezUZO& pdf, int item, std::string_view style) {
    enum Field { Bold, Italic, Red, Green, Blue, FieldCount };
    std::vector<std::string_view> fields = Split(style, ',');
    // Pads missing fields with empty ones and drops surplus ones: "1,0,0.8" gives bold, not
    // italic, red 0.8, and green and blue 0.
    fields.resize(FieldCount);
    const auto component = [&](Field field) { return ParseDouble(Trim(fields[field])).value_or(0); };
    // The call takes italic before bold, the reverse of the order in the braces.
    pdf.SetOutlineStyle(item, Trim(fields[Italic]) == "1", Trim(fields[Bold]) == "1");
    pdf.SetOutlineColor(item, component(Red), component(Green), component(Blue));
}

/// The child of `parent` that a segment of the path names; a new one leads to the top of the selected page.
int FindOrAddBookmark(TVavezUZO& pdf, int parent, std::string_view segment) {
    // Braces count only at the very end, so the caller trims the segment first: "2024{1,0}" gives
    // the title "2024" and the style "1,0".
    const size_t brace = segment.ends_with('}') ? segment.find('{') : segment.npos;
    const std::string_view title = Trim(segment.substr(0, brace));
    for (const int child : pdf.GetChildOutlines(parent)) {
        // An existing item keeps its own style and target; the braces are then ignored.
        if (SameText(Utf16ToUtf8(pdf.OutlineTitle(child)), title)) return child;
    }
    const int item = pdf.NewOutline(parent, Utf8ToUtf16(title), pdf.SelectedPage(), pdf.PageHeight());
    const std::string_view style = brace == segment.npos ? "" : segment.substr(brace + 1);
    StyleBookmark(pdf, item, style.substr(0, style.find('}')));
    return item;
}

void AddBookmarks(TVavezUZO& pdf, std::string_view path) {
    int parent = 0;
    for (const std::string_view segment : Split(path, '|')) {
        // An empty segment ends the path: "A||B" makes only "A".
        if (Trim(segment).empty()) break;
        parent = FindOrAddBookmark(pdf, parent, Trim(segment));
    }
}

double SideInPoints(int pixels, int dpi) {
    return PixelsToPoints(pixels, dpi > 0 ? dpi : kAssumedResolution);
}

/// Puts the image on a new last page of a loaded document, or on the only page of the blank one.
void AddImagePage(TVavezUZO& pdf, bool isLoaded, const TDIB& image, const PDFSaveOptions& options) {
    if (isLoaded) {
        AppendPage(pdf);
    } else {
        DescribeNewDocument(pdf, options);
    }
    const TVerInfo host;
    // Set after `DescribeNewDocument`, which fills these two entries from the list as well, so
    // that ours win.
    pdf.SetInformation(InfoKey::Creator, Utf8ToUtf16(host.ProductName() + " " + host.ProductVersion()));
    pdf.SetInformation(InfoKey::Producer, u"Quorvale PDF Input/Output Library");

    AddPageImage(pdf, image, options.JPEGQFactor);
    ResizePage(pdf, SideInPoints(image.Width(), image.XResolution()),
               SideInPoints(image.Height(), image.YResolution()));
    // Heights count from the bottom here, so the image's top left corner is at the page's height.
    pdf.DrawImage(0, pdf.PageHeight(), pdf.PageWidth(), pdf.PageHeight());
    AddBookmarks(pdf, options.PDFBookmark);
}

}  // namespace

void PDFSaveToStream(Stream& stream, const TDIB& image, SaveMode mode, const PDFSaveOptions& options) {
    StreamTransaction target(stream);
    TVavezUZO pdf;
    const bool appends = mode == SaveMode::Append && target.Size() > 0;
    if (appends) {
        CheckPDFResult(pdf.LoadFromStream(target), pdf);
        // The new document overwrites the old one from its start, wherever loading left the
        // position.
        target.Seek(0);
    }
    AddImagePage(pdf, appends, image, options);
    CheckPDFSave(pdf.SaveToStream(target), pdf);
    // Cuts off what remains of a longer old document; a new document leaves the bytes after it
    // alone.
    if (appends) target.SetSize(target.Position());
    target.Commit();
}

void PDFSaveToFile(const std::string& fileName, const TDIB& image, SaveMode mode, const PDFSaveOptions& options) {
    // Taken before the file is read and held until it is saved, so that no other save is lost in
    // between.
    const SaveLock lock(fileName);
    TVavezUZO pdf;
    const bool appends = mode == SaveMode::Append && LoadForAppending(pdf, fileName);
    AddImagePage(pdf, appends, image, options);
    CheckPDFSave(pdf.SaveToFile(lock), pdf);
}

}  // namespace quorio
