/*
 * Loads Separation, DeviceN, Indexed and Lab spaces from decoded PDF arrays and checks the colours
 * they produce. A tint runs through the space's function into its alternate space, and the shared
 * manager turns the result into a packed colour with red in the lowest byte. An index first picks
 * bytes from a table, which are then read in the base space, and that base may itself be an ink
 * space. Input that cannot be converted falls back to black for tints and to white for indexes.
 */
#include "pdf/colour/colour_spaces.h"

#include <gtest/gtest.h>

#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

class ColourSpaces : public ::testing::Test {
protected:
    TPDFArray& Array(const std::string& items) { return *As<TPDFArray>(store.Decode("[" + items + "]")); }

    TPDFStructure store;
    TPDFSimpleColorManager manager;
};

TEST_F(ColourSpaces, TintsGoThroughTheirAlternateSpace) {
    // Halfway, the first function gives 0.25, or 0x40, and the second gives 1, 0, 0.5, or
    // 0x8000FF. The fourth yields one value where four inks are needed, so it ends like the
    // missing function: black, with the bare tint as a gray level.
    const std::tuple<std::string, TColor, std::string> cases[] = {
        {"/DeviceGray <</FunctionType 2 /Domain [0 1] /C1 [.5]>>", 0x404040, "0.25 0.25 0.25 setrgbcolor"},
        {"/DeviceRGB <</FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 -1 0]>>", 0x8000FF, "1 0 0.5 setrgbcolor"},
        {"/DeviceCMYK <</FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1]>>", 0x808080,
         "0 0 0 1 (Gold) findcmykcustomcolor 0.5 setcustomcolor"},
        {"/DeviceCMYK <</FunctionType 2 /Domain [0 1]>>", 0, "0.5 setgray"},
        {"/DeviceGray null", 0, "0.5 setgray"},
    };
    // Ideal ink colours make half black exactly 0x808080; the printed ones would not follow this
    // simple sum.
    manager.FixedGamma = false;
    for (const auto& [rest, colour, text] : cases) {
        TPDFSeparationColorSpace separation(manager);
        separation.LoadFromArray(Array("/Separation /Gold " + rest));
        EXPECT_EQ(separation.GetColor(0.5, false), colour) << rest;
        EXPECT_EQ(separation.ResultName(), text);

        TPDFDeviceNColorSpace deviceN(manager);
        deviceN.LoadFromArray(Array("/DeviceN [/Gold] " + rest));
        EXPECT_EQ(deviceN.GetColor(std::array{0.5}), colour) << rest;
        // Two tints for a space with one ink do not match its component count, so the answer is
        // black.
        EXPECT_EQ(deviceN.GetColor(std::array{0.5, 0.5}), 0U);
    }
}

TEST(SRGBProfile, IsAWholeRGBProfile) {
    const std::string& profile = GetSRGBProfile();
    // The checks below index into the 128-byte header, so a shorter profile must stop the test
    // here.
    ASSERT_GT(profile.size(), 128U);
    // The header gives the whole size, big-endian, the signature "acsp", an RGB colour space and the XYZ connection
    // space.
    const auto byte = [&](size_t index) { return static_cast<size_t>(static_cast<uint8_t>(profile[index])); };
    // Going through uint8_t keeps bytes from 0x80 up from being sign-extended and spoiling the
    // sum.
    EXPECT_EQ(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3), profile.size());
    EXPECT_EQ(profile.substr(36, 4), "acsp");
    EXPECT_EQ(profile.substr(16, 4), "RGB ");
    EXPECT_EQ(profile.substr(20, 4), "XYZ ");
    // Repeated calls must return the same string object, not an equal copy.
    EXPECT_EQ(&GetSRGBProfile(), &profile);
}

