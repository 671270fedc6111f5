// A document loaded from hand-written objects, and ways to look into it.

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "pdf/document/document.h"
#include "support/pdf_text.h"

namespace quorio::testing {

class LoadedDocument : public pdf::TPDFDocument {
public:
    /// The objects are numbered from 1, and the first is the catalogue.
    explicit LoadedDocument(const std::vector<std::string>& objects) {
        EXPECT_EQ(LoadFromString(PDFText(objects)), pdf::TEngineLoadResult::lrOkay);
    }

    /// One empty page as objects 2 and 3, so that `further` objects are numbered from 4.
    LoadedDocument(const std::string& catalogueEntries, const std::string& pageEntries,
                   std::vector<std::string> further)
        : LoadedDocument(AfterOnePage(catalogueEntries, pageEntries, std::move(further))) {}

    pdf::TPDFIndRef* Ref(int objNum) { return Structure().NewIndirectRef(objNum); }
    std::string StreamData(int objNum) { return pdf::ResolveAs<pdf::TPDFStream>(Ref(objNum))->GetDecodedStream(); }

private:
    static std::vector<std::string> AfterOnePage(const std::string& catalogue, const std::string& page,
                                                 std::vector<std::string> further) {
        further.insert(further.begin(),
                       {"<</Type/Catalog/Pages 2 0 R " + catalogue + ">>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 400 600] " + page + ">>"});
        return further;
    }
};

/// The object in PDF syntax on one line; "absent" for null.
inline std::string Syntax(const pdf::TPDFObject* object) {
    return object != nullptr ? std::string(Trim(ReplaceAll(object->Output(), "\n", " "))) : "absent";
}

}  // namespace quorio::testing
