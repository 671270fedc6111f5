/*
 * Reads PDF files assembled as strings, many of them damaged or unusual, and checks which objects
 * the reader finds, where they are and what counts as missing. OpenFile ties a text to a stream
 * and a reader, and its Text() gives strings that tests can join and compare, with "missing" for a
 * null object. Several samples measure offsets from the growing text, so a change to a sample
 * shifts whatever is measured after it.
 */
#include "pdf/objects/direct/reader.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/pdf_text.h"

namespace quorio::pdf {
namespace {

using namespace std::string_literals;
using testing::FileEnding;
using testing::PDFText;
using testing::StreamText;
using testing::XRefLine;

struct OpenFile {
    explicit OpenFile(std::string text) : stream(std::move(text)) {}

    std::string Text(int objNum) {
        const TPDFObject* object = reader.GetObject(objNum);
        return object ? object->Output() : "missing";
    }

    // The stream must stay declared before the reader that works on it, since members are built in
    // this order and destroyed in reverse.
    MemoryStream stream;
    TDirectPDFReader reader{stream};
};

TEST(DirectReader, ReadsTheHeader) {
    const std::pair<const char*, const char*> cases[] = {
        {"%PDF-1.7.3", "1.7"}, {"junk%PDF-2.0\r", "2.0"}, {"%!PS-Adobe-3.0 PDF-1.2", "1.2"},
        {"%PDF-x", ""},        {"%!PS-Adobe-3.0", ""},    {"", ""},
    };
    for (const auto& [header, version] : cases) {
        const OpenFile file(header);
        EXPECT_EQ(file.reader.Version(), version);
        // A header alone has no trailer, so a recognised version moves the failure on to
        // ecBadTrailer.
        EXPECT_EQ(file.reader.ErrorCode(),
                  *version ? TDirectPDFErrorCode::ecBadTrailer : TDirectPDFErrorCode::ecBadHeader);
    }
}

TEST(DirectReader, FindsObjectsBehindForeignBytes) {
    // The foreign bytes push the objects back while the offsets in the table stay as they were, so
    // the reader has to make up the difference.
    for (const size_t count : {1, 4, 6, 20, 900}) {
        OpenFile file(std::string(count, '?') + PDFText({"(one)", "(two)"}));
        EXPECT_EQ(file.Text(1) + file.Text(2), "(one)(two)") << count;
    }
}

TEST(DirectReader, PrefersTheNewestSectionAndPreparesTheNext) {
    std::string text = PDFText({"(old)", "(freed)", "(moved away)", "<< /Title (kept) >>"}, "/Info 4 0 R");
    const size_t oldTable = text.find("xref");
    text += "0 0 obj null endobj\n";
    // This lies 7 bytes before the new object 1, at the "endobj\n" of object 0, and the reader
    // still has to find object 1 from there.
    const size_t early = text.size() - 7;
    text += "1 0 obj (new) endobj\n";
    // The right side is complete before it is appended, so text.size() is still the offset of this
    // table. It places object 1 slightly early, frees 2, puts 3 past the end of the file and names
    // one huge number. Object 4 is reached through /Prev.
    text += "xref\n1 3\n" + XRefLine(early) + XRefLine(0, 1, 'f') + XRefLine(99999) + "2000000000 1\n" + XRefLine(9) +
            "trailer << /Prev " + std::to_string(oldTable) + " >>" + FileEnding(text.size());

    OpenFile file(text);
    EXPECT_EQ(file.Text(1) + file.Text(2) + file.Text(3) + file.Text(-1), "(new)missingmissingmissing");
    EXPECT_EQ(file.reader.FindDict("Info")->StringValue("Title"), "kept");

    int idChanges = 0;
    file.reader.OnIDChange = [&] { ++idChanges; };
    file.reader.FixTrailer();
    file.reader.FixTrailer();
    const TPDFDictionary& trailer = *file.reader.TrailerDict();
    // Object 4 is the highest one that exists, so the size is 5 and the entry for 2000000000 has
    // no say.
    EXPECT_EQ(trailer.IntValue("Size"), 5);
    EXPECT_TRUE(trailer.Has("Root") && trailer.Has("Info") && !trailer.Has("Prev"));
    EXPECT_NE(StringOf(trailer.Get<TPDFArray>("ID")->Get(0)), StringOf(trailer.Get<TPDFArray>("ID")->Get(1)));
    // The second FixTrailer() finds an identifier and must not make another.
    EXPECT_EQ(idChanges, 1);
}

TEST(DirectReader, KnowsWhereObjectsAreAndWhetherTheTableNamesAll) {
    const std::string text = PDFText({"<< /Type /Catalog >>", "(two)"});
    OpenFile file(text);
    const std::pair<int, int64_t> positions[] = {{1, static_cast<int64_t>(text.find("1 0 obj"))},
                                                 {2, static_cast<int64_t>(text.find("2 0 obj"))},
                                                 {0, -1},
                                                 {-1, -1},
                                                 {3, -1}};
    for (const auto& [objNum, position] : positions) EXPECT_EQ(file.reader.GetObjectPosition(objNum), position);
    EXPECT_TRUE(file.reader.AllObjectsValid());

    // A lone table of two subsections may leave numbers out; one reached through /Prev is believed.
    std::string split = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n3 0 obj (three) endobj\n";
    const size_t table = split.size();
    // The subsections list 0 and 1, then 3, so number 2 is left out although /Size is 4.
    split += "xref\n0 2\n" + XRefLine(0, 65535, 'f') + XRefLine(9) + "3 1\n" + XRefLine(split.find("3 0 obj")) +
             "trailer << /Size 4 /Root 1 0 R >>" + FileEnding(table);
    OpenFile twoParts(split);
    EXPECT_EQ(twoParts.Text(3), "(three)");
    EXPECT_FALSE(twoParts.reader.AllObjectsValid());

    const size_t newTable = split.size();
    split += "xref\n0 1\n" + XRefLine(0, 65535, 'f') + "trailer << /Size 4 /Root 1 0 R /Prev " + std::to_string(table) +
             " >>" + FileEnding(newTable);
    EXPECT_TRUE(OpenFile(split).reader.AllObjectsValid());
}

TEST(DirectReader, FindsTheDataOfAStreamSource) {
    // In the second case a length of 3 does not lead to endstream, so the data runs up to that
    // keyword, line break included.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"<< /Length 3 >> stream\r\nabc\nendstream", "abc"},
        {"<< /Length 3 >>\nstream\nabcdef\nendstream", "abcdef\n"},
        {"<< /Length 3 >>", std::nullopt},
        {"<< >> stream\nabc\nendstream", std::nullopt},
        {"(text) stream\nabc\nendstream", std::nullopt},
        {"[1 2]", std::nullopt}};
    OpenFile file(PDFText({"<< /Type /Catalog >>"}));
    for (const auto& [source, data] : cases) EXPECT_EQ(file.reader.IsStream(source), data) << source;
}

TEST(DirectReader, MendsStreamLengths) {
    const std::pair<std::string, const char*> cases[] = {
        {"10", "0123456789"},    {"2 0 R", "0123456789"}, {"8", "0123456789\n"},  {"14", "0123456789\n"},
        {"999", "0123456789\n"}, {"-1", "no stream"},     {"1 0 R", "no stream"},
    };
    for (const auto& [length, data] : cases) {
        // The data are 10 bytes and a line break. Length 8 stops before "89" and 14 ends inside
        // endstream, so both give way to the 11 bytes before the keyword. With 1 0 R the length
        // refers to its own stream, which must fail and not recurse.
        OpenFile file(PDFText({"<< /Length " + length + " >> stream \r\n0123456789\nendstream", "10"}));
        const auto* stream = As<TPDFStream>(file.reader.GetObject(1));
        EXPECT_EQ(stream ? stream->Stream() : "no stream", data) << length;
    }
}

TEST(DirectReader, ReadsOnlySoundMembersOfObjectStreams) {
    // Objects 1 to 5 are members 0, 1, 0 (not its own) and 9 of stream 6, and a member of itself.
    const std::string entries = "\2\6\0\2\6\1\2\6\0\2\6\x09\2\5\0\1\x09\0"s;
    const auto fileWith = [&](const std::string& list) {
        // The list puts object 1 at 0 and object 2 at 6, counted from /First 8, where "(one)"
        // starts.
        const std::string start = "%PDF-1.5\n6 0 obj " + StreamText("1 0 2 6 (one) (two)", "/Type /ObjStm " + list);
        // /W [1 1 1] makes three bytes an entry: 2 6 1 is member 1 of stream 6, and 1 9 0 is an
        // object at offset 9, behind the header line. The 8 added below skips " endobj\n" to reach
        // object 7.
        return start + " endobj\n7 0 obj " + StreamText(entries, "/Type /XRef /Size 7 /Index [1 6] /W [1 1 1]") +
               FileEnding(start.size() + 8);
    };
    OpenFile file(fileWith("/N 2 /First 8"));
    EXPECT_EQ(file.Text(1) + file.Text(2), "(one)(two)");
    EXPECT_EQ(file.reader.GetObjectPosition(1), -1);
    EXPECT_EQ(file.reader.GetObjectPosition(6), 9);
    EXPECT_TRUE(file.reader.AllObjectsValid());
    for (const int objNum : {3, 4, 5}) EXPECT_EQ(file.Text(objNum), "missing");
    // The cross-references are believed when the stream has another type.
    EXPECT_EQ(OpenFile(ReplaceAll(fileWith("/N 2 /First 8"), "/ObjStm", "/Potato")).Text(2), "(two)");
    // A count beyond the list, a negative start and a start behind the data must each leave the
    // member missing.
    for (const char* list : {"/N 2000000000 /First 8", "/N 2 /First -8", "/N 2 /First 999"}) {
        EXPECT_EQ(OpenFile(fileWith(list)).Text(2), "missing") << list;
    }
}

}  // namespace
}  // namespace quorio::pdf
