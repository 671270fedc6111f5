// Areas of the selected page that lead somewhere when they are clicked (see annotations.h), and the scripts that the
// page itself runs. Pages count from 1. Names of files and pages of other files are not checked. Only
// GetPageJavaScript throws, `ELimitError` "A stream is too large when it is decoded" for a script stored in a stream
// that would decode to more than a stream may hold.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/actions.h"
#include "pdf/document/pages/annotations.h"

namespace quorio::pdf {

struct LinkArea {
    PageBox Box;
    bool HasBorder = false;
};

struct LinkedFile {
    std::u16string_view FileName;  ///< see ConvertToFileSpecString
    bool NewWindow = false;
};

void AddLinkToWeb(TPDFPageTree& pages, const LinkArea& area, std::string_view link);
/// `position` is the height on that page which comes to the top of the window. Adds nothing without such a page.
void AddLinkToPage(TPDFPageTree& pages, const LinkArea& area, int page, double position);
/// A destination that is indirect is referred to, any other is copied. Null adds nothing.
void AddLinkToDestination(TPDFPageTree& pages, const LinkArea& area, const TPDFArray* destination);
void AddLinkToJavaScript(TPDFPageTree& pages, const LinkArea& area, std::u16string_view script, TPDFStorageMode mode);

/// These three open another PDF file.
void AddLinkToFile(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file, int page, double position);
void AddLinkToFileEx(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file, int page,
                     const DestinationView& view);
void AddLinkToFileDest(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file,
                       std::u16string_view namedDest);
/// Opens a file of any kind with its own program.
void AddLinkToLocalFile(TPDFPageTree& pages, const LinkArea& area, const LinkedFile& file);

/// `actionType` is "O" for the opening of the page and "C" for its closing. An action dictionary that is there already
/// becomes the script's, and keeps its other entries.
void PageActionJavaScript(TPDFPageTree& pages, std::string_view actionType, std::u16string_view script,
                          TPDFStorageMode mode);
std::u16string GetPageJavaScript(TPDFPageTree& pages, std::string_view actionType);

/// The name as seen from the folder of the file `absolutePath`: C:\docs\a\x.pdf from C:\docs\b\y.pdf is ../a/x.pdf.
/// Without such a file, or with no folder in common, C:\a.pdf becomes /C/a.pdf.
std::u16string ConvertToFileSpecString(std::u16string_view fileName, std::u16string_view absolutePath);

}  // namespace quorio::pdf
