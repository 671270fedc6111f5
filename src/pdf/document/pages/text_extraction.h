// The text of the selected page. The renderer runs the content without drawing and pours what is shown into a funnel
// (pdf/render/text_funnel.h), so text is found wherever it would be seen, in forms too, and invisible text as well.
//
// Faulty content does not throw: the text is what could be read. The fonts stay loaded with the document from one
// call to the next. Reading the layers alone throws `ELimitError` "A stream is too large when it is decoded" for one
// that would decode to more than a stream may hold; nothing else here throws.

#pragma once

#include <string>
#include <string_view>

#include "pdf/render/text_funnel.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFDocument;
class TPDFFontCollection;
class TPDFPageTree;
class TPDFStructure;

/// The numbers are those that callers pass. Those above the last give no text.
enum class TextExtraction {
    // Of the page's layers alone; the last becomes the current one.
    ContentLines = 0,  ///< in reading order; so is 1
    ContentRaw = 2,    ///< in the order of the content
    // Of the whole page, with its annotations.
    Table = 3,  ///< see TPDFTextFunnel::CommaSeparated; so are 4 to 6, between which the caller's funnel decides
    WordTable = 4,
    Lines = 7,
    Raw = 8,
};

/// From Table on, `funnel` is used in place of a new one, and is left holding what was poured into it.
std::u16string ExtractText(TPDFPageTree& pages, TextExtraction option, TPDFTextFunnel* funnel = nullptr);
/// The pieces of text with their places, which the document keeps until ReleaseTextList, or until it is loaded again,
/// made blank or destroyed. Null for other options than Table and WordTable.
TPDFTextList* GetTextList(TPDFPageTree& pages, TextExtraction option, TPDFTextFunnel* funnel = nullptr);
bool IsTextList(const TPDFDocument& document, const TPDFTextList* list);
/// Frees a list that GetTextList gave. False when it is not one of the document's.
bool ReleaseTextList(TPDFDocument& document, const TPDFTextList* list);

/// Finds the text in content that belongs to no page.
class TPDFExtractor {
public:
    /// `resources`, which may be null, are of `store`. The extractor keeps all three, which must outlive it.
    TPDFExtractor(TPDFStructure& store, TPDFDictionary* resources, TPDFFontCollection& fonts)
        : FStore(store), FResources(resources), FFonts(fonts) {}

    /// In reading order for any option but ContentRaw. What it makes in the store to read the content is freed again.
    std::u16string ExtractWideText(std::string content, TextExtraction option) const;

private:
    TPDFStructure& FStore;
    TPDFDictionary* FResources;
    TPDFFontCollection& FFonts;
};

}  // namespace quorio::pdf
