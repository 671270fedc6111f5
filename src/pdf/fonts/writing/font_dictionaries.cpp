/*
 * Builds the PDF objects of fonts: descriptors, font dictionaries, width arrays, embedded programs
 * and ToUnicode texts. A simple font needs its FontDict and widths in the record before
 * FinishSimpleFont adds them and the descriptor. A composite font starts from NewCIDFont, and
 * FinishCompositeFont then makes the outer dictionary itself. Both finishers end by making
 * FontDict indirect and keeping the reference in IndRef. The functions hold no state of their own;
 * new objects are made through the store, or through the owner of the dictionary at hand.
 */
#include "pdf/fonts/writing/font_dictionaries.h"

#include "base/text.h"
#include "pdf/fonts/cid_metrics.h"

namespace quorio::pdf {
namespace {

constexpr int kNonsymbolicFlag = 32;
constexpr int kByteDigits = 2;

/// A code-page font's names, all in one block however many they are, their entries ended by an empty line.
std::string OneBlockOfNames(std::span<const TPDFCMapEntry> entries) {
    constexpr std::string_view kEnd = "endbfchar\n";
    // An empty list has a text of its own, because its size would otherwise be passed on as a
    // block size of zero.
    std::string block = entries.empty() ? "0 beginbfchar\n" + std::string(kEnd)
                                        : FormatToUnicodeBlocks(
                                              entries, {.CodeDigits = kByteDigits, .EntriesPerBlock = entries.size()});
    // The empty line is placed by counting back the length of kEnd, so the block must end with
    // exactly that text.
    return block.insert(block.size() - kEnd.size(), "\n");
}

std::string RangeBlocks(std::span<const TPDFCMapEntry> entries) {
    return FormatToUnicodeBlocks(MergeToUnicodeRanges(entries), {.AsRanges = true});
}

void AddSystemInfo(TPDFDictionary& holder, const CharacterCollection& collection) {
    TPDFDictionary* info = holder.AddDictionary("CIDSystemInfo");
    info->AddString("Registry", "Adobe");
    info->AddString("Ordering", collection.Ordering);
    info->AddNumber("Supplement", collection.Supplement);
}

/// Neighbouring CIDs of one width.
std::vector<CIDWidthRange> EqualWidthRuns(const TVavezUZOWidthLookup& widthsByCID) {
    // Only the last run is ever extended, so the lookup has to yield its CIDs in ascending order.
    // CIDs 5 and 6 of width 500 and 7 of width 600 give the runs 5 to 6 and 7 to 7.
    std::vector<CIDWidthRange> runs;
    for (const auto& [cid, width] : widthsByCID) {
        if (!runs.empty() && runs.back().EndCID + 1 == cid && runs.back().Width == width) {
            runs.back().EndCID = cid;
        } else {
            runs.push_back({cid, cid, width});
        }
    }
    return runs;
}

}  // namespace

int FlagsValue(const FontFlags& flags) {
    // The order must be that of kFlagBits, since the two are paired by index.
    const std::array isSet = {flags.Fixed,  flags.Serif,  flags.Symbolic, flags.Script,
                              flags.Italic, flags.AllCap, flags.SmallCap, flags.ForceBold};
    // The nonsymbolic bit is the opposite of Symbolic, so a font without any flag gets 32 and not
    // 0.
    int value = flags.Symbolic ? 0 : kNonsymbolicFlag;
    for (size_t i = 0; i < isSet.size(); ++i) value |= isSet[i] ? kFlagBits[i] : 0;
    return value;
}

void AddBox(TPDFDictionary& dictionary, std::string_view key, const TRect& box) {
    // A PDF rectangle is written as its lower left corner and then its upper right one.
    dictionary.Add(key, dictionary.Owner()->NewIntArray({box.Left, box.Bottom, box.Right, box.Top}));
}

TPDFDictionary* NewDescriptor(TPDFStructure& store, std::string_view fontName, const FontMetrics& metrics,
                              const DescriptorValues& values) {
    TPDFDictionary* descriptor = store.NewDictionary("FontDescriptor");
    descriptor->AddName("FontName", fontName);
    AddBox(*descriptor, "FontBBox", metrics.Bound);
    descriptor->AddNumber("Flags", FlagsValue(values.Flags));
    if (values.MissingWidth) descriptor->AddNumber("MissingWidth", *values.MissingWidth);
    descriptor->AddNumber("StemV", values.StemV);
    descriptor->AddNumber("ItalicAngle", values.ItalicAngle);
    descriptor->AddNumber("CapHeight", values.CapHeight);
    descriptor->AddNumber("Ascent", metrics.Ascent);
    descriptor->AddNumber("Descent", metrics.Descent);
    if (values.MaxWidth) descriptor->AddNumber("MaxWidth", *values.MaxWidth);
    if (values.AvgWidth) descriptor->AddNumber("AvgWidth", *values.AvgWidth);
    return descriptor;
}

void SetTrueTypeProgram(TPDFStream& stream, std::string_view program, bool compress) {
    stream.SetTo(std::string(program), compress);
    // Length1 is the size of the program before compression, so it is taken from the argument and
    // not from the stream.
    stream.Dictionary()->AddNumber("Length1", static_cast<double>(program.size()));
}

TPDFIndRef* EmbedTrueTypeProgram(TPDFStructure& store, std::string_view program, bool compress) {
    TPDFStream* stream = store.NewStream(std::string(), false);
    SetTrueTypeProgram(*stream, program, compress);
    return store.MakeIndirect(stream);
}

TPDFDictionary* NewFontDictionary(TPDFStructure& store, std::string_view subtype, std::string_view baseFont) {
    TPDFDictionary* dictionary = store.NewDictionary("Font", subtype);
    dictionary->AddName("BaseFont", baseFont);
    return dictionary;
}

// The record is const, but the dictionary it points to changes. A reader takes entry i of Widths
// as the width of code FirstChar + i, so the three entries are written together. SetCharWidth
// relies on this too.
void AddWidths(const FontRecord& font) {
    font.FontDict->AddNumber("FirstChar", font.FirstChar);
    font.FontDict->AddNumber("LastChar", font.LastChar);
    font.FontDict->Add("Widths", font.FontDict->Owner()->NewIntArray(font.Widths));
}

void FinishSimpleFont(TPDFStructure& store, FontRecord& font, TPDFIndRef* descriptor) {
    AddWidths(font);
    font.FontDict->Add("FontDescriptor", descriptor);
    font.IndRef = store.MakeIndirect(font.FontDict);
}

TPDFDictionary* NewCIDFont(TPDFStructure& store, std::string_view subtype, std::string_view baseFont,
                           const CharacterCollection& collection) {
    TPDFDictionary* cidFont = NewFontDictionary(store, subtype, baseFont);
    AddSystemInfo(*cidFont, collection);
    // CharWidth falls back to the same constant for a character that CJKWidths does not have,
    // which keeps measured and displayed widths equal.
    cidFont->AddNumber("DW", kDefaultCIDWidth);
    return cidFont;
}

// The descriptor belongs to the CID font, and the Type0 dictionary reaches it only through
// DescendantFonts. FontName must be set beforehand, as it becomes the BaseFont.
void FinishCompositeFont(TPDFStructure& store, FontRecord& font, const CompositeParts& parts) {
    parts.CIDFont->Add("FontDescriptor", parts.Descriptor);
    font.FontDict = NewFontDictionary(store, "Type0", font.FontName);
    font.FontDict->AddName("Encoding", parts.Encoding);
    if (parts.ToUnicode) font.FontDict->Add("ToUnicode", parts.ToUnicode);
    font.FontDict->AddArray("DescendantFonts")->Add(store.MakeIndirect(parts.CIDFont));
    font.IndRef = store.MakeIndirect(font.FontDict);
}

// Writes a list as its first CID and an array of widths, and a range as first CID, last CID and
// width. With widths 500, 600, 700, 700 for CIDs 10 to 13, the first two open and extend a list,
// and the equal pair becomes a range: 10 [500 600] 12 13 700. Without CID 11's own width in
// between, as in 500, 700, 700 for CIDs 10 to 12, the list has one entry when the pair arrives, so
// it takes the pair in: 10 [500 700 700].
TPDFArray* NewWArray(TPDFStructure& store, const TVavezUZOWidthLookup& widthsByCID) {
    TPDFArray* array = store.NewArray();
    TPDFArray* list = nullptr;  // the open list of single widths
    int nextCID = 0;
    for (const CIDWidthRange& run : EqualWidthRuns(widthsByCID)) {
        // A gap closes the list, because the widths in a list count up from its first CID without
        // a break.
        if (run.StartCID != nextCID) list = nullptr;
        nextCID = run.EndCID + 1;
        // A list of one width is not worth closing for a range.
        const bool isRange = run.EndCID > run.StartCID && !(list && list->Count() == 1);
        if (isRange) {
            for (const int number : {run.StartCID, run.EndCID, run.Width}) array->AddNumber(number);
            list = nullptr;
            continue;
        }
        if (!list) {
            array->AddNumber(run.StartCID);
            list = array->AddArray();
        }
        for (int cid = run.StartCID; cid <= run.EndCID; ++cid) list->AddNumber(run.Width);
    }
    return array;
}

TPDFCMapEntry CodeText(int code, char16_t character) {
    return {static_cast<uint16_t>(code), static_cast<uint16_t>(code), std::u16string(1, character)};
}

// CodePage and Type3 describe one-byte codes, which is why they share the code space from 00 to FF
// and two hex digits per code. The other two merge their entries into ranges. Type3 leaves the
// switch and is written by the last statement, in blocks of 50.
std::string ToUnicodeText(ToUnicodeKind kind, std::span<const TPDFCMapEntry> entries) {
    using enum ToUnicodeFrame::Opening;
    constexpr size_t kType3EntriesPerBlock = 50;
    switch (kind) {
        case ToUnicodeKind::CodePage: {
            const ToUnicodeFrame frame{.Name = "Adobe--000",
                                       .CodeSpace = "<00> <FF>",
                                       .Start = None,
                                       .SystemInfoInline = true,
                                       .WritingMode = false,
                                       .GapAfterBlocks = false,
                                       .Crlf = true};
            return WriteToUnicodeCMap(frame, OneBlockOfNames(entries));
        }
        case ToUnicodeKind::WholeFont:
            return WriteToUnicodeCMap({.Ordering = "Identity", .Name = "Adobe-Identity-000", .Versioned = true},
                                      RangeBlocks(entries));
        case ToUnicodeKind::Subset:
            return WriteToUnicodeCMap({.Ordering = "Identity", .Name = "Identity-H", .Start = Line, .Spaced = true},
                                      RangeBlocks(entries));
        case ToUnicodeKind::Type3: break;
    }
    const ToUnicodeLayout layout{.CodeDigits = kByteDigits, .EntriesPerBlock = kType3EntriesPerBlock};
    return WriteToUnicodeCMap({.Name = "Adobe--000", .CodeSpace = "<00> <FF>", .Start = Line, .Spaced = true},
                              FormatToUnicodeBlocks(entries, layout));
}

void DescribeCMap(TPDFStream& stream, std::string_view cmapName, const CharacterCollection& collection) {
    TPDFDictionary& dictionary = *stream.Dictionary();
    dictionary.AddName("Type", "CMap");
    dictionary.AddName("CMapName", cmapName);
    AddSystemInfo(dictionary, collection);
    // Zero stands for horizontal writing.
    dictionary.AddNumber("WMode", 0);
}

}  // namespace quorio::pdf
