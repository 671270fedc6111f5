/*
 * Saves small images in each format and loads them back, to show that the extension picks the
 * format on saving and the content picks it on loading. The other tests cover content that is
 * refused and where a PDF mark counts.
 */
#include "exchange/image_files.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "image/formats/jpeg2000.h"
#include "image/formats/signatures.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;

TEST(ImageFiles, AreSavedByExtensionAndLoadedByContent) {
    const ScratchFolder folder;
    const TDIB image = RandomImage(9, 5, pf8bit);
    const std::tuple<std::string, int, int> cases[] = {
        {".TIF", 0x80001, 2},  {".tiff", 0x80001, 2}, {".bmp", 2, 1},
        {".jpeg", 0x70003, 1}, {".png", 4, 1},        {".gif", 6, 1},
    };
    TDIB copy;
    for (const auto& [extension, code, pages] : cases) {
        const std::string name = folder.Path("page" + extension);
        const std::string misnamed = name + ".jpg";
        SaveToFile(image, name, "", tcLZW);
        // The extension passed here overrides the one in the name. Saving twice appends a second
        // page to a TIFF and replaces the file in the other formats, hence the page counts of 2
        // and 1.
        for (int i = 0; i < 2; ++i) SaveToFile(image, misnamed, extension, tcLZW);
        EXPECT_EQ(LoadFromFile(copy, name).FormatCode(), code);
        EXPECT_EQ(LoadFromFile(copy, misnamed, {.Page = 1}).FormatCode(), code);
        EXPECT_EQ(CountPagesFromFile(misnamed), pages);
    }
    SaveJPEG2000ToFile(image, folder.Path("boxed"), true, 0);
    const std::string boxed = ReadFile(folder.Path("boxed"));
    // The second string starts right after the box type jp2c, which leaves the bare codestream
    // without its boxes; both must load alike.
    for (const std::string& file : {boxed, boxed.substr(boxed.find("jp2c") + 4)}) {
        ViewStream stream(file);
        EXPECT_EQ(LoadFromStream(copy, stream).FormatCode(), 0x90007);
        EXPECT_EQ(ValuesOf(copy), ValuesOf(image));
    }
    EXPECT_EQ(ErrorOf([&] { SaveToFile(image, folder.Path("page.tga")); }), ".tga is unknown extension type!");
}

TEST(ImageFiles, RefuseUnknownContent) {
    for (const std::string& content : {std::string(), std::string("B"), std::string(1020, ' ') + "%PDF-1.4"}) {
        ViewStream stream(content);
        TDIB image;
        EXPECT_EQ(ErrorOf([&] { LoadFromStream(image, stream); }), "Invalid file format !");
        EXPECT_EQ(ErrorOf([&] { CountPagesFromStream(stream); }), "Invalid graphic file type !");
    }
    // After 1019 spaces the five bytes of %PDF- end at byte 1024 and are found; one space more, as
    // above, and they are not.
    MemoryStream latePdf(std::string(1019, ' ') + "%PDF-1.4");
    EXPECT_TRUE(IsPDFStream(latePdf));
}

TEST(ImageFiles, AnImageThatMentionsPdfIsStillOnePage) {
    // The first two bytes are the JPEG start marker, which decides before the PDF mark further on.
    MemoryStream stream("\xFF\xD8 a comment: %PDF-1.4");
    EXPECT_EQ(CountPagesFromStream(stream), 1);
}

}  // namespace
}  // namespace quorio
