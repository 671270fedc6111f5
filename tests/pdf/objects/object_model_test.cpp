/*
 * Builds and decodes PDF objects in one store, edits them, and compares their written form, the
 * store's object count or the change flag with what is expected. References are resolved through
 * the store's callback, which reads a map that a test fills, so decoded text such as 1 0 R can
 * lead to another object, back to itself or nowhere. Objects are handed out as bare pointers which
 * the tests never delete, and the expected counts include the names and numbers made along with a
 * container.
 */
#include <gmock/gmock.h>

#include <map>

#include "base/stream.h"
#include "pdf/objects/rectangle.h"
#include "pdf/objects/string_list.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectModel : public ::testing::Test {
protected:
    ObjectModel() {
        store.OldFormat = false;
        // The map's index operator adds a null entry for a number it lacks, so an unknown
        // reference resolves to null. The generation is ignored.
        store.OnIndObjLookup = [this](int objNum, int) { return indirect[objNum]; };
    }

    TPDFDictionary* Dictionary(std::string_view text) { return As<TPDFDictionary>(store.Decode(text)); }
    TPDFArray* Array(std::string_view text) { return As<TPDFArray>(store.Decode(text)); }

    TPDFStructure store;
    std::map<int, TPDFObject*> indirect;
};

TEST_F(ObjectModel, WritesEachKind) {
    EXPECT_EQ(store.NewName("A #}\xC8")->Output(), "/A#20#23#7D#C8");
    // Parentheses, backslash and line ends are escaped, while the vertical tab and the byte FF go
    // out as they are.
    EXPECT_EQ(store.NewString("(\\\r\n\v\xFF")->Output(), "(\\(\\\\\\r\\n\v\xFF)");
    EXPECT_EQ(store.NewTextString(u"A", kTextForceUnicode + kTextAsHex)->Output(), "<FEFF0041>");
    // Reals are rounded to four decimals, so 1.23456 becomes 1.2346.
    EXPECT_EQ(Array("[true null 1.23456 3 0 R<<>>/N]")->Output(), "[ true null 1.2346 3 0 R << >>\n/N ]");
    EXPECT_EQ(Dictionary("<</A<</B 1>>/C 2>>")->Output(), "<<\n/A << /B 1 >>\n/C 2\n>>\n");
    // With the old format even a single entry gets a line of its own; without it the same
    // dictionary is written as << /Length 3 >>.
    store.OldFormat = true;
    EXPECT_EQ(store.NewStream("abc", false)->Output(), "<<\n/Length 3\n>>\nstream\nabc\nendstream");

    // The opening bracket takes 2 characters and each number with its space 4, so 20 numbers end
    // where the first break falls, at 2 + 80 = 82. The next line starts at 83 and holds 21
    // numbers, which puts the last break at 83 + 84 = 167.
    const std::string lines = store.NewIntArray(std::vector(45, 100))->Output();
    EXPECT_EQ(lines.find('\n'), 82U);
    EXPECT_EQ(lines.rfind('\n'), 167U);
}

TEST_F(ObjectModel, WritesNullForAMissingValueAndWhereAContainerHoldsItself) {
    TPDFDictionary* outer = store.NewDictionary();
    outer->Add("Nothing", nullptr);
    // The direct entry for itself is absent from the output, while the same dictionary met again
    // inside the array is written as null. Without such a cut, writing would never end.
    outer->Add("Self", outer);
    outer->AddArray("Loop")->Add(outer);
    EXPECT_EQ(outer->Output(), "<<\n/Nothing null\n/Loop [ null ]\n>>\n");
}

TEST_F(ObjectModel, ReadersFollowReferencesAndSurviveCircles) {
    // Object 1 reaches 2.5 in two steps, 3 refers to itself, and 4 and 5 name each other as
    // parent.
    indirect = {{1, store.Decode("2 0 R")},
                {2, store.Decode("2.5")},
                {3, store.Decode("3 0 R")},
                {4, Dictionary("<</Parent 5 0 R/Rotate null>>")},
                {5, Dictionary("<</Parent 4 0 R/Rotate 90>>")}};
    auto* page = Dictionary("<</N 1 0 R/Loop 3 0 R/Box[1 1 0 R]/Mixed[1/X]/Parent 4 0 R/P 4294967292>>");
    EXPECT_EQ(page->NumberValue("N"), 2.5);
    EXPECT_EQ(page->IntValue("N"), 2);
    // The value is above the signed 32-bit range and wraps: 4294967292 - 4294967296 = -4.
    EXPECT_EQ(page->IntValue("P"), -4);
    EXPECT_EQ(page->IntValue("Loop", 7), 7);
    EXPECT_THAT(page->NumbersValue("Box"), ElementsAre(1, 2.5));
    // One item that is no number empties the whole list; the 1 before it is not returned.
    EXPECT_THAT(page->NumbersValue("Mixed"), IsEmpty());
    EXPECT_EQ(page->StringValue("Mixed"), "[ 1 /X ]");
    // The page has no Rotate and the null in object 4 counts as absent, so the search goes on to
    // object 5.
    EXPECT_EQ(IntegerOf(FindInherited(page, "Rotate")), 90);
    // No object has this key, so the search runs into the circle of 4 and 5 and has to notice it
    // to end.
    EXPECT_EQ(FindInherited(page, "MediaBox"), nullptr);
    EXPECT_EQ(Find(Find(page, "N"), "Deeper"), nullptr);
}

