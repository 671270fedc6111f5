// Makes a searchable PDF of a scan and the words that were recognised in it.
//
// Each page shows its image, and each word lies over its place as invisible text, sized and stretched to fill its box:
// the page looks like the scan, but can be searched, selected and copied. The boxes are in pixels from the top left:
//
//     <document>
//       <page> <word x="120" y="80" w="310" h="42">Invoice</word> ... </page>
//       <page> ... </page>
//     </document>
//
// Only the root's name matters: under any other than "document" stand the words of the first page.

#pragma once

#include <functional>
#include <string>

#include "image/core/dib.h"
#include "platform/xml/xml.h"

namespace quorio {

/// Texts are UTF-8.
struct TPDFInfo {
    std::string Title;
    std::string Author;
    std::string Subject;
    std::string Keyword;
    std::string Creator;

    /// PDF/A-1b, which rules out encryption and embeds the glyphs that the words use. A document that is appended to
    /// does not become one.
    bool FullPDFA = false;
    /// The installed font for the words of PDF/A. Where its face has no TrueType outlines, another face stands in.
    std::string FontForHiddenText;

    /// Encrypts with 40-bit RC4.
    bool Security = false;
    std::string OwnerPassword;
    std::string UserPassword;
    bool AllowPrint = false;
    bool AllowCopy = false;
    bool AllowEdit = false;

    /// The engine's setting; the page images are always stored at quality 80.
    int JpegQFactor = 0;
};

/// May change a page's image before it is stored.
using TPageImageEvent = std::function<void(TDIB& image)>;

/// The words file, read strictly: its failures name the file and the page that they are about. Throws `EOSError` when
/// it cannot be read, and `platform::EXmlError` when it is not well-formed, is nested too deeply or declares a code
/// page that the system does not know.
platform::XmlDocument ReadWordsFile(const std::string& fileName);

/// Builds the output file, or appends to it. `xml` and `info` may be null: no words, and the defaults. Both are
/// borrowed for the call. `onPageImage` runs once for each page, before its image is stored, and what it throws ends
/// the call. A page is sized from its pixels and resolution; one that states none, or whose event leaves it at 0, is
/// taken at 200 dpi across, and down as across. A failure throws, and changes no file; one about the words names
/// `wordsFileName`, where that is given, and one about an input page names the page and the file. Among them:
/// `Exception` "Unable to save file NAME: reason", and `EQuorvaleException` "NAME has no pages", "Unable to encrypt
/// NAME: it claims PDF/A, which allows no encryption", "Unable to embed the font for the hidden text", and "Word N
/// ("text") of page P ..." for a word whose box is missing, no number, beyond any page or too wide for its height, and
/// for one on a page that the images lack. A box that reaches beyond its page is moved onto it, and narrowed or
/// lowered to the page where it is larger, so that readers find each word whole.
void CreateSearchablePDF(const std::string& outputFileName, const std::string& inputFileName,
                         const platform::XmlDocument* xml, const TPDFInfo* info,
                         const TPageImageEvent& onPageImage = {}, const std::string& wordsFileName = {});

}  // namespace quorio
