/*
 * Decodes font streams whose raw bytes are equal but whose filter entries differ, and expects each
 * to give the output of its own filters. Each stream lives in a new document, so a result can be
 * shared only across documents.
 */
#include "pdf/fonts/shared_programs.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "codecs/zlib.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/parser.h"
#include "pdf/objects/stream.h"

namespace quorio::pdf {
namespace {

TEST(SharedPrograms, StreamsOfTheSameBytesShareTheirOutputOnlyUnderTheSameFilters) {
    const std::string packed = codecs::Deflate("program");
    const auto hexOf = [](std::string_view bytes) {
        std::string digits;
        for (const char byte : bytes) digits += IntToHex(static_cast<uint8_t>(byte), 2);
        return digits + ">";
    };
    const std::string hex = hexOf("program");
    const std::string hexOfPacked = hexOf(packed);
    struct Case {
        // A reference is enough: the braces that fill the array extend the life of the temporary
        // in the last case.
        const std::string& Raw;
        const char* Entries;
        std::string Decoded;
    };
    // In the last case each row is a tag 2, which adds the row above, and two columns: 1 1 stays
    // as it is, and the next 1 1 becomes 2 2.
    const Case cases[] = {
        {packed, "/Filter/FlateDecode", "program"},
        {packed, "/Filter[/FlateDecode]", "program"},
        {packed, "", packed},
        {hex, "/Filter/ASCIIHexDecode", "program"},
        {hex, "", hex},
        {hexOfPacked, "/Filter[/ASCIIHexDecode/FlateDecode]", "program"},
        {hexOfPacked, "/Filter/ASCIIHexDecode", packed},
        // Parameters are not looked into: a predictor changes the output of the same bytes.
        {codecs::Deflate("\2\1\1\2\1\1"), "/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 2>>", "\1\1\2\2"},
    };
    // The second round asks again after all cases have been decoded, when a result shared under
    // the wrong filters would show.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [raw, entries, decoded] : cases) {
            TPDFStructure document;
            const TPDFDecoded dictionary = ParseObject(document, "<<" + std::string(entries) + ">>");
            TPDFStream* stream = document.NewStreamWithDict(raw, As<TPDFDictionary>(dictionary.Object));
            EXPECT_EQ(DecodedFontStream(*stream), decoded) << entries << ", round " << round;
        }
    }
}

}  // namespace
}  // namespace quorio::pdf
