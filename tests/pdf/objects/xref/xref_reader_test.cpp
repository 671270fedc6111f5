/*
 * Runs the cross-reference reader over small files built in memory and compares what it reports
 * with literal text. The helpers set sections at multiples of 200, so that /Prev and /XRefStm can
 * name them without measuring. One callback gets the entries, the other a section's position as it
 * begins and the negated position as it ends. Callbacks are set before ReadXRef, which calls them
 * while it reads.
 */
#include "pdf/objects/xref/xref_reader.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/pdf_text.h"

namespace quorio::pdf {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using testing::StreamText;
using testing::XRefLine;

constexpr size_t kSectionSize = 200;

/// A file whose sections stand at 200, 400 and so on.
std::string FileOf(const std::vector<std::string>& sections) {
    std::string file;
    for (const std::string& section : sections) {
        // A file that ends on a multiple of 200 gets 200 more blanks, which also puts the first
        // section at 200 and not at 0. A section has to be shorter than 200 bytes, or those after
        // it miss their places.
        file.append(kSectionSize - file.size() % kSectionSize, ' ').append(section);
    }
    return file;
}

/// Reads such a file, beginning with the first section.
struct Reading {
    // The whole reading takes place here, so the reader and its file can go while the results stay
    // in the members. An entry is written as number, type and two values: 1n17,0 is object 1 in
    // use at 17, generation 0.
    explicit Reading(const std::vector<std::string>& sections) {
        const std::string file = FileOf(sections);
        TPDFXRefReader reader(file);
        reader.OnXRefItem = [&](int objNum, const XRefEntry& entry) {
            entries += std::to_string(objNum) + entry.T + std::to_string(entry.N) + "," + std::to_string(entry.G) + ";";
        };
        reader.OnXRefRead = [&](int64_t position) { positions.push_back(position); };
        succeeded = reader.ReadXRef(kSectionSize);
        isHybrid = reader.IsHybrid();
        prevCount = reader.PrevCount();
    }

