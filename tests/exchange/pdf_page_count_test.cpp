#include <gtest/gtest.h>

#include "exchange/image_files.h"
#include "support/failures.h"
#include "support/pdf_text.h"

namespace quorio {
namespace {

using testing::PDFText;

int Count(const std::string& file) {
    ViewStream stream(file);
    return CountPagesFromStream(stream, false);
}

TEST(PDFPageCount, IsWhatThePageTreeClaimsOrOne) {
    const std::pair<const char*, int> cases[] = {
        {"<< /Count 7 >>", 7}, {"<< /Count 3 0 R >>", 12}, {"<< /Count 3.6 >>", 4}, {"<< >>", 1}, {"null", 1}};
    for (const auto& [root, count] : cases)
        EXPECT_EQ(Count(PDFText({"<< /Pages 2 0 R >>", root, "12"})), count) << root;
    EXPECT_EQ(Count(PDFText({"<< /Pages << /Count 7 >> >>"})), 1);
}

TEST(PDFPageCount, FailsWithTheEnginesCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"%PDF-1.4\nand nothing more", "409 (Invalid file structure, file is damaged) "},
        {PDFText({"<< >>"}, "/Encrypt << /V 1 >>"), "404 (Invalid password) "},
        {PDFText({"<< >>"}, "/Encrypt << /V 0 >>"), "0 (Unexpected error) "},
    };
    for (const auto& failure : cases) {
        EXPECT_EQ(testing::ErrorOf([&] { Count(failure.first); }), "PDF parsing error code: " + failure.second);
    }
}

}  // namespace
}  // namespace quorio
