/*
 * Checks string lists, number lists, text helpers, page ranges and file helpers by comparing their
 * results with literal ones. The list tests change one list step by step, so an expectation rests
 * on the calls before it and their order matters. The free functions are mostly driven by tables
 * of inputs and results. Tests that write files do so in a scratch folder, and the one that
 * changes TMPDIR sets it back at its end.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <vector>

#include "base/unicode.h"
#include "pdf/objects/number_lists.h"
#include "pdf/objects/page_ranges.h"
#include "pdf/objects/string_list.h"
#include "pdf/objects/text_utilities.h"
#include "pdf/objects/wide_files.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

TEST(StringList, SortsByItsCaseAndDuplicateRules) {
    TVavezUZOStringList list;
    // A lone carriage return ends an item as a pair does, and the empty line makes none. The items
    // b, C, a become a, b, C once sorted.
    list.SetText("b\r\n\r\nC\ra");
    list.SetSorted(true);
    EXPECT_EQ(list.Add("B"), 1);
    // Under dupError the list takes A beside a and puts it in front, which makes four items. Index
    // 4 is then one past the end, and deleting it changes nothing.
    list.Duplicates = TDuplicates::dupError;
    list.Add("A");
    list.Delete(4);
    EXPECT_EQ(list.Text(), "A\r\na\r\nb\r\nC\r\n");
    EXPECT_EQ(list.IndexOf("c"), 3);
    EXPECT_EQ(list.Get(4), "");

    TVavezUZOCaseSensitiveStringList exact;
    exact.AddStrings(list);
    EXPECT_EQ(exact.IndexOf("a"), 1);
    EXPECT_EQ(exact.IndexOf("c"), -1);
}

TEST(StringList, HoldsSettings) {
    TVavezUZOStringList list;
    list.SetText("K\nK=V=W\nGone=1");
    // The name ends at the first equals sign, so V=W is the value. The line K has no equals sign
    // and is no setting: both the lookup and the later change of K pass it over.
    EXPECT_EQ(list.GetValue("k"), "V=W");
    list.SetValue("gone", "");
    list.SetValue("K", "X");
    list.SetValue("New", "2");
    EXPECT_EQ(list.Text(), "K\r\nK=X\r\nNew=2\r\n");
}

TEST(StringList, CarriesObjectsAndInsertsWhereAsked) {
    int first = 1;
    int second = 2;
    TVavezUZOStringList list;
    list.SetCapacity(10);
    EXPECT_EQ(list.Capacity(), 10);
    list.AddObject("b", &first);
    list.Insert(0, "a");
    // With two items in the list, 3 and -1 lie outside it and these inserts are dropped. Index 2
    // equals the count and is valid, so c is appended.
    list.Insert(3, "beyond");
    list.Insert(-1, "before");
    list.Insert(2, "c");
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n");
    list.PutObject(2, &second);
    list.PutObject(3, &first);
    const std::tuple<int, void*> objects[] = {{0, nullptr}, {1, &first}, {2, &second}, {3, nullptr}, {-1, nullptr}};
    for (const auto& [index, object] : objects) EXPECT_EQ(list.GetObject(index), object) << index;
    EXPECT_EQ(list.IndexOfObject(&second), 2);
    EXPECT_EQ(list.IndexOfObject(nullptr), 0);
    const int third = 3;
    EXPECT_EQ(list.IndexOfObject(&third), -1);

    EXPECT_FALSE(list.Sorted());
    list.Insert(0, "z");
    // Sorting has to carry each object along with its string: b moves from index 2 to 1 and still
    // holds first.
    list.SetSorted(true);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nz\r\n");
    EXPECT_EQ(list.GetObject(1), &first);
}

TEST(StringList, SavesEachItemWithALineBreak) {
    TVavezUZOStringList list;
    list.SetText("one\ntwo\r\n\r\nthree");
    MemoryStream stream;
    list.SaveToStream(stream);
    EXPECT_EQ(stream.Data(), "one\r\ntwo\r\nthree\r\n");

    const testing::ScratchFolder folder;
    const std::string file = folder.Write("list.txt", "old content that is longer");
    list.SaveToFile(Utf8ToUtf16(file));
    EXPECT_EQ(ReadFile(file), "one\r\ntwo\r\nthree\r\n");
    TVavezUZOStringList().SaveToFile(Utf8ToUtf16(file));
    EXPECT_EQ(ReadFile(file), "");
}

TEST(NumberLists, AreSearchedAfterSorting) {
    TEngineSortedInt64List offsets;
    EXPECT_EQ(offsets.GetNextNum(1), 0);
    for (const int offset : {20, 10, 5, 10}) offsets.Add(offset);
    offsets.Sort();
    // The list is now 5, 10, 10, 20. The number after 10 is 20, past both tens, and for 30, which
    // nothing exceeds, the largest number comes back.
    EXPECT_EQ(offsets.GetNextNum(10), 20);
    EXPECT_EQ(offsets.GetNextNum(30), 20);

    TEngineIntegerPairList pairs;
    for (const int key : {5, -1, 3}) pairs.Add(key, key * 10);
    pairs.Sort();
    EXPECT_EQ(pairs.GetValue(-1, 7), -10);
    EXPECT_EQ(pairs.GetValue(2, 7), 7);
    EXPECT_EQ(pairs.GetKey(3, 7), 7);
    // By position, the pairs stand in the order of their keys once sorted.
    EXPECT_EQ(std::vector({pairs.GetValueAt(0), pairs.GetValueAt(1), pairs.GetValueAt(2)}), std::vector({-10, 30, 50}));
    EXPECT_EQ(pairs.GetValueAt(-1, 7), 7);
    EXPECT_EQ(pairs.GetValueAt(3, 7), 7);
    EXPECT_THROW(TVavezUZOIntegerList().Get(0), ERangeError);

    TVavezUZOIntegerList numbers;
    for (const int number : {3, -2, 70000, 3, 0}) numbers.Add(number);
    const auto all = [&] {
        std::vector<int> values;
        for (int index = 0; index < numbers.Count(); ++index) values.push_back(numbers.Get(index));
        return values;
    };
    numbers.SortListReverse();
    EXPECT_EQ(all(), std::vector({70000, 3, 3, 0, -2}));
    numbers.SortList();
    EXPECT_EQ(all(), std::vector({-2, 0, 3, 3, 70000}));

    TEngineWordPairList glyphs;
    glyphs.Add(7, 0);
    glyphs.Sort();
    // Find returns an optional, which keeps the result 0 for key 7 apart from the absence of key
    // 8.
    EXPECT_EQ(glyphs.Find(7), 0);
    EXPECT_EQ(glyphs.Find(8), std::nullopt);
}

TEST(NumberLists, SetsKnowTheirMembersBeyondOnePage) {
    TEngineSortedUniqueIntegerList seen;
    EXPECT_TRUE(seen.AddUnique(70000));
    EXPECT_FALSE(seen.AddUnique(70000));
    EXPECT_TRUE(seen.Contains(70000));
    // 70000 - 65536 is 4464, which has the same low sixteen bits as 70000; a set that looked only
    // at those would claim to hold it.
    EXPECT_FALSE(seen.Contains(70001) || seen.Contains(70000 - 65536));

    TVavezUZOIntegerList2 numbers;
    for (const int number : {8388607, 3, 3}) numbers.Add(number);
    EXPECT_EQ(numbers.Count(), 3);
    EXPECT_EQ(numbers.GetValue(0), 8388607);
    EXPECT_EQ(numbers.GetValue(3), 0);
    EXPECT_TRUE(numbers.Contains(3) && numbers.Contains(8388607));
    EXPECT_FALSE(numbers.Contains(4));
}

TEST(TextUtilities, CountFromOne) {
    EXPECT_EQ(PosA("c", "abc"), 3);
    EXPECT_EQ(CopyA("abc", -4, 2), "ab");
    EXPECT_EQ(CopyA("abc", 9, 2), "");
    // The separator at the very start belongs to the first field. The fields are therefore ",a",
    // an empty one and "c", which makes c the third.
    EXPECT_EQ(GetField(",a,,c", ',', 1), ",a");
    EXPECT_EQ(GetField(",a,,c", ',', 3), "c");
    EXPECT_EQ(GetField("a", ',', 2), "");
    // Case is ignored beyond ASCII too. The new text contains the one sought, so the search has to
    // go on behind each replacement or it would not end.
    EXPECT_EQ(WideReplace(u"Äb äB", u"äb", u"äbäb", {.ReplaceAll = true, .IgnoreCase = true}), u"äbäb äbäb");
    EXPECT_EQ(WideReplace(u"aa", u"a", u"b", {}), u"ba");
    EXPECT_THAT(NewUniqueID(), ::testing::MatchesRegex("[0-9a-f]{8}"));
}

TEST(TextUtilities, CutSearchAndChangeTheCaseOfBytes) {
    // Trimming takes off control bytes as well as blanks. The case functions change ASCII letters
    // and leave bytes such as E4 as they are.
    const std::pair<std::string, std::string_view> texts[] = {
        {std::string(TrimA(" \t\x01 a b\r\n")), "a b"},
        {std::string(TrimA("\x20\x1f")), ""},
        {UpperCaseA("a-z\xe4Z"), "A-Z\xe4Z"},
        {LowerCaseA("A-Z\xc4z"), "a-z\xc4z"},
        {ReplaceAllA("Arial-Bold-Bold", "-Bold", ",Bold"), "Arial,Bold,Bold"},
        {ReplaceAllA("aaa", "a", "ab"), "ababab"},
        {ReplaceAllA("abc", "x", "y"), "abc"}};
    for (const auto& [got, want] : texts) EXPECT_EQ(got, want);

    const std::tuple<std::string_view, std::string_view, bool, bool> ends[] = {{"name.pdf", "name", true, false},
                                                                               {"name.pdf", ".pdf", false, true},
                                                                               {"ab", "abc", false, false},
                                                                               {"ab", "", true, true},
                                                                               {"", "", true, true},
                                                                               {"aXb", "x", false, false}};
    for (const auto& [text, part, starts, endsWith] : ends) {
        EXPECT_EQ(StartsWithA(text, part), starts) << text << " " << part;
        EXPECT_EQ(EndsWithA(text, part), endsWith) << text << " " << part;
    }

    const std::pair<std::string_view, int> fields[] = {{"a b c", 3}, {"", 1}, {"  ", 3}, {"abc", 1}};
    for (const auto& [text, count] : fields) EXPECT_EQ(CountFields(text, ' '), count) << text;
    EXPECT_EQ(GetField("a b c", ' ', 2), "b");
    EXPECT_EQ(GetField("a b c", ' ', 4), "");
}

TEST(TextUtilities, FindAndInsertWideText) {
    const std::tuple<std::u16string_view, std::u16string_view, int> found[] = {
        {u"", u"abcde", 6}, {u"c", u"abcc", 3}, {u"x", u"abc", 0}, {u"\u00e4b", u"a\u00e4b", 2}, {u"abcd", u"abc", 0}};
    for (const auto& [part, text, position] : found) EXPECT_EQ(WidePos(part, text), position);

    const std::tuple<int, std::u16string_view> inserts[] = {
        {1, u"XYabc"}, {2, u"aXYbc"}, {4, u"abcXY"}, {9, u"abcXY"}, {0, u"XYabc"}};
    for (const auto& [index, want] : inserts) {
        std::u16string text = u"abc";
        WideInsert(u"XY", text, index);
        EXPECT_EQ(text, want) << index;
    }
}

TEST(PageRanges, AreParsedAsStrictlyAsAsked) {
    // With the limits 1 and 10, 9-7 counts down, a repeated page is dropped, and the incomplete 5-
    // and -5 add no new page. 2147483647-9 is cut to 10-9 and gives two pages. Under a strict
    // option one offending part, such as the 11 in 9-11, empties the whole list.
    const std::tuple<std::string_view, PageRangeOptions, TVavezUZOPageList> cases[] = {
        {"1,3-5,9-7,5-,-5,3", {}, {1, 3, 4, 5, 9, 8, 7}},
        {"3-2,2", {.AllowDuplicates = true, .SortList = true}, {2, 2, 3}},
        {"2,2", {.DuplicatesInvalid = true}, {}},
        {"0-2 x", {}, {1, 2}},
        {"1-2 x", {.StrictCharacters = true}, {}},
        {"2147483647-9", {}, {10, 9}},
        {"1,9-11", {.StrictRange = true}, {}}};
    for (const auto& [text, options, pages] : cases) EXPECT_EQ(ParsePageRangeList(text, 1, 10, options), pages) << text;
}

TEST(WideFiles, TestingAFileLeavesItAlone) {
    const testing::ScratchFolder folder;
    const std::string kept = folder.Write("ü.pdf", "content");
    const std::u16string missing = WideChangeFileExt(Utf8ToUtf16(kept), u".new");
    // Asking whether a file could be created must neither empty one that exists nor leave a new
    // one behind; the failing read and the unchanged content below show both.
    EXPECT_TRUE(CanOpenFile(Utf8ToUtf16(kept), WideFileMode::Create));
    EXPECT_TRUE(CanOpenFile(missing, WideFileMode::Create));
    EXPECT_FALSE(CanOpenFile(missing + u"/below", WideFileMode::Create));
    EXPECT_THROW(OpenWideFileStream(missing, WideFileMode::Read), EFCreateError);
    EXPECT_EQ(ReadFile(kept), "content");

    OpenWideFileStream(missing, WideFileMode::Create).Write("new");
    EXPECT_EQ(ReadFile(folder.Path("ü.new")), "new");
    EXPECT_EQ(WideExtractFileExt(u"dir.x/name"), u"");
}

TEST(WideFiles, TemporaryFolderEndsWithASlash) {
    const char* saved = std::getenv("TMPDIR");
    // The value is copied because setenv may overwrite the storage that getenv points to. After
    // the loop the pointer only tells whether the variable was set, so that an unset one is unset
    // again rather than left empty.
    const std::string kept = saved ? saved : "";
    const std::pair<const char*, std::u16string_view> folders[] = {{"/var/tmp/\xc3\xbc", u"/var/tmp/\u00fc/"},
                                                                   {"/var/tmp/", u"/var/tmp/"}};
    for (const auto& [folder, want] : folders) {
        setenv("TMPDIR", folder, 1);
        EXPECT_EQ(WideTempPath(), want);
    }
    if (saved)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(WideFiles, InsertingMovesTheRestOfAStreamBack) {
    std::string bytes;
    // The numbers up to 39999 make 188890 bytes, and all but two of them have to move. Position
    // 100 lies behind the insertion and moves with its byte to 103.
    for (int i = 0; i < 40000; ++i) bytes += std::to_string(i);
    MemoryStream stream(bytes);
    stream.Seek(100);
    InsertIntoStream(stream, "new", 2);
    EXPECT_TRUE(stream.Data() == bytes.insert(2, "new"));
    EXPECT_EQ(stream.Position(), 103);
}

}  // namespace
}  // namespace quorio::pdf
