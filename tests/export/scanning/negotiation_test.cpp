#include "export/scanning/negotiation.h"

#include <gmock/gmock.h>

#include <map>

#include "base/errors.h"
#include "export/scanning/paper_codifier.h"
#include "support/failures.h"

namespace quorio {
namespace {

using platform::Capability;
using platform::CapabilityValue;

/// Supports the capabilities that it holds a value for.
struct FakeSource : platform::ScannerSource {
    std::map<int, CapabilityValue> Values{{4096, ""}, {4383, 1.0}, {4369, 9.0}, {4370, 15.0}, {7, 5.0}};
    platform::ScanFrame Frame;

    std::optional<CapabilityValue> GetCapability(Capability capability) override {
        const auto found = Values.find(static_cast<int>(capability));
        return found == Values.end() ? std::nullopt : std::optional(found->second);
    }
    bool SetCapability(Capability capability, const CapabilityValue& value) override {
        Values[static_cast<int>(capability)] = value;
        return true;
    }
    bool SetImageLayout(const platform::ScanFrame& frame) override {
        Frame = frame;
        return true;
    }
};

FakeSource After(std::string_view text) {
    FakeSource source;
    OnNegotiation(source, StoreScanParameterText(text));
    return source;
}

TEST(Negotiation, ReadsALineByItsType) {
    const std::pair<const char*, CapabilityValue> cases[] = {
        {" 7 , i , -3 , a remark", -3.0}, {"7,B,9", 1.0}, {"7,F,2,5", 2.5}, {"7,F,2.5, a remark", 2.5},
        {"7,S,Doe, Jane", "Doe, Jane"},   {"7,S", "S"},   {"7,X,1", 5.0},   {"7,I,?", 5.0},
        {"\r\n8,I,1\r\n \r\n7,I,2", 2.0},
    };
    for (const auto& [line, value] : cases) EXPECT_EQ(After("7,I,1\n" + std::string(line)).Values[7], value) << line;
}

// Skipped, a line that no scanner could apply would leave the scanner as it was without a word; so the text is
// refused before the scan, with the line and what is wrong with it. The numbers are decimal, as the hexadecimal ones
// of some documentation are not.
TEST(Negotiation, RefusesALineThatCannotBeRead) {
    const std::string number = "a capability number is a decimal integer";
    const std::string integer = "a value of type B or I is a decimal integer";
    const std::pair<std::string, std::string> cases[] = {
        {"0x1118,F,300", number},
        {"Resolution, F, 300", number},
        {"7,I,0x12C", integer},
        {"7,B,yes", integer},
        {"7,I", integer},
        {"7,F,high", "a value of type F is a number"},
        {"7,F,300 dpi", "a value of type F is a number"},
    };
    for (const auto& [line, reason] : cases) {
        const std::string text = "Title\n7,I,1\r\n" + line + "\n7,I,2";
        EXPECT_EQ(testing::ErrorOf([&] { StoreScanParameterText(text); }),
                  "Invalid scan parameter on line 3: \"" + line + "\" (" + reason + ")");
    }
}

TEST(Negotiation, AlwaysSetsTheAuthorAndThePixelForm) {
    FakeSource source = After("Title");
    EXPECT_EQ(source.Values[4096], CapabilityValue("Quorvale Imaging Library"));
    EXPECT_EQ(source.Values[4383], CapabilityValue(0.0));
}

TEST(Negotiation, TurnsAPaperSizeIntoAnArea) {
    EXPECT_EQ(After("\n4386,I,1").Frame.Bottom, 11.69);
    EXPECT_EQ(After("\n4386,I,2").Frame.Bottom, 15);
}

TEST(Negotiation, StoredParametersApplyOnlyWithoutAText) {
    StoreScanParameters({.BitsPerPixel = 4, .Width = 3, .ADF = 2});
    EXPECT_EQ(After("Title").Frame.Right, 0);
    FakeSource source = After("");
    EXPECT_EQ(source.Frame.Right, 3);
    EXPECT_EQ(source.Values[4395], CapabilityValue(1.0));
    EXPECT_EQ(source.Values[4098], CapabilityValue(0.0));
}

TEST(PaperCodifier, KnowsPapersByNameSizeAndCode) {
    EXPECT_FALSE(TPaperCodifier::NameToInfo("a4"));
    EXPECT_EQ(TPaperCodifier::NameToCode("Statement"), 11);
    EXPECT_EQ(TPaperCodifier::SizeToCode(8.5, 14), 8);
    EXPECT_THROW(TPaperCodifier::CodeToInfo(14), ERangeError);
    EXPECT_EQ(TPaperCodifier::TwainCodeToName(53), "BUSINESSCARD");
    EXPECT_EQ(TPaperCodifier::TwainCodeToName(54), "");
    const std::pair<const char*, int> codes[] = {{"letter", 3}, {"B5", 29}, {"JISB5", 29}, {"JISB6", 39}, {"X", -1}};
    for (const auto& [name, code] : codes) EXPECT_EQ(TPaperCodifier::NameToTwainCode(name), code) << name;
}

}  // namespace
}  // namespace quorio