TEST_F(ObjectModel, EditsArraysAndReportsChangesUpwards) {
    TPDFDictionary* holder = Dictionary("<</A[1 2 3]>>");
    auto* array = holder->Get<TPDFArray>("A");
    // Index 3 is one past the end and -1 lies before the start. Both calls leave the array alone
    // and must not raise the change flag.
    array->Delete(3);
    array->Insert(-1, store.NewNull());
    EXPECT_FALSE(holder->HasChanged());

    array->Move(0, 2);
    // The edit was made on the array, but the dictionary that holds it reports the change.
    EXPECT_TRUE(holder->HasChanged());
    array->Insert(0, nullptr);
    array->AddReference(5);
    array->ShiftIndRef(10);
    // The item is found by value, as the number passed in is a new object. What remains is the
    // null pointer, 2, 1 and 15 0 R, and Replace then puts /X in the place of the 2.
    array->DeleteObj(store.NewNumeric(3), true);
    array->Replace(1, store.NewName("X"));
    // A null pointer in an array is written as nothing, which leaves two spaces after the bracket,
    // but it still takes up index 0.
    EXPECT_EQ(array->Output(), "[  /X 1 15 0 R ]");
    EXPECT_EQ(array->ItemIndexMatch(store.NewNumeric(1)), 2);
}

TEST_F(ObjectModel, ArraysMatchWrittenItemsAndKeepReplacedOnes) {
    TPDFArray* array = Array("[1 /Name (text) 4 0 R [2]]");
    // A match needs the whole written form of a direct item: [2] is found as [ 2 ], but neither
    // the 2 inside it nor the 4 that begins a reference counts.
    const std::pair<std::string_view, bool> matches[] = {{"1", true},     {"/Name", true}, {"(text)", true},
                                                         {"4 0 R", true}, {"[ 2 ]", true}, {"/name", false},
                                                         {"2", false},    {"4", false},    {"", false}};
    for (const auto& [text, found] : matches) EXPECT_EQ(array->HasMatchingChild(text), found) << text;

    TPDFObject* old = array->Get(1);
    const int objects = store.ObjectCount();
    array->ReplaceNoKill(1, store.NewName("New"));
    array->ReplaceNoKill(9, store.NewName("Outside"));
    EXPECT_EQ(array->Output(), "[ 1 /New (text) 4 0 R [ 2 ] ]");
    // Both new names count, also the one for index 9 that found no place, and the replaced name
    // stays in the store. This is why the old pointer can still be read below.
    EXPECT_EQ(store.ObjectCount(), objects + 2);
    EXPECT_EQ(old->Output(), "/Name");
    EXPECT_TRUE(array->HasChanged());
}

TEST_F(ObjectModel, ReferencesCopyTheirTargetAndStringsReadAsText) {
    auto* target = As<TPDFIndRef>(store.Decode("3 0 R"));
    target->CopyRef(As<TPDFIndRef>(store.Decode("12 5 R")));
    EXPECT_EQ(target->Output(), "12 5 R");
    EXPECT_TRUE(target->HasChanged());
    target->CopyRef(nullptr);
    EXPECT_EQ(target->Output(), "12 5 R");

    // Octal 351 is E9, the letter é. Without the mark FEFF the bytes are read in PDFDocEncoding,
    // where 80 is the bullet and 95 is Ł.
    const std::pair<std::string_view, std::u16string_view> texts[] = {
        {"(Caf\\351)", u"Caf\u00e9"}, {"<FEFF00410416>", u"A\u0416"}, {"(\\200\\225)", u"\u2022\u0141"}, {"()", u""}};
    for (const auto& [text, wide] : texts) EXPECT_EQ(As<TPDFString>(store.Decode(text))->AsTextString(), wide);
}

