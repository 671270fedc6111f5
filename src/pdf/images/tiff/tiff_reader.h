// Takes a TIFF file apart into pages and their coded strips.
//
// A file is a chain of directories, one for each page. Nothing here throws for a bad file: `ValidTIFF` tells.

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

    /// `reqPageNo` counts from 0, and that page is then the only one held. One beyond the last means the first.
    void LoadFromString(std::string_view source, int reqPageNo);
    void LoadFromStream(Stream& inStream, int reqPageNo);
    void LoadFromFile(std::u16string_view fileName);

    bool ValidTIFF() const { return FValidTIFF; }
    int PageCount() const { return static_cast<int>(FPages.size()); }

    /// Whether the file has old-style JPEG tables, or YCbCr settings that a plain JPEG file cannot state.
    bool HasJPEGTags() const { return FHasJPEGTags; }

    /// `index` counts from 1; beyond the pages there is an empty one.
    const TTIFFPage& GetPageInfo(int index) const;

    /// Where the header points to the first directory.
    static constexpr int FirstIFDPosition() { return 4; }

    /// The four bytes that point to the directory of a page, counted from 1; zeros when there is no such pointer.
    std::string GetIFDPointer(int page) const;

    /// The first page as a Group 4 file of one strip.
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