    std::string entries;
    std::vector<int64_t> positions;
    bool succeeded, isHybrid;
    int prevCount;
};

std::string Table(const std::string& subsections, const std::string& trailerEntries = "") {
    return "xref\n" + subsections + "trailer\n<< " + trailerEntries + " >>";
}

std::string XRefStream(const std::string& data, const std::string& entries) {
    return "9 0 obj\n" + StreamText(data, "/Type /XRef " + entries);
}

TEST(XRefReader, FindsTheLastStartPosition) {
    // The last start position counts, even when its end mark is cut to %%E or 32765 zero bytes
    // follow. Without an end mark or a number the answer is 0.
    const std::pair<std::string, int64_t> cases[] = {
        {"startxref\n1\n%%EOF\nstartxref\r\n1234\r\n%%EOF\r\n", 1234},
        {"startxref\n1234 % comment\n%%EOF" + std::string(32765, '\0'), 1234},
        {"startxref\n1\n%%EOF\nstartxref 1234\n%%E", 1234},
        {"startxref\n1234\n", 0},
        {"startxref\nnone\n%%EOF", 0},
        {"", 0},
    };
    for (const auto& [file, position] : cases) EXPECT_EQ(TPDFXRefReader(file).FindXRefPos(), position) << file;
}

TEST(XRefReader, ReadsTablesWhateverTheirLineEnds) {
    for (const char* lineEnd : {"\n", " \n", " \r\n"}) {
        // The subsection claims to start at 1, but its first entry is the free one of generation
        // 65535, and the expected numbers run from 0. The replaced line ends make entries of 19,
        // 20 and 21 bytes, so the reader cannot count on a fixed length.
        const std::string subsections = "1 2\n" + XRefLine(0, 65535, 'f') + XRefLine(17) + "5 1\n" + XRefLine(99, 2);
        const Reading reading({Table(ReplaceAll(subsections, " \n", lineEnd))});
        EXPECT_TRUE(reading.succeeded);
        EXPECT_EQ(reading.entries, "0f0,65535;1n17,0;5n99,2;");
    }
}

// A comment is white space wherever it stands in a table; taken for an entry, it would hide the entries after it.
TEST(XRefReader, ReadsTablesThatHoldComments) {
    const std::string entries = "1n17,0;2n18,0;5n99,2;";
    const std::string cases[] = {
        "% note\n1 2\n" + XRefLine(17) + XRefLine(18) + "5 1\n" + XRefLine(99, 2),
        "1 2 % two\n" + XRefLine(17) + "% 12 0 obj\r" + XRefLine(18) + "5 1\n" + XRefLine(99, 2),
        "1 2\n" + XRefLine(17) + "%\n%\n" + XRefLine(18) + "% 99\n5 1\n" + XRefLine(99, 2),
        "1 2\n0000000017 00000 n % first\n" + XRefLine(18) + "5 1\n" + XRefLine(99, 2) + "% last\n",
    };
    for (const std::string& subsections : cases) {
        const Reading reading({Table(subsections)});
        EXPECT_TRUE(reading.succeeded) << subsections;
        EXPECT_EQ(reading.entries, entries) << subsections;
    }
}

TEST(XRefReader, ReportsOnlyTheEntriesThatAreThere) {
    // The file may claim two billion entries, so reading has to end where the data does. The
    // damaged line in the first case still uses up number 4, which leaves 18 to object 5. With /W
    // [1 2 1] the bytes 1, 1, 2, 0 are type 1, position 258, generation 0. A type field of no
    // width means type 1, and a lone number ending /Index is ignored.
    const std::pair<std::string, std::string> cases[] = {
        {Table("3 2000000000\n" + XRefLine(17) + "0000000xx0 00000 n \n" + XRefLine(18)), "3n17,0;5n18,0;"},
        {Table("0 0\n3 1\n" + XRefLine(17)), ""},
        {XRefStream("\0\0\0\7\1\1\2\0\2\0\5\3\7\1\1\1"s, "/W [1 2 1] /Size 2000000000"), "0f0,7;1n258,0;2c5,3;3 0,0;"},
        {XRefStream("\5\6\7", "/W [0 1 0] /Size 9 /Index [2 1 7 2 1]"), "2n5,0;7n6,0;8n7,0;"},
        {XRefStream("\5\6\7", "/W [0 0 0] /Size 2000000000"), ""},
        {XRefStream("\x09", "/W [0 1 0] /Size 10 /Index [9 1]"), "9n276,0;"},
        {"9 0 obj <</Type/XRef/W[0 2 0]/Size 1/Length 3 0 R>>stream\n\1\1\nendstream", "0n257,0;"},
    };
    for (const auto& [section, entries] : cases) {
        const Reading reading({section});
        EXPECT_TRUE(reading.succeeded) << section;
        EXPECT_EQ(reading.entries, entries) << section;
    }
}

TEST(XRefReader, FailsOnWhatIsNoSection) {
    for (const std::string& section :
         {"startxref\n0"s, "xref\n0 1\n" + XRefLine(0), "9 0 obj << /Type /XRef /Size 1 >>"s,
          XRefStream("\1", "/W [0 1 0]"), "9 0 obj\n" + StreamText("", "/Size 1")}) {
        const Reading reading({section});
        EXPECT_FALSE(reading.succeeded) << section;
        // The end of a section is reported even when it fails, so the two reports still pair up.
        EXPECT_THAT(reading.positions, ElementsAre(200, -200));
    }
}

TEST(XRefReader, ReadsTheStreamOfAHybridFileOnceAndBeforeOlderSections) {
    // Both tables name the stream at 600, yet its object 2 appears once, after the newer table and
    // before the older one. /XRefStm does not add to PrevCount, and one that points past the end
    // of the file is no failure.
    const Reading reading({Table("1 1\n" + XRefLine(10), "/Prev 400 /XRefStm 600"),
                           Table("3 1\n" + XRefLine(30), "/XRefStm 600"),
                           XRefStream("\x14", "/W [0 1 0] /Size 3 /Index [2 1]")});
    EXPECT_TRUE(reading.succeeded && reading.isHybrid);
    EXPECT_EQ(reading.entries, "1n10,0;2n20,0;3n30,0;");
    EXPECT_EQ(reading.prevCount, 1);
    EXPECT_TRUE(Reading({Table("", "/XRefStm 5000")}).succeeded);
}

// The caller's failure is no damage of the file: it must not be taken for one, least of all where a damaged section
// would still leave the reading sound.
TEST(XRefReader, PassesOnWhatTheCallerThrowsForAnEntry) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{Table("1 1\n" + XRefLine(10))}, 1},
        {{XRefStream("\x0a", "/W [0 1 0] /Size 2 /Index [1 1]")}, 1},
        {{Table("1 1\n" + XRefLine(10), "/XRefStm 400"), XRefStream("\x14", "/W [0 1 0] /Size 3 /Index [2 1]")}, 2},
    };
    for (const auto& [sections, refused] : cases) {
        const std::string file = FileOf(sections);
        TPDFXRefReader reader(file);
        reader.OnXRefItem = [refusedNumber = refused](int objNum, const XRefEntry&) {
            if (objNum == refusedNumber) throw ELimitError("Too many objects");
        };
        EXPECT_THROW(reader.ReadXRef(kSectionSize), ELimitError) << sections.front();
    }
}