TEST_F(ObjectModel, StoreMakesStreamsOfBytesAndOfText) {
    const int before = store.ObjectCount();
    store.ReserveObjects(5000);
    EXPECT_EQ(store.ObjectCount(), before);

    const std::vector<uint8_t> bytes{0, 'a', 0xff};
    const TPDFStream* raw = store.NewStream(bytes, false);
    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(raw->Stream(), std::string("\0a\xff", 3));
    EXPECT_EQ(raw->Dictionary()->Output(), "<< /Length 3 >>\n");
    const TPDFStream* packed = store.NewStream(bytes, true);
    EXPECT_EQ(packed->GetDecodedStream(), raw->Stream());
    EXPECT_EQ(packed->Dictionary()->StringValue("Filter"), "FlateDecode");

    const std::pair<std::u16string_view, std::string_view> texts[] = {
        {u"Abc", "Abc"}, {u"\u0416", "\xfe\xff\x04\x16"}, {u"\u2022", "\x80"}};
    for (const auto& [text, stored] : texts) {
        const TPDFStream* stream = store.NewTextStream(text, false);
        EXPECT_EQ(stream->Stream(), stored);
        // Length counts stored bytes, not characters: the one Cyrillic letter takes four, two for
        // the mark and two for itself.
        EXPECT_EQ(stream->Dictionary()->IntValue("Length"), std::ssize(stored));
        EXPECT_EQ(store.NewTextStream(text, true)->GetDecodedStream(), stored);
    }
}

TEST_F(ObjectModel, CopiesAreIndependentInTheirKeysAndLengths) {
    TPDFStream* first = store.NewStream("abc", false);
    TPDFStream* second = store.NewStream("", false);
    second->Dictionary()->Assign(first->Dictionary());
    // This sets Length to 6 in the second dictionary only, since Assign copied the entries.
    second->SetStream("abcdef");
    second->Dictionary()->RenameKey("Length", "Size");
    EXPECT_EQ(first->Dictionary()->Output(), "<< /Length 3 >>\n");
    EXPECT_EQ(second->Dictionary()->Output(), "<< /Size 6 >>\n");

    TPDFDictionary* target = Dictionary("<</A 1>>");
    {
        // The source store is gone before the target is written, so the entries taken over must
        // not depend on it. The target's own A is kept, and only B is added.
        TPDFStructure other;
        target->AddDict(As<TPDFDictionary>(other.Decode("<</A 2/B[(x)]>>")));
    }
    EXPECT_EQ(target->Output(), "<<\n/A 1\n/B [ (x) ]\n>>\n");
}

TEST_F(ObjectModel, LargeDictionariesStaySearchableWhileTheyAreEdited) {
    // With a linear search for each key, adding this many would take about five billion
    // comparisons.
    constexpr int kCount = 100000;
    TPDFDictionary* large = store.NewDictionary();
    for (int i = 0; i < kCount; ++i) large->AddNumber(std::to_string(i), i);
    large->AddNumber("9", -9);
    large->PurgeKey("0");
    // The renamed entry displaces the one already called 2, so one more entry goes. With the
    // purged 0 this makes the count two less, and the second 9 only replaced a value.
    large->RenameKey("1", "2");
    EXPECT_EQ(large->Count(), kCount - 2);
    EXPECT_FALSE(large->Has("1"));
    EXPECT_EQ(large->IntValue("2"), 1);
    EXPECT_EQ(large->IntValue("9"), -9);
    EXPECT_EQ(large->IntValue("99999"), 99999);
}

TEST_F(ObjectModel, StoreFreesOnlyWhatNothingHolds) {
    TPDFDictionary* dictionary = Dictionary("<</A 1>>");
    TPDFObject* number = dictionary->Get("A");
    TPDFName* common = store.NewCommonName("Font");
    EXPECT_EQ(store.NewCommonName("Font"), common);
    store.RemoveObject(number);
    store.RemoveObject(common);
    // The four are the dictionary, its key name A, the number and the common name. Neither removal
    // above had an effect.
    EXPECT_EQ(store.ObjectCount(), 4);

    // Purging the dictionary frees it alone; the number and the key name stay until they are
    // removed themselves.
    dictionary->Purge();
    EXPECT_EQ(store.GetObject(1), number);
    store.RemoveObject(number);
    store.RemoveObject(store.FindName("A"));
    EXPECT_EQ(store.FindName("A"), nullptr);
    EXPECT_EQ(store.ObjectCount(), 1);
    EXPECT_EQ(store.GetObject(0), common);
    // Not every name is shared: for this one each call makes a new object.
    EXPECT_NE(store.NewCommonName("Foo"), store.NewCommonName("Foo"));
}

