/*
 * Decodes the fixed-layout tables of a font into the records of the header, and writes "head" back
 * to bytes. Most readers wrap their table in a `FixedFields`, a zero-filled copy of its start, and
 * take the fields in file order, so the order and integer types of the reads are the layout
 * itself. The names in "post" and "name" vary in length, so they are read from the table's own
 * bytes, with a check before what may lie beyond the end. `ReadHhea` needs the units per em, which
 * `ReadHead` never leaves at 0.
 */
#include "pdf/fonts/truetype/tables.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/truetype/cmap_table.h"

namespace quorio::pdf {
namespace {

constexpr double kFixedOne = 65536;
constexpr uint32_t kHeadMagicNumber = 0x5F0F3CF5;
constexpr size_t kPostHeaderSize = 32;

/// The start of a table, filled up with zeros so that every fixed field can be read.
class FixedFields : public ByteReader {
public:
    explicit FixedFields(std::string_view table) {
        // `copy` takes at most the size of `FBytes`: a longer table is cut there, and a shorter
        // one leaves the zeros behind it.
        table.copy(FBytes.data(), FBytes.size());
        // The base is constructed before `FBytes`, so it can be pointed at the filled array only
        // here.
        ByteReader::operator=(ByteReader(std::string_view(FBytes.data(), FBytes.size())));
    }
    // A copied reader would still look into the `FBytes` of the object it was copied from.
    FixedFields(const FixedFields&) = delete;
    FixedFields& operator=(const FixedFields&) = delete;

    // A signed 16.16 number: 0x00028000 gives 2.5. Such values are exact in a double, so versions
    // can be compared with ==.
    double Fixed() { return S32BE() / kFixedOne; }