TEST_F(ColourSpaces, LoadingKeepsTheNamesAndTheTable) {
    const std::tuple<std::string, std::string_view, std::string_view> inks[] = {
        {"/Separation /Gold /DeviceRGB null", "Gold", "R1"}, {"/Separation /All /DeviceGray null", "All", ""}};
    for (const auto& [space, name, resName] : inks) {
        TPDFSeparationColorSpace separation(manager);
        separation.LoadFromArray(Array(space), resName);
        EXPECT_EQ(separation.SeparationName(), name);
        EXPECT_EQ(separation.ResName(), resName);
    }
    const std::tuple<std::string, std::string_view, int> sets[] = {
        {"/DeviceN [/Cyan /Gold] /DeviceCMYK null", "[Cyan,Gold]", 2},
        {"/DeviceN [/Spot] /DeviceGray null", "[Spot]", 1},
        {"/DeviceN [] /DeviceGray null", "[]", 0}};
    for (const auto& [space, names, count] : sets) {
        TPDFDeviceNColorSpace deviceN(manager);
        deviceN.LoadFromArray(Array(space), "N0");
        EXPECT_EQ(deviceN.ColorNames(), names);
        EXPECT_EQ(deviceN.ComponentCount(), count);
        EXPECT_EQ(deviceN.ResName(), "N0");
    }

    // The first table contains zero bytes, so its view needs an explicit length of 6. The last
    // array has no table: the base name stays empty although one is given, yet the highest index
    // is still kept.
    const std::tuple<std::string, std::string_view, int, std::string_view> tables[] = {
        {"/Indexed /DeviceRGB 1 <FF000000FF00>", "DeviceRGB", 1, std::string_view("\xff\0\0\0\xff\0", 6)},
        {"/Indexed [/CalRGB <<>>] 0 (abc)", "CalRGB", 0, "abc"},
        {"/Indexed /DeviceGray 2", "", 2, ""}};
    for (const auto& [space, base, hiVal, table] : tables) {
        TPDFIndexedColorSpace indexed;
        indexed.LoadFromArray(Array(space));
        EXPECT_EQ(indexed.BaseColorSpace(), base) << space;
        EXPECT_EQ(indexed.HiVal(), hiVal);
        EXPECT_EQ(indexed.ColorTable(), std::string(table.data(), table.size())) << space;
    }
    TPDFIndexedColorSpace streamed;
    TPDFArray& space = Array("/Indexed /DeviceGray 1");
    // The table may be a stream instead of a string; it becomes the fourth element, where the
    // other cases have their string.
    space.Add(store.NewStream(std::string("\x10\x20"), true));
    streamed.LoadFromArray(space);
    EXPECT_EQ(streamed.ColorTable(), "\x10\x20");
}

TEST_F(ColourSpaces, AProfileNamesTheAlternateOfInks) {
    // At tint 0.5 the function gives 50, 0, 0. Lab reads that as a mid grey, while DeviceRGB
    // clamps 50 to full red. An unknown alternate keeps its name but gives black.
    const std::pair<const char*, TColor> cases[] = {
        {"/Lab", manager.RGB2Color(manager.Lab2RGB({50, 0, 0}))},
        {"/DeviceRGB", 0x0000FF},
        {"/Unheard", 0},
    };
    for (const auto& [alternate, colour] : cases) {
        TPDFArray& space =
            Array("/Separation /Gold [/ICCBased] <</FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [100 0 0]>>");
        // Element 2 is the inner ICCBased array. The stream's data is empty, so the alternate can
        // come only from its dictionary.
        space.Get<TPDFArray>(2)->Add(store.NewStreamWithDict(
            "", As<TPDFDictionary>(store.Decode(std::string("<</N 3/Alternate ") + alternate + ">>"))));
        TPDFSeparationColorSpace separation(manager);
        separation.LoadFromArray(space);
        EXPECT_EQ(separation.Alternate(), std::string(alternate).substr(1));
        EXPECT_EQ(separation.GetColor(0.5), colour) << alternate;
    }
}

TEST_F(ColourSpaces, OneInkIsConvertedOncePerThousandthOfItsTint) {
    TPDFDeviceNColorSpace one(manager), two(manager);
    one.LoadFromArray(Array("/DeviceN [/Gold] /DeviceGray <</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [500]>>"));
    two.LoadFromArray(Array("/DeviceN [/Gold /Silver] /DeviceGray 1 0 R"));
    // The function multiplies by 500, so 0.0014 becomes 0.7, or 0xB2. The result is kept under the
    // tint rounded to thousandths, here 1.
    EXPECT_EQ(one.GetColor(std::array{0.0014}), 0xB2B2B2U);
    // 0.0006 also rounds to 1 thousandth and so gets the kept colour, not its own 0.3. By
    // contrast, 0.0016 rounds to 2 and is converted afresh to 0.8.
    EXPECT_EQ(one.GetColor(std::array{0.0006}, false), 0xB2B2B2U);
    EXPECT_EQ(one.ResultName(), "0.7 0.7 0.7 setrgbcolor");
    EXPECT_EQ(one.GetColor(std::array{0.0016}), 0xCCCCCCU);
    // A cache that outgrows its bound starts afresh.
    for (int i = 3; i <= 1003; ++i) one.GetColor(std::array{i / 1000.0});
    // With the old entry gone, 0.0006 is now converted itself: 0.3, or 0x4C.
    EXPECT_EQ(one.GetColor(std::array{0.0006}), 0x4C4C4CU);
    // Several inks are converted every time.
    store.OnIndObjLookup = [&](int, int) {
        return store.NewStreamWithDict(
            "{add 500 mul}", As<TPDFDictionary>(store.Decode("<</FunctionType 4 /Domain [0 1 0 1] /Range [0 1]>>")));
    };
    // Loaded again because the handler that supplies object 1 was not set at the first load.
    two.LoadFromArray(Array("/DeviceN [/Gold /Silver] /DeviceGray 1 0 R"));
    EXPECT_EQ(two.GetColor(std::array{0.0014, 0.0}), 0xB2B2B2U);
    EXPECT_EQ(two.GetColor(std::array{0.0006, 0.0}), 0x4C4C4CU);
}

