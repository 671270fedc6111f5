/*
 * Checks the calls that turn, cut, draw and convert an image through its handle, and the hooks by
 * which a host answers the library's dialogs. Images are written and compared as rows of text,
 * with # for a dark pixel and a dot for a light one. Some calls change the image in place and keep
 * its handle, while others return a new handle that the test has to free. The hooks are set
 * without naming an instance, so each test that sets one must clear it again before its locals go.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "export/quorvale_io.h"
#include "platform/dialogs/dialogs.h"
#include "quorio/host.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

class ImageExports : public ::testing::Test {
protected:
    // The image goes first because freeing it takes an open instance.
    ~ImageExports() override {
        IO_FreeImage(io, image);
        IO_Done(io);
    }

    // Borrow leaves the handle with its owner, so the same image can be looked at again and again.
    static Picture Seen(quorio_image handle) { return PictureOf(TDIB::Borrow(handle)); }

    Picture Taken(quorio_image handle) const {
        Picture picture = Seen(handle);
        IO_FreeImage(io, handle);
        return picture;
    }

    static bool Failed() { return *quorio_last_error() != '\0'; }

    quorio_instance io = IO_Init("", "");
    // ReleaseHandle takes the handle away from the temporary, which would otherwise free it; from
    // then on the destructor above is responsible for it.
    quorio_image image = ImageOf({"##.", "..."}).ReleaseHandle();
};

TEST_F(ImageExports, ChangeTheImageUnderItsHandle) {
    IO_Rotate(io, image, 45);
    IO_Rotate(io, image, 90);
    // This is the original turned clockwise once, so the call with 45 degrees changed nothing.
    EXPECT_EQ(Seen(image), (Picture{".#", ".#", ".."}));
    IO_Flip(io, image);
    IO_Mirror(io, image);
    EXPECT_EQ(Seen(image), (Picture{"..", "#.", "#."}));
    IO_Invert(io, image);
    IO_SetPixel(io, image, 1, 2, 1);
    // Inverting gives "##", ".#", ".#"; setting the pixel at column 1 of row 2 to 1 then makes it
    // light.
    EXPECT_EQ(Seen(image), (Picture{"##", ".#", ".."}));

    int height = 0;
    int bits = 0;
    // Null is accepted for each value that the caller does not want.
    IO_GetImageInfo(io, image, nullptr, &height, nullptr, nullptr, &bits);
    EXPECT_EQ(std::pair(height, bits), std::pair(3, 1));
}

TEST_F(ImageExports, MakeNewImagesAndReportMisuse) {
    // The corners are inclusive and cut to the image: columns 1 to 9 become 1 to 2, rows -5 to 0
    // become row 0, which leaves "#.".
    EXPECT_EQ(Taken(IO_GetSubImage(io, image, 1, -5, 9, 0)), Picture{"#."});
    EXPECT_EQ(Taken(IO_GetScaleToGrayImage(io, image, 100)), Seen(image));
    const quorio_image copy = IO_Duplicate(io, image);
    EXPECT_EQ(Taken(copy), Seen(image));

    // Taken has already freed the copy, so this second release must be reported as an error.
    IO_FreeImage(io, copy);
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(IO_GetSubImage(io, image, 5, 5, 9, 9) == 0 && Failed());
    // The columns are 0 to 2. As 0 is also a pixel's proper value, the error text alone tells the
    // two apart.
    EXPECT_TRUE(IO_GetPixel(io, image, 3, 0) == 0 && Failed());
    IO_SetPixel(io, image, 0, -1, 0);
    EXPECT_TRUE(Failed());
}

TEST_F(ImageExports, ShowOnABitmapAndImportIt) {
    const quorio_bitmap bitmap = quorio_bitmap_create(6, 2, 32, 0);
    const quorio_dc dc = quorio_dc_create(bitmap);
    quorio_dc_fill(dc, 0, 0, 6, 2, 0xFF0000);
    IO_ShowStretchedImage(io, image, dc, 0, 1, 6, 2);
    IO_ShowImage(io, image, dc, 3, 0);
    std::vector<quorio_color> row(3);
    quorio_dc_read(dc, 2, 0, row.data(), 3);
    EXPECT_EQ(row, (std::vector<quorio_color>{0xFF0000, 0, 0}));
    // Row 0 keeps three filled pixels, which import as light, followed by "##." drawn at column 3.
    // Row 1 first gets the stretched "####..", then the light second row of the unstretched image
    // from column 3 on, which leaves "###...".
    EXPECT_EQ(Taken(IO_ImportDDB(io, bitmap, 0)), (Picture{"...##.", "###..."}));

    // Three pixels from column 4 would reach column 6, but the bitmap ends at 5.
    quorio_dc_write(dc, 4, 0, row.data(), 3);
    EXPECT_TRUE(Failed());
    quorio_object_delete(dc);
    quorio_object_delete(bitmap);
    IO_ShowImage(io, image, dc, 0, 0);
    EXPECT_TRUE(Failed());
}

TEST_F(ImageExports, ExportToABitmapAndBack) {
    quorio_bitmap bitmap = 0;
    quorio_palette palette = 0;
    IO_ExportDDB(io, image, &bitmap, &palette);
    EXPECT_EQ(quorio_palette_read(palette, nullptr, 0), 2);
    TDIB imported;
    imported.SetHandle(IO_ImportDDB(io, bitmap, palette));
    EXPECT_EQ(PictureOf(imported), Seen(image));
    // The import does not restore the original 1-bit depth: it gives 24 bits at 96 pixels per
    // inch.
    EXPECT_EQ(std::pair(imported.BitCount(), imported.XResolution()), std::pair(24, 96));
    EXPECT_EQ(IO_ImportDDB(io, 0, 0), 0);
    quorio_object_delete(bitmap);
    quorio_object_delete(palette);
}

TEST_F(ImageExports, ADrawingArrivesWhenTheOldestLoanEnds) {
    quorio_dc_fill(IO_AcquireDC(io, image), 2, 0, 1, 2, 0x101010);
    // With the loan above, these make 15, the most that one image allows; the next request gets 0.
    for (int i = 1; i < 15; ++i) EXPECT_NE(IO_AcquireDC(io, image), 0);
    EXPECT_EQ(IO_AcquireDC(io, image), 0);
    EXPECT_EQ(Seen(image), (Picture{"##.", "..."}));
    // Ends the first loan, the one drawn on, and only now does the dark column 2 reach the image.
    IO_ReleaseDC(io, image);
    EXPECT_EQ(Seen(image), (Picture{"###", "..#"}));

    IO_Rotate(io, image, 90);
    for (int i = 1; i < 15; ++i) {
        // The 14 loans left date from before the turn, when the image was 3 by 2 and not 2 by 3.
        // Each release fails, yet still ends its loan, so the release after the loop finds none
        // and reports nothing.
        IO_ReleaseDC(io, image);
        EXPECT_TRUE(Failed());
    }
    IO_ReleaseDC(io, image);
    EXPECT_FALSE(Failed());
    EXPECT_EQ(Seen(image), (Picture{".#", ".#", "##"}));
}

TEST(DialogHooks, AnswerOrLeaveTheDefault) {
    std::string message;
    quorio_set_message_hook([](void* context, const char* text) { *static_cast<std::string*>(context) = text; },
                            &message);
    quorio_set_input_hook(
        [](void*, const char*, const char* prompt, const char*) { return *prompt ? prompt : nullptr; }, nullptr);
    quorio_set_scanner_choice_hook([](void*, const char* const*, int, int current) { return current + 1; }, nullptr);
    const std::string names[] = {"a", "b"};

    platform::ShowMessageBox("hello");
    EXPECT_EQ(message, "hello");
    EXPECT_EQ(platform::InputBox("", "answer", "default"), "answer");
    EXPECT_EQ(platform::InputBox("", "", "default"), "default");
    EXPECT_EQ(platform::ChooseScanner(names, 0), 1U);
    // The hook answers 2, which is beyond the two names, so the current choice stands.
    EXPECT_EQ(platform::ChooseScanner(names, 1), 1U);

    quorio_set_message_hook(nullptr, nullptr);
    quorio_set_input_hook(nullptr, nullptr);
    quorio_set_scanner_choice_hook(nullptr, nullptr);
    EXPECT_EQ(platform::ChooseScanner(names, 0), 0U);
}

TEST(DialogHooks, ADoubleClickShowsWhatTheLibraryIs) {
    std::vector<std::string> messages;
    platform::SetMessageBoxHook([&](const std::string& text) { messages.push_back(text); });
    const TQuorvaleIO io("", "");
    io.DblClick();
    platform::SetMessageBoxHook({});
    EXPECT_EQ(messages, std::vector<std::string>{AboutText()});
    EXPECT_TRUE(std::regex_match(AboutText(), std::regex(R"(Quorvale Imaging Library \d+\.\d+\.\d+)"))) << AboutText();
}

}  // namespace
}  // namespace quorio