    /// Reads each field in its own width, one after the other.
    template <class... Fields>
    void Read(Fields&... fields) {
        ((fields = static_cast<Fields>(UIntBE(sizeof(Fields)))), ...);
    }

private:
    static constexpr size_t kLongestRecord = 100;  // the "OS/2" table of version 5
    std::array<char, kLongestRecord> FBytes{};
};

/// The glyph names that a "post" table refers to by number.
const std::vector<std::string_view>& StandardMacGlyphNames() {
    // The position in this list is the glyph's number in the table: ".notdef" is 0, "space" 3, "A"
    // 36 and "dcroat" 257. Adding, removing or moving a name would misname the glyphs after it.
    static const std::vector<std::string_view> names = Split(
        ".notdef .null nonmarkingreturn space exclam quotedbl numbersign dollar percent ampersand quotesingle "
        "parenleft parenright asterisk plus comma hyphen period slash zero one two three four five six seven eight "
        "nine colon semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
        "bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p q r s t u v "
        "w x y z braceleft bar braceright asciitilde Adieresis Aring Ccedilla Eacute Ntilde Odieresis Udieresis "
        "aacute agrave acircumflex adieresis atilde aring ccedilla eacute egrave ecircumflex edieresis iacute igrave "
        "icircumflex idieresis ntilde oacute ograve ocircumflex odieresis otilde uacute ugrave ucircumflex udieresis "
        "dagger degree cent sterling section bullet paragraph germandbls registered copyright trademark acute "
        "dieresis notequal AE Oslash infinity plusminus lessequal greaterequal yen mu partialdiff summation product "
        "pi integral ordfeminine ordmasculine Omega ae oslash questiondown exclamdown logicalnot radical florin "
        "approxequal Delta guillemotleft guillemotright ellipsis nonbreakingspace Agrave Atilde Otilde OE oe endash "
        "emdash quotedblleft quotedblright quoteleft quoteright divide lozenge ydieresis Ydieresis fraction currency "
        "guilsinglleft guilsinglright fi fl daggerdbl periodcentered quotesinglbase quotedblbase perthousand "
        "Acircumflex Ecircumflex Aacute Edieresis Egrave Iacute Icircumflex Idieresis Igrave Oacute Ocircumflex apple "
        "Ograve Uacute Ucircumflex Ugrave dotlessi circumflex tilde macron breve dotaccent ring cedilla hungarumlaut "
        "ogonek caron Lslash lslash Scaron scaron Zcaron zcaron brokenbar Eth eth Yacute yacute Thorn thorn minus "
        "multiply onesuperior twosuperior threesuperior onehalf onequarter threequarters franc Gbreve gbreve "
        "Idotaccent Scedilla scedilla Cacute cacute Ccaron ccaron dcroat",
        ' ');
    return names;
}

/// Version 2.0: each glyph has a number into the standard names, which the font's own names continue.
void ReadIndexedNames(ByteReader reader, std::vector<std::string_view>& glyphNames) {
    if (!reader.Has(2)) return;
    // Two bytes for each glyph; the reader is then at the font's own names, each a length byte and
    // its characters.
    ByteReader indexes(reader.TakeUpTo(size_t{2} * reader.U16BE()));
    // A copy, because the font's own names are appended to it: the first of them gets number 258.
    std::vector<std::string_view> names = StandardMacGlyphNames();
    while (!reader.AtEnd()) names.push_back(reader.TakeUpTo(reader.U8()));
    // The table's count may differ from the font's. The shorter one ends the loop, and glyphs
    // beyond it keep an empty name.
    for (size_t glyph = 0; glyph < glyphNames.size() && indexes.Has(2); ++glyph) {
        const size_t index = indexes.U16BE();
        if (index < names.size()) glyphNames[glyph] = names[index];
    }
}

/// Version 2.5: each glyph says how far its standard name is from its own number.
void ReadShiftedNames(ByteReader reader, std::vector<std::string_view>& glyphNames) {
    if (!reader.Has(2)) return;
    ByteReader shifts(reader.TakeUpTo(reader.U16BE()));
    const auto& names = StandardMacGlyphNames();
    for (int glyph = 0; glyph < std::ssize(glyphNames) && !shifts.AtEnd(); ++glyph) {
        // The shift is a signed byte: glyph 36 with a shift of -1 gets name 35, "at". A result
        // below 1 or past the list leaves the name empty.
        const int index = glyph + shifts.S8();
        if (index >= 1 && index < std::ssize(names)) glyphNames[glyph] = names[index];
    }
}

// Keeps the code units as they are, surrogate pairs included; an odd last byte is dropped.
std::u16string DecodeUtf16BE(ByteReader reader) {
    std::u16string text;
    while (reader.Has(2)) text.push_back(reader.U16BE());
    return text;
}

}  // namespace

TPDFTTheadTable ReadHead(std::string_view table) {
    FixedFields fields(table);
    TPDFTTheadTable head;
    head.version = fields.Fixed();
    head.fontRevision = fields.Fixed();
    fields.Skip(2 * sizeof(uint32_t));  // the checksum adjustment and the magic number
    // Each width comes from the type of the record's field, so changing a type there would shift
    // all that is read after it.
    fields.Read(head.flags, head.unitsPerEm, head.created, head.modified);
    // This must come before the default replaces a 0, or an em of 0 would pass as usable. An em of
    // 8 is marked unusable too, but keeps its value.
    head.HasUsableEm = table.empty() || head.unitsPerEm >= TPDFTTheadTable::kLeastUnitsPerEm;
    if (head.unitsPerEm == 0) head.unitsPerEm = TPDFTTheadTable::kDefaultUnitsPerEm;
    // Braces evaluate their items from left to right, so the four reads follow the file's order;
    // function arguments would not promise that.
    head.Bounds = {fields.S16BE(), fields.S16BE(), fields.S16BE(), fields.S16BE()};
    fields.Read(head.macStyle, head.lowestRecPPEM);
    head.fontDirectionHint = fields.S16BE();
    head.indexToLocFormat = fields.S16BE();
    head.glyphDataFormat = fields.S16BE();
    return head;
}

// Writes the fields in the order in which `ReadHead` takes them, 54 bytes in all; a change to one
// needs the same change in the other.
std::string BuildHeadTable(const TPDFTTheadTable& head) {
    std::string table;
    AppendU32BE(table, Trunc64(head.version * kFixedOne));
    AppendU32BE(table, Trunc64(head.fontRevision * kFixedOne));
    AppendU32BE(table, 0);
    AppendU32BE(table, kHeadMagicNumber);
    AppendU16BE(table, head.flags);
    AppendU16BE(table, head.unitsPerEm);
    AppendBE(table, head.created, sizeof(head.created));
    AppendBE(table, head.modified, sizeof(head.modified));
    for (const int value :
         {head.Bounds.xMin, head.Bounds.yMin, head.Bounds.xMax, head.Bounds.yMax, int{head.macStyle},
          int{head.lowestRecPPEM}, head.fontDirectionHint, head.indexToLocFormat, head.glyphDataFormat}) {
        AppendU16BE(table, value);
    }
    return table;
}

TPDFTTmaxpTable ReadMaxp(std::string_view table) {
    FixedFields fields(table);
    return {fields.Fixed(), fields.U16BE()};
}

TPDFTThheaTable ReadHhea(std::string_view table, int unitsPerEm) {
    FixedFields fields(table);
    TPDFTThheaTable hhea;
    // A missing table reads as version 0 and so leaves here too, with the record's defaults.
    if (fields.Fixed() != 1.0) return hhea;
    // The list is in file order. Only the greatest advance is unsigned; with 2048 units to the em,
    // a descender of -434 becomes -211.
    for (int* length : {&hhea.Ascender, &hhea.Descender, &hhea.LineGap, &hhea.advanceWidthMax, &hhea.minLeftSideBearing,
                        &hhea.minRightSideBearing, &hhea.xMaxExtent}) {
        *length = ToThousandths(length == &hhea.advanceWidthMax ? fields.U16BE() : fields.S16BE(), unitsPerEm);
    }
    for (int* value : {&hhea.caretSlopeRise, &hhea.caretSlopeRun, &hhea.caretOffset}) *value = fields.S16BE();
    // The caret fields end at byte 24; the ten bytes up to the metric count are passed over.
    fields.Seek(TPDFTThheaTable::kMetricCountPosition);
    hhea.numberOfHMetrics = fields.U16BE();
    return hhea;
}

TPDFTTpostTable ReadPost(std::string_view table) {
    FixedFields fields(table);
    return {fields.Fixed(), fields.Fixed(), fields.S16BE(), fields.S16BE(), fields.U32BE()};
}

std::vector<std::string_view> ReadGlyphNames(std::string_view table, int numGlyphs) {
    std::vector<std::string_view> glyphNames(numGlyphs);
    const double version = ReadPost(table).version;
    // The names must point into `table`, not into the copy that `ReadPost` makes, which is gone
    // once it returns.
    const ByteReader body = ByteReader(table).SubClipped(kPostHeaderSize, table.size());
    if (version == 1.0) {
        const auto& names = StandardMacGlyphNames();
        // In version 1.0 a glyph's own number is its number in the standard list. Versions not
        // handled here leave all names empty.
        std::copy_n(names.begin(), std::min(names.size(), glyphNames.size()), glyphNames.begin());
    } else if (version == 2.0) {
        ReadIndexedNames(body, glyphNames);
    } else if (version == 2.5) {
        ReadShiftedNames(body, glyphNames);
    }
    return glyphNames;
}

TPDFTTOS2Table ReadOS2(std::string_view table) {
    TPDFTTOS2Table os2;
    // Without this, the zero-filled copy would read as version 0 and the table would no longer
    // count as `kAbsent`.
    if (table.empty()) return os2;
    FixedFields fields(table);
    fields.Read(os2.version, os2.xAvgCharWidth, os2.usWeightClass, os2.usWidthClass, os2.fsType);
    fields.Read(os2.ySubscriptXSize, os2.ySubscriptYSize, os2.ySubscriptXOffset, os2.ySubscriptYOffset);
    fields.Read(os2.ySuperscriptXSize, os2.ySuperscriptYSize, os2.ySuperscriptXOffset, os2.ySuperscriptYOffset);
    fields.Read(os2.yStrikeoutSize, os2.yStrikeoutPosition, os2.sFamilyClass);
    for (uint8_t& digit : os2.panose) fields.Read(digit);
    fields.Read(os2.ulUnicodeRange1, os2.ulUnicodeRange2, os2.ulUnicodeRange3, os2.ulUnicodeRange4);
    for (uint8_t& letter : os2.achVendID) fields.Read(letter);
    fields.Read(os2.fsSelection, os2.usFirstCharIndex, os2.usLastCharIndex);
    fields.Read(os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap, os2.usWinAscent, os2.usWinDescent);
    // The fixed part takes 78 bytes; versions 1, 2 and 5 bring it to 86, 96 and 100, the last
    // being the size of `FBytes`. The version decides, so bytes after an older table are not taken
    // for fields.
    if (os2.version >= 1) fields.Read(os2.ulCodePageRange1, os2.ulCodePageRange2);
    if (os2.version >= 2)
        fields.Read(os2.sxHeight, os2.sCapHeight, os2.usDefaultChar, os2.usBreakChar, os2.usMaxContext);
    if (os2.version >= 5) fields.Read(os2.usLowerOpticalPointSize, os2.usUpperOpticalPointSize);
    return os2;
}

TrueTypeNames ReadNames(std::string_view table) {
    constexpr size_t kHeaderSize = 6;
    constexpr size_t kRecordSize = 12;
    constexpr int kFullName = 4;
    constexpr int kPostScriptName = 6;

    TrueTypeNames names;
    ByteReader reader(table);
    if (!reader.Has(kHeaderSize)) return names;
    reader.Skip(2);  // the format
    const int count = reader.U16BE();
    // Counted from the start of the table, as are the offsets made from it below.
    const size_t stringOffset = reader.U16BE();
    // A count larger than the records present ends with the data.
    for (int i = 0; i < count && reader.Has(kRecordSize); ++i) {
        const CmapId encoding{reader.U16BE(), reader.U16BE()};
        reader.Skip(2);  // the language
        const int nameID = reader.U16BE();
        const size_t length = reader.U16BE();
        const size_t offset = stringOffset + reader.U16BE();
        // Only the record whose text lies outside the table is skipped; the rest are still read.
        if (!reader.Contains(offset, length)) continue;
        const ByteReader text = reader.Sub(offset, length);
        // Both encodings write the same field, so the last matching record in the table decides
        // the full name.
        if (nameID == kFullName && encoding == kUnicodeBmpCmap) names.FontName = DecodeUtf16BE(text);
        if (nameID == kFullName && encoding == kMacRomanCmap) names.FontName = DecodeCodePage(text.Data());
        if (nameID == kPostScriptName && encoding == kMacRomanCmap)
            names.PostscriptFontName = DecodeCodePage(text.Data());
    }
    return names;
}

}  // namespace quorio::pdf