TEST_F(ObjectModel, ADictionaryOutlivesEveryStreamThatUsesIt) {
    TPDFDictionary* shared = store.NewDictionary();
    TPDFStream* first = store.NewStreamWithDict("a", shared);
    TPDFStream* second = store.NewStreamWithDict("b", shared);
    // Setting the dictionary that the stream already has must not release it.
    first->SetDict(shared);
    first->Purge();
    EXPECT_EQ(store.ObjectCount(), 2);
    EXPECT_EQ(second->Output(), "<< >>\nstream\nb\nendstream");
    second->Purge();
    EXPECT_EQ(store.ObjectCount(), 0);
}

TEST_F(ObjectModel, StreamsKeepLengthAndFilterInStep) {
    // Both entries are out of step with the empty data, and object 9 does not exist, so a correct
    // Length later shows that the reference was replaced.
    TPDFStream* stream = store.NewStreamWithDict("", Dictionary("<</Length 9 0 R/Filter[/A85]>>"));
    MemoryStream source(std::string(500, 'x'));
    // The stream is left at its end to show that reading takes all its data, wherever the position
    // is.
    source.SeekToEnd();
    stream->ReadFromStream(source, true);
    EXPECT_EQ(stream->Dictionary()->IntValue("Length"), std::ssize(stream->Stream()));
    EXPECT_EQ(stream->GetDecodedStream(), source.Data());
    stream->SetTo("plain", false);
    EXPECT_EQ(stream->Dictionary()->Output(), "<< /Length 5 >>\n");
}

TEST_F(ObjectModel, ReplacingATailKeepsTheHeadAndTheFilters) {
    // The kept length is cut to what there is: 9 of 6 bytes keeps all six and appends. The bytes
    // are joined as stored, with no decoding, and so the filter stays.
    const std::tuple<size_t, std::string_view, std::string_view> cases[] = {
        {3, "XY", "abcXY"}, {0, "XY", "XY"}, {4, "", "abcd"}, {9, "!", "abcdef!"}};
    for (const auto& [kept, tail, content] : cases) {
        TPDFStream* stream = store.NewStreamWithDict("abcdef", Dictionary("<</Length 6/Filter/A85>>"));
        stream->ReplaceTail(kept, tail);
        EXPECT_EQ(stream->Stream(), content) << kept;
        EXPECT_EQ(stream->Dictionary()->Output(),
                  "<<\n/Length " + std::to_string(content.size()) + "\n/Filter /A85\n>>\n");
    }
}

TEST_F(ObjectModel, RenumbersReferences) {
    const TPDFArray* references = Array("[7 1 R 8 0 R]");
    store.ShiftIndRef(10, true);
    TVavezUZOStringList added;
    added.SetText("1 0 R\n17 0 R");
    store.ReplaceIndRef(added, 100);
    // The shift makes 7 into 17, which is the second line of the list, at index 1, and becomes 100
    // + 1. The shifted 18 is not listed and becomes 0 0 R.
    EXPECT_EQ(references->Output(), "[ 101 0 R 0 0 R ]");
}

TEST_F(ObjectModel, RectangleOrdersCornersWithoutTouchingTheArray) {
    const TPDFArray* array = Array("[612 792 0 0]");
    TPDFRectangle box(array);
    EXPECT_EQ(box.Width(), 612);
    EXPECT_EQ(box.GetDimension(TPDFDimension::pdTop), 792);
    EXPECT_FALSE(array->HasChanged());
    // As 612 came first, the first slot is the right side. Setting it to -10 puts it left of the 0
    // in the third slot, and Fix exchanges the two values while the slots keep their sides.
    box.SetRight(-10);
    box.Fix();
    EXPECT_EQ(array->Output(), "[ 0 792 -10 0 ]");
    // The fourth number stays the bottom, as the array had it first.
    box.SetBottom(-5.5);
    box.SetTop(100);
    EXPECT_EQ(array->Output(), "[ 0 100 -10 -5.5 ]");
    EXPECT_EQ(box.Height(), 105.5);

    // Object 5 does not resolve to a number, so this is no rectangle, and the value set for the
    // left side is not taken.
    TPDFRectangle none(Array("[0 0 1 5 0 R]"));
    none.SetLeft(3);
    EXPECT_FALSE(none.IsRectangle());
    EXPECT_EQ(none.Left(), 0);
}

}  // namespace
}  // namespace quorio::pdf
