/*
 * Checks reading, selecting, appending and writing with XmlDocument and XmlElement, and how
 * damaged or oversized input is refused. Documents are parsed from strings, and an appended
 * element is checked by writing the document out and parsing it again.
 */
#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace quorio::platform {
namespace {

using namespace std::string_literals;

constexpr XmlNamespace kOurs{"a", "urn:ours"};

TEST(Xml, OnlyElementsAreChildrenAndTextIsJoined) {
    const auto document = XmlDocument::Parse(
        "<?xml version='1.0'?><!-- c --><page>\n <!-- c --> <?pi?>\n"
        " <word x='7'>\n<c>R</c>\n<c>&amp;</c><![CDATA[<D]]></word>\n <word/></page>");
    const auto words = document.Root().Children();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].Text(), "R&<D");
    EXPECT_EQ(words[0].Attribute("x"), "7");
    EXPECT_EQ(words[1].Attribute("x"), std::nullopt);
}

TEST(Xml, SelectsByNamespaceAndNeverRebindsAPrefix) {
    const auto document = XmlDocument::Parse(
        "<r xmlns:a='urn:theirs' xmlns:b='urn:ours' a:k='no' b:k='yes'>"
        "<a:e>no</a:e><b:e>1</b:e><e xmlns='urn:ours'>2</e></r>");
    EXPECT_EQ(document.Root().Attribute({kOurs, "k"}), "yes");
    // The document binds prefix "a" to another namespace, so the new element cannot simply take
    // the prefix in kOurs. Character 1 is not allowed in XML and is dropped, while "<" comes back
    // intact.
    document.Root().Append({kOurs, "e"}, "3\x01<");

    const auto reread = XmlDocument::Parse(document.ToString());
    std::string texts;
    for (const XmlElement element : reread.Root().Children({kOurs, "e"})) texts += element.Text();
    EXPECT_EQ(texts, "123<");
    // A missing child gives an empty element, so lookups can be chained.
    EXPECT_EQ(reread.Root().Child({kOurs, "absent"}).Child({kOurs, "e"}).Text(), "");
}

TEST(Xml, ReadsTheUsualEncodings) {
    // The euro sign in UTF-8, as a reference after a byte order mark, as the Windows-1252 byte
    // 0x80 with nothing declared, in Windows-1251 and in UTF-16.
    for (const std::string& bytes :
         {"<w>\xE2\x82\xAC</w>"s, "\xEF\xBB\xBF<w>&#x20AC;</w>"s, "<w>\x80</w>"s,
          "<?xml version='1.0' encoding='Windows-1251'?><w>\x88</w>"s, "\xFF\xFE<\0w\0>\0\xAC\x20<\0/\0w\0>\0"s}) {
        EXPECT_EQ(XmlDocument::Parse(bytes).Root().Text(), "\xE2\x82\xAC") << bytes;
    }
}

TEST(Xml, RefusesDamageAndDepthAndExpandsNoEntity) {
    EXPECT_THROW(XmlDocument::Parse(""), EConvertError);
    EXPECT_THROW(XmlDocument::Parse("<a><b></a>"), EConvertError);
    std::string opening;
    std::string closing;
    for (int i = 0; i < 100'000; ++i) {
        opening += "<a>";
        closing += "</a>";
    }
    EXPECT_THROW(XmlDocument::Parse(opening + closing), ELimitError);
    // The reference stays as text; its target is not read.
    EXPECT_EQ(XmlDocument::Parse("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hosts'>]><a>&e;</a>").Root().Text(),
              "&e;");
}

}  // namespace
}  // namespace quorio::platform