TEST_F(ColourSpaces, AnIndexStaysInsideItsTable) {
    // Index 2 is asked for each time. A highest index of 1 pulls it back to entry 1, whose bytes
    // 01 02 03 pack to 0x030201. An entry cut short, a negative highest index and a bare Lab name
    // all give white.
    const std::pair<const char*, TColor> cases[] = {{"/DeviceRGB 1 <000000 010203>", 0x030201},
                                                    {"/DeviceGray 9 <00 01 02>", 0x020202},
                                                    {"/DeviceRGB 2 <000000 010203 04>", 0xFFFFFF},
                                                    {"/DeviceRGB -1 <000000>", 0xFFFFFF},
                                                    {"/Lab 0 <000000>", 0xFFFFFF}};
    for (const auto& [rest, colour] : cases) {
        TPDFIndexedColorSpace space;
        space.LoadFromArray(Array(std::string("/Indexed ") + rest));
        EXPECT_EQ(space.GetColor(2, manager), colour) << rest;
    }
    TPDFArray& profiled = Array("/ICCBased");
    // Without an alternate, the component count decides: 4 means CMYK.
    profiled.Add(store.NewStreamWithDict("", As<TPDFDictionary>(store.Decode("<</N 4>>"))));
    EXPECT_EQ(PlainSpaceName(&profiled), "DeviceCMYK");
}

TEST_F(ColourSpaces, AnIndexCanNameTheTintsOfInks) {
    // Gold goes from white to red and Silver from none to blue; each entry holds one byte for each ink.
    const std::string gold = "<</FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0]>>";
    const std::string both = "1 0 R";
    store.OnIndObjLookup = [&](int, int) {
        // From gold and silver the program drops gold and leaves 0, 0, silver, so silver alone
        // drives blue.
        return store.NewStreamWithDict("{exch pop 0 exch 0 exch}",
                                       As<TPDFDictionary>(store.Decode("<</FunctionType 4 /Domain [0 1 0 1] "
                                                                       "/Range [0 1 0 1 0 1]>>")));
    };
    // Index 9 is pulled back to 2, whose byte 0x80 is a tint of about 0.502; green and blue fall
    // to 0.498, or 0x7F. In the last case entry 1 has one byte for two inks, so it gives white.
    const std::tuple<std::string, uint8_t, TColor> cases[] = {
        {"[/Separation /Gold /DeviceRGB " + gold + "] 2 <00 FF 80>", 1, 0x0000FF},
        {"[/Separation /Gold /DeviceRGB " + gold + "] 2 <00 FF 80>", 0, 0xFFFFFF},
        {"[/Separation /Gold /DeviceRGB " + gold + "] 2 <00 FF 80>", 9, 0x7F7FFF},
        {"[/DeviceN [/Gold] /DeviceRGB " + gold + "] 1 <00 FF>", 1, 0x0000FF},
        {"[/DeviceN [/Gold /Silver] /DeviceRGB " + both + "] 1 <FF00 00FF>", 1, 0xFF0000},
        {"[/DeviceN [/Gold /Silver] /DeviceRGB " + both + "] 1 <FF00 00>", 1, 0xFFFFFF},
    };
    for (const auto& [rest, index, colour] : cases) {
        TPDFIndexedColorSpace space(manager);
        space.LoadFromArray(Array("/Indexed " + rest));
        EXPECT_EQ(space.GetColor(index, manager), colour) << rest << " at " << int(index);
    }
    // Built without a manager, the space cannot convert an ink base, so the full gold tint comes
    // out white instead of red.
    TPDFIndexedColorSpace withoutInks;
    withoutInks.LoadFromArray(Array("/Indexed [/Separation /Gold /DeviceRGB " + gold + "] 0 <FF>"));
    EXPECT_EQ(withoutInks.GetColor(0, manager), 0xFFFFFFU);
}

TEST_F(ColourSpaces, LabKeepsToItsRange) {
    TPDFLabColorSpace space;
    space.LoadFromArray(Array("/Lab <</WhitePoint [.9505 1 1.089] /Range [0 0 -10 30]>>"));
    // The range pins a to 0, so 80 is ignored and the neutral grey remains.
    EXPECT_EQ(space.GetColor({50, 80, 0}, manager), 0x777777U);
    // A sample is spread over the range of b: -10 + 40 * 51 / 255 = -2.
    EXPECT_EQ(space.ScaleB(51, 255), -2);
}

}  // namespace
}  // namespace quorio::pdf