TEST(XRefReader, StopsAtTheTableThatItWasToldItReadLast) {
    const auto fileWith = [](const std::string& newest) {
        std::string file(kSectionSize, ' ');
        file += newest;
        // The newest section must fit into 200 bytes: a longer one would make this difference wrap
        // around to a huge count.
        file.append(2 * kSectionSize - file.size(), ' ');
        return file + Table("2 1\n" + XRefLine(20));
    };
    const std::string table = fileWith(Table("1 1\n" + XRefLine(10), "/Prev 400"));
    // Only a table's /Prev is held against the last start, and only a table's is kept as the new one.
    const std::string stream = fileWith(XRefStream("\x0a", "/W [0 1 0] /Size 2 /Index [1 1] /Prev 400"));
    const std::tuple<const std::string*, int64_t, std::string_view, int64_t> cases[] = {
        {&table, -1, "1n10,0;2n20,0;", 400},
        {&table, 400, "1n10,0;", 400},
        {&table, 600, "1n10,0;2n20,0;", 400},
        {&stream, -1, "1n10,0;2n20,0;", -1},
        {&stream, 400, "1n10,0;2n20,0;", 400}};
    for (const auto& [file, lastStart, entries, lastAfter] : cases) {
        TPDFXRefReader reader(*file);
        EXPECT_EQ(reader.LastStartPos(), -1);
        EXPECT_EQ(reader.Offset(), 0);
        if (lastStart >= 0) reader.SetLastStartPos(lastStart);
        std::string read;
        reader.OnXRefItem = [&](int objNum, const XRefEntry& entry) {
            read += std::to_string(objNum) + entry.T + std::to_string(entry.N) + "," + std::to_string(entry.G) + ";";
        };
        reader.ReadXRef(kSectionSize);
        EXPECT_EQ(read, entries) << lastStart;
        EXPECT_EQ(reader.LastStartPos(), lastAfter);
    }

    // The offset moves every position by the bytes in front of the header.
    const std::string behindJunk = std::string(300, 'j') + table;
    TPDFXRefReader shifted(behindJunk);
    // Behind the junk the sections stand at 500 and 700, while the call and /Prev still say 200
    // and 400.
    shifted.SetOffset(300);
    EXPECT_EQ(shifted.Offset(), 300);
    int items = 0;
    shifted.OnXRefItem = [&](int, const XRefEntry&) { ++items; };
    EXPECT_TRUE(shifted.ReadXRef(kSectionSize));
    EXPECT_EQ(items, 2);
}

TEST(XRefReader, FollowsLongChainsButNoCircles) {
    std::vector<std::string> chain;
    // The first table stands at 200 and names 400, and so on. With the last one, which has no
    // /Prev, the chain has 19999 sections.
    for (size_t i = 2; i < 20000; ++i) chain.push_back(Table("", "/Prev " + std::to_string(i * kSectionSize)));
    chain.push_back(Table(""));
    EXPECT_TRUE(Reading(chain).succeeded);

    // A section met again is announced and closed but not followed further. A section closes after
    // those it led to, hence both negatives at the end. The longer circle passes through a stream,
    // and the reading fails.
    EXPECT_THAT(Reading({Table("", "/Prev 200")}).positions, ElementsAre(200, 200, -200, -200));
    EXPECT_FALSE(
        Reading({Table("", "/Prev 400"), XRefStream("", "/Size 0 /Prev 600"), Table("", "/Prev 200")}).succeeded);
}

}  // namespace
}  // namespace quorio::pdf
