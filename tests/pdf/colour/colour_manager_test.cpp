/*
 * Converts inks and Lab values to RGB and packs them with red in the lowest byte, under settings
 * held by the manager that each later conversion sees.
 */
#include "pdf/colour/colour_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorio::pdf {
namespace {

TEST(ColourManager, GivesInksTheirPrintedOrTheirIdealColours) {
    TPDFSimpleColorManager manager;
    const auto colourOf = [&](const TPDFCMYKColor& inks) { return manager.RGB2Color(manager.CMYK2RGB(inks)); };
    EXPECT_EQ(colourOf({0, 0, 0, 0}), 0xFFFFFFU);
    EXPECT_EQ(colourOf({1, 0, 0, 0}), 0xEFAD00U);
    EXPECT_EQ(colourOf({0, 1, 1, 0}), 0x001CEDU);
    EXPECT_EQ(colourOf({0, 0, 0, 1}), 0x201F23U);
    EXPECT_EQ(colourOf({1, 1, 1, 1}), 0U);
    manager.FixedGamma = false;
    EXPECT_EQ(colourOf({1, 0, 0, 0.2}), 0xCCCC00U);
    // A component that is not a number counts as 0, and the others are clamped to 0 to 1.
    EXPECT_EQ(manager.RGB2Color({NAN, 7, -1}), 0x00FF00U);
}

TEST(ColourManager, ReadsLabWithinItsRangeAndAgainstItsWhite) {
    TPDFSimpleColorManager manager;
    const auto colourOf = [&](const TPDFLabColor& lab) { return manager.RGB2Color(manager.Lab2RGB(lab)); };
    EXPECT_TRUE(manager.SetWhitePoint(0.9642, 1, 0.8249));
    EXPECT_NE(colourOf({50, 0, 0}), 0x777777U);
    // A white whose Y is not 1 is refused, and the D50 white set before must not stay in force, or
    // the neutral grey below would still differ from 0x777777.
    EXPECT_FALSE(manager.SetWhitePoint(0.9642, 0.99, 0.8249));
    manager.SetLabRange(0, 0, 0, 0);
    EXPECT_EQ(colourOf({50, 90, -90}), 0x777777U);
    EXPECT_EQ(colourOf({150, 0, 0}), 0xFFFFFFU);
}

}  // namespace
}  // namespace quorio::pdf
