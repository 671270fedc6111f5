/*
 * Decodes the INDEX and DICT structures of a CFF font and holds its predefined tables. The two are
 * read in opposite ways: an INDEX only checks and keeps its offset array, and works out an item
 * when asked, while a DICT is decoded at once into a map from operator to operands. INDEXes that
 * follow one another are read through one shared reader, which each constructor moves forward, so
 * they must be constructed in file order. The name tables are addressed by position, so the order
 * of their entries is part of their meaning.
 */
#include "pdf/fonts/type1/cff_structures.h"

#include <array>
#include <string>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "pdf/fonts/type1/charstring_machine.h"

namespace quorio::pdf {
namespace {

constexpr int kLastOperator = 21;
constexpr int kShortInteger = 28;
constexpr int kLongInteger = 29;
constexpr int kRealNumber = 30;

/// A real number is decimal text with one character in each half byte.
double ReadReal(ByteReader& reader) {
    // The end mark is looked for in the low half only; in the high half it adds no text, and the
    // loop goes on. The bytes 1C 3F give "1", "E-", "3" and the mark, so the text is "1E-3". A
    // number without an end mark runs into the end of the data, and the read error is caught in
    // the CffDict constructor.
    constexpr int kEnd = 15;
    static constexpr std::array<std::string_view, 16> kCharacters = {"0", "1", "2", "3", "4",  "5", "6", "7",
                                                                     "8", "9", ".", "E", "E-", "",  "-", ""};
    std::string text;
    for (int low = 0; low != kEnd;) {
        const int byte = reader.U8();
        low = byte % 16;
        text.append(kCharacters[byte / 16]).append(kCharacters[low]);
    }
    return ParseDouble(text).value_or(0);
}

}  // namespace

CffIndex::CffIndex(ByteReader& reader) {
    constexpr size_t kWidestOffset = 4;
    // An INDEX without items is just its two-byte count, with no offset size after it, so the
    // reader already stands behind it.
    const size_t count = reader.Has(2) ? reader.U16BE() : 0;
    if (count == 0 || reader.AtEnd()) return;
    FOffsetSize = reader.U8();
    // There is one offset more than there are items, because each item ends where the next begins
    // and the last one needs an end too.
    if (FOffsetSize < 1 || FOffsetSize > kWidestOffset || !reader.Has((count + 1) * FOffsetSize)) return;
    // Set only after the checks, so a damaged INDEX keeps a count of 0 and its offsets are never
    // read.
    FCount = count;
    FOffsets = ByteReader(reader.Take((count + 1) * FOffsetSize));
    // With the offsets 1, 4 and 9 this takes 8 bytes, or what is left of the data if that is less.
    // The reader then stands at whatever follows the INDEX.
    FItems = ByteReader(reader.TakeUpTo(Offset(count) - Offset(0)));
}

size_t CffIndex::Offset(size_t index) const {
    // Valid for an index up to and including FCount, the end of the last item.
    return FOffsets.From(index * FOffsetSize).UIntBE(FOffsetSize);
}

std::string_view CffIndex::operator[](int64_t index) const {
    // The index is signed so that callers may pass the result of a subtraction: the last item of
    // an empty INDEX is asked for as -1 and comes back empty.
    if (index < 0 || static_cast<size_t>(index) >= FCount) return {};
    // Offsets that descend wrap around here, to values that no data contains.
    const size_t start = Offset(index) - Offset(0);
    // With the offsets 1, 4 and 9, item 1 starts at 3 and is 5 bytes long. Measuring from the
    // first offset makes its own value irrelevant.
    const size_t length = Offset(index + 1) - Offset(index);
    return FItems.Contains(start, length) ? FItems.Sub(start, length).Data() : std::string_view();
}

CffDict::CffDict(std::string_view data) {
    std::vector<double> operands;
    try {
        for (ByteReader reader(data); !reader.AtEnd();) {
            const int byte = reader.U8();
            // Operands come before their operator, which takes all that have gathered and leaves
            // the list empty for the next entry. The bytes for 50 and 200 followed by operator 18
            // store {50, 200} under 18. A key that occurs again replaces its earlier entry.
            if (byte <= kLastOperator) FEntries[ReadOperator(byte, reader)] = std::exchange(operands, {});
            if (byte == kShortInteger) operands.push_back(reader.S16BE());
            if (byte == kLongInteger) operands.push_back(reader.S32BE());
            if (byte == kRealNumber) operands.push_back(ReadReal(reader));
            // Small integers have their value in the first byte, or in that and a second one,
            // which is why the reader is passed along. Bytes that match none of these cases are
            // skipped, and the operands so far stay.
            if (byte >= kFirstCompactInteger && byte <= kLastCompactInteger) {
                operands.push_back(ReadCompactInteger(byte, reader));
            }
        }
    } catch (const EReadError&) {
        // The entries before the cut still serve.
    }
}

std::vector<double> CffDict::Numbers(int key) const {
    return Has(key) ? FEntries.at(key) : std::vector<double>();
}

std::optional<double> CffDict::Number(int key) const {
    if (!Has(key) || FEntries.at(key).empty()) return std::nullopt;
    // The last operand is the one that counts, so for a Private entry of size and offset this
    // gives the offset.
    return FEntries.at(key).back();
}

size_t CffDict::Offset(int key) const {
    // Fractions are cut off and negative numbers become 0, so 312.9 gives 312 and -5 gives 0, the
    // same as an absent key.
    return std::max(TruncSaturated(Number(key).value_or(0)), 0);
}

const std::vector<std::string_view>& CFFStandardStrings() {
    // The position of a name is its string id, and CffFont::StringOf subtracts the size of this
    // list to reach the font's own strings. A name added, lost or moved would therefore shift the
    // ids after it. Each piece of the literal but the last ends in a space, without which two
    // names would merge into one.
    static const std::vector<std::string_view> strings = Split(
        ".notdef space exclam quotedbl numbersign dollar percent ampersand quoteright parenleft parenright asterisk "
        "plus comma hyphen period slash zero one two three four five six seven eight nine colon semicolon less equal "
        "greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft backslash bracketright "
        "asciicircum underscore quoteleft a b c d e f g h i j k l m n o p q r s t u v w x y z braceleft bar "
        "braceright asciitilde exclamdown cent sterling fraction yen florin section currency quotesingle "
        "quotedblleft guillemotleft guilsinglleft guilsinglright fi fl endash dagger daggerdbl periodcentered "
        "paragraph bullet quotesinglbase quotedblbase quotedblright guillemotright ellipsis perthousand questiondown "
        "grave acute circumflex tilde macron breve dotaccent dieresis ring cedilla hungarumlaut ogonek caron emdash "
        "AE ordfeminine Lslash Oslash OE ordmasculine ae dotlessi lslash oslash oe germandbls onesuperior logicalnot "
        "mu trademark Eth onehalf plusminus Thorn onequarter divide brokenbar degree thorn threequarters twosuperior "
        "registered minus eth multiply threesuperior copyright Aacute Acircumflex Adieresis Agrave Aring Atilde "
        "Ccedilla Eacute Ecircumflex Edieresis Egrave Iacute Icircumflex Idieresis Igrave Ntilde Oacute Ocircumflex "
        "Odieresis Ograve Otilde Scaron Uacute Ucircumflex Udieresis Ugrave Yacute Ydieresis Zcaron aacute "
        "acircumflex adieresis agrave aring atilde ccedilla eacute ecircumflex edieresis egrave iacute icircumflex "
        "idieresis igrave ntilde oacute ocircumflex odieresis ograve otilde scaron uacute ucircumflex udieresis "
        "ugrave yacute ydieresis zcaron exclamsmall Hungarumlautsmall dollaroldstyle dollarsuperior ampersandsmall "
        "Acutesmall parenleftsuperior parenrightsuperior twodotenleader onedotenleader zerooldstyle oneoldstyle "
        "twooldstyle threeoldstyle fouroldstyle fiveoldstyle sixoldstyle sevenoldstyle eightoldstyle nineoldstyle "
        "commasuperior threequartersemdash periodsuperior questionsmall asuperior bsuperior centsuperior dsuperior "
        "esuperior isuperior lsuperior msuperior nsuperior osuperior rsuperior ssuperior tsuperior ff ffi ffl "
        "parenleftinferior parenrightinferior Circumflexsmall hyphensuperior Gravesmall Asmall Bsmall Csmall Dsmall "
        "Esmall Fsmall Gsmall Hsmall Ismall Jsmall Ksmall Lsmall Msmall Nsmall Osmall Psmall Qsmall Rsmall Ssmall "
        "Tsmall Usmall Vsmall Wsmall Xsmall Ysmall Zsmall colonmonetary onefitted rupiah Tildesmall exclamdownsmall "
        "centoldstyle Lslashsmall Scaronsmall Zcaronsmall Dieresissmall Brevesmall Caronsmall Dotaccentsmall "
        "Macronsmall figuredash hypheninferior Ogoneksmall Ringsmall Cedillasmall questiondownsmall oneeighth "
        "threeeighths fiveeighths seveneighths onethird twothirds zerosuperior foursuperior fivesuperior sixsuperior "
        "sevensuperior eightsuperior ninesuperior zeroinferior oneinferior twoinferior threeinferior fourinferior "
        "fiveinferior sixinferior seveninferior eightinferior nineinferior centinferior dollarinferior "
        "periodinferior commainferior Agravesmall Aacutesmall Acircumflexsmall Atildesmall Adieresissmall Aringsmall "
        "AEsmall Ccedillasmall Egravesmall Eacutesmall Ecircumflexsmall Edieresissmall Igravesmall Iacutesmall "
        "Icircumflexsmall Idieresissmall Ethsmall Ntildesmall Ogravesmall Oacutesmall Ocircumflexsmall Otildesmall "
        "Odieresissmall OEsmall Oslashsmall Ugravesmall Uacutesmall Ucircumflexsmall Udieresissmall Yacutesmall "
        "Thornsmall Ydieresissmall 001.000 001.001 001.002 001.003 Black Bold Book Light Medium Regular Roman Semibold",
        ' ');
    return strings;
}

std::span<const CffRange> ExpertCharset() {
    // The order is that of the glyphs, not of the ids: glyph 1 has id 1, glyphs 2 to 11 have 229
    // to 238, and glyph 12 goes back to 13.
    static constexpr CffRange kRanges[] = {{1, 1},     {229, 238}, {13, 15},   {99, 99},   {239, 248}, {27, 28},
                                           {249, 266}, {109, 110}, {267, 318}, {158, 158}, {155, 155}, {163, 163},
                                           {319, 326}, {150, 150}, {164, 164}, {169, 169}, {327, 378}};
    return kRanges;
}

std::span<const CffRange> ExpertSubsetCharset() {
    // Leaves out ids of the full set, so the same glyph number means another name here: glyph 2 is
    // 231 instead of 229.
    static constexpr CffRange kRanges[] = {{1, 1},     {231, 232}, {235, 238}, {13, 15},   {99, 99},   {239, 248},
                                           {27, 28},   {249, 251}, {253, 266}, {109, 110}, {267, 270}, {272, 272},
                                           {300, 302}, {305, 305}, {314, 315}, {158, 158}, {155, 155}, {163, 163},
                                           {320, 326}, {150, 150}, {164, 164}, {169, 169}, {327, 346}};
    return kRanges;
}

std::span<const CffRange> ExpertEncodingCodes() {
    // Pairs one by one with ExpertCharset: the fourth code is 36 and the fourth id there 231,
    // "dollaroldstyle". Both lists expand to 165 numbers, and CffFont::ReadEncoding relies on
    // there being an id for each code.
    static constexpr CffRange kRanges[] = {{32, 34},   {36, 63},   {65, 69},   {73, 73},   {76, 79},   {82, 84},
                                           {86, 91},   {93, 126},  {161, 163}, {166, 170}, {172, 172}, {175, 175},
                                           {178, 179}, {182, 184}, {188, 197}, {200, 255}};
    return kRanges;
}

}  // namespace quorio::pdf
