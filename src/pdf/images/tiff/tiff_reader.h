// Takes a TIFF file apart into pages and their coded strips.
//
// A file is a chain of directories, one for each page. Nothing here throws for a bad file: `ValidTIFF` tells. The
// pages copy what they hold of the file, which need not outlive them.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "pdf/images/tiff/tiff_page.h"

namespace quorio::pdf {

class TPDFTIFF {
public:
    static constexpr int kAllPages = -1;

    TPDFTIFF() = default;

    /// Holds just this page.
    explicit TPDFTIFF(TTIFFPage page);

    /// Replaces whatever was loaded before. `reqPageNo` counts from 0, and that page is then the only one held; a page
    /// beyond the last means the first. A stream is read from position 0 to its end, where it is left, and what
    /// reading it throws passes on; `LoadFromFile` throws `EOSError` when the file cannot be read.
    void LoadFromString(std::string_view source, int reqPageNo);
    void LoadFromStream(Stream& inStream, int reqPageNo);
    void LoadFromFile(std::u16string_view fileName);

    bool ValidTIFF() const { return FValidTIFF; }
    int PageCount() const { return static_cast<int>(FPages.size()); }

    /// Whether the file has old-style JPEG tables, or YCbCr settings that a plain JPEG file cannot state.
    bool HasJPEGTags() const { return FHasJPEGTags; }

    /// `index` counts from 1; beyond the pages there is an empty one. Borrowed from the reader, until it loads again.
    const TTIFFPage& GetPageInfo(int index) const;

    /// Where the header points to the first directory.
    static constexpr int FirstIFDPosition() { return 4; }

    /// The four bytes that point to the directory of a page, counted from 1; zeros when there is no such pointer.
    std::string GetIFDPointer(int page) const;

    /// The first page as a Group 4 file of one strip. A stream is written at its position, and what it throws passes
    /// on.
    std::string SaveToString() const;
    void SaveToStream(Stream& outStream) const { outStream.Write(SaveToString()); }

private:
    void Parse(std::string_view file, int reqPageNo);

    bool FValidTIFF = false;
    bool FHasJPEGTags = false;
    std::vector<TTIFFPage> FPages;
    std::vector<std::string> FIFDPointers;
};

}  // namespace quorio::pdf
