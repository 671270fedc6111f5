/*
 * Finds an inline image in content text, reads its dictionary and cuts out its data, then can turn
 * the result into an ordinary image stream. The keys are read first, because the filter, size and
 * colour space decide how the end of the data is found. If the coding tells its own length, the
 * search for EI starts behind it; otherwise each EI is judged by the bytes that follow. A reader
 * object remembers its last search for an ASCII85 end mark, so it pays to use one reader for all
 * images of a text. The searches add to a counter kept per thread.
 */
#include "pdf/images/inline_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/byte_reader.h"
#include "codecs/zlib.h"
#include "pdf/images/decoding/image_colour_space.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr size_t kNotFound = std::string_view::npos;
constexpr std::string_view kEndKeyword = "EI";

// Only ever grows, so the cost of one operation is the difference between two readings on the same
// thread.
thread_local size_t tBytesSearched = 0;

/// Where `text.find(wanted, from)` is, counting the bytes that the search passes.
size_t CountedFind(std::string_view text, std::string_view wanted, size_t from) {
    const size_t found = text.find(wanted, from);
    const size_t end = found == kNotFound ? text.size() : found + wanted.size();
    // A hit is charged up to the end of the match, a miss up to the end of the text. Searching
    // from 2 and finding "EI" at 5 costs 7 - 2 = 5 bytes. The `min` keeps a start beyond the end
    // from wrapping the unsigned difference.
    tBytesSearched += end - std::min(from, end);
    return found;
}

std::string_view WrittenOut(std::string_view token) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kAbbreviations{{
        {"/G", "/DeviceGray"},
        {"/RGB", "/DeviceRGB"},
        {"/CMYK", "/DeviceCMYK"},
        {"/I", "/Indexed"},
        {"/AHx", "/ASCIIHexDecode"},
        {"/A85", "/ASCII85Decode"},
        {"/LZW", "/LZWDecode"},
        {"/Fl", "/FlateDecode"},
        {"/RL", "/RunLengthDecode"},
        {"/CCF", "/CCITTFaxDecode"},
        {"/DCT", "/DCTDecode"},
    }};
    // Compares whole tokens, so a resource name such as "/GS1" is not mistaken for "/G".
    for (const auto& [brief, full] : kAbbreviations) {
        if (token == brief) return full;
    }
    return token;
}

/// Cuts an image's dictionary into tokens. A string, and a dictionary without inner ones, is a single token.
class InlineTokens {
public:
    // The position is clamped because `substr` throws when it starts beyond the end.
    explicit InlineTokens(std::string_view text, size_t position = 0)
        : FText(text), FPosition(std::min(position, text.size())) {}

    size_t Position() const { return FPosition; }

    /// Empty at the end of the text.
    std::string_view Next() {
        while (FPosition < FText.size() && IsPDFWhiteSpace(FText[FPosition])) ++FPosition;
        const std::string_view rest = FText.substr(FPosition);
        // `TokenLength` may return npos for a token that runs to the end; `substr` then takes all
        // that is left.
        const std::string_view token = rest.substr(0, rest.empty() ? 0 : TokenLength(rest));
        FPosition += token.size();
        return token;
    }

    /// The next token, or all tokens of the array that it opens with blanks between them.
    std::string NextValue() {
        // Abbreviations are written out on the way: "[/I /RGB 1 <000000FFFFFF>]" becomes "[
        // /Indexed /DeviceRGB 1 <000000FFFFFF> ]". The single blanks make the result easy to cut
        // into tokens again.
        std::string value(WrittenOut(Next()));
        for (int depth = value == "[" ? 1 : 0; depth > 0;) {
            const std::string_view token = Next();
            // An array that is never closed ends with the text; without this check the loop would
            // not stop.
            if (token.empty()) break;
            depth += (token == "[") - (token == "]");
            value.append(" ").append(WrittenOut(token));
        }
        return value;
    }

    // A token that is not a number is still consumed and gives 0.
    int NextInteger() { return StrToIntDefA(Next(), 0); }

private:
    static size_t TokenLength(std::string_view text) {
        // The explicit length is needed because the set begins with a zero byte, which would
        // otherwise end it at once.
        static constexpr std::string_view kDelimiters{"\0\t\n\f\r (/<[]", 11};
        switch (text.front()) {
            case '(': {
                const size_t length = LiteralStringLength(text);
                // An unterminated string swallows the rest. A length of 0 would yield an empty
                // token, which callers take for the end of the text.
                return length > 0 ? length : text.size();
            }
            // Takes the whole run of '>', so the same rule closes a hex string and a dictionary:
            // "<</K -1>>" ends after its second '>'. Without any '>' both searches give npos.
            case '<': return text.find_first_not_of('>', text.find('>'));
            case '\'':
            case '[':
            case ']': return 1;
            // Starts at 1 so that the slash of a name does not end it. The token thus has at least
            // one byte, and `Next` always moves forward.
            default: return text.find_first_of(kDelimiters, 1);
        }
    }

    std::string_view FText;
    size_t FPosition;
};

// Changes a name only; an array keeps its text. Device names lose their slash here, and
// `ComponentCount` compares them in that form. Any other name is looked up in the resources and
// replaced by the family of the space found there.
void ResolveColorSpace(TPDFInlineImage& image, const ImageContext& context, TPDFObject* resources) {
    if (!image.ColorSpace.starts_with('/')) return;
    const std::string name = UnescapeName(std::string_view(image.ColorSpace).substr(1));
    image.ColorSpaceObj = context.Value(context.Value(resources, "ColorSpace"), name);
    if (name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" || name == "Indexed") {
        image.ColorSpace = name;
    } else if (const std::string_view family = ColorSpaceFamily(image.ColorSpaceObj, context); !family.empty()) {
        // Both have three components, which is what the data length depends on.
        image.ColorSpace = family == "CalRGB" ? "DeviceRGB" : family;
    } else if (resources != nullptr) {
        image.ColorSpace = "/DeviceRGB";
    }
}

/// Reads up to and including ID; false when there is none.
bool ReadKeys(InlineTokens& tokens, TPDFInlineImage& image, const ImageContext& context, TPDFObject* resources) {
    // An unknown key is passed over without its value, which then comes round as a key itself and
    // is ignored in turn.
    for (std::string_view key = tokens.Next(); key != "ID"; key = tokens.Next()) {
        if (key.empty()) return false;
        if (key == "/W" || key == "/Width") {
            image.Width = tokens.NextInteger();
        } else if (key == "/H" || key == "/Height") {
            image.Height = tokens.NextInteger();
        } else if (key == "/BPC" || key == "/BitsPerComponent") {
            image.BitsPerComponent = tokens.NextInteger();
        } else if (key == "/IM" || key == "/ImageMask") {
            image.ImageMask = tokens.Next() == "true";
            if (image.ImageMask) image.ColorSpace = "/DeviceGray";
        } else if (key == "/CS" || key == "/ColorSpace") {
            image.ColorSpace = tokens.NextValue();
            ResolveColorSpace(image, context, resources);
        } else if (key == "/D" || key == "/Decode") {
            image.Decode = tokens.NextValue();
        } else if (key == "/DP" || key == "/DecodeParms") {
            image.DecodeParms = tokens.NextValue();
            // Parameters always leave here as an array, so "<</K -1>>" becomes "[ <</K -1>> ]"
            // even for a single filter.
            if (!image.DecodeParms.starts_with('[')) image.DecodeParms = "[ " + image.DecodeParms + " ]";
        } else if (key == "/F" || key == "/Filter") {
            image.Filter = tokens.NextValue();
        }
    }
    // Waits until all keys are read, since they may come in any order. With 0 bits `SampleBytes`
    // would claim no data at all for a mask.
    if (image.BitsPerComponent == 0 && image.ImageMask) image.BitsPerComponent = 1;
    return true;
}

// Needed only to compute the length of unfiltered or Flate data. ICC spaces state their count as N
// in the profile stream, and DeviceN has one component for each name in its array; what is not
// recognised counts as one, which suits grey, indexed and separation spaces.
int ComponentCount(const TPDFInlineImage& image, const ImageContext& context) {
    const std::string& family = image.ColorSpace;
    if (image.ImageMask) return 1;
    if (family == "DeviceRGB" || family == "Lab") return 3;
    if (family == "DeviceCMYK") return 4;
    const auto* space = As<TPDFArray>(image.ColorSpaceObj);
    TPDFObject* details = space != nullptr ? context.FindObject(space->GetItem(1)) : nullptr;
    if (family == "ICCBased") return IntegerOf(context.Value(details, "N")).value_or(1);
    return family == "DeviceN" && Is<TPDFArray>(details) ? As<TPDFArray>(details)->Count() : 1;
}

/// The bytes that the samples take, but no more than `limit`.
size_t SampleBytes(const TPDFInlineImage& image, int components, size_t limit) {
    // A missing or negative value gives 0, so the search for EI begins at the first data byte.
    if (std::min({image.Width, image.Height, image.BitsPerComponent, components}) <= 0) return 0;
    // Each row is padded to a whole byte: 10 pixels of one 1-bit component take ceil(1.25) = 2
    // bytes. The product is formed in floating point, where large sizes do not overflow, and is
    // limited before it is cast back.
    const double rowBytes = std::ceil(1.0 * image.Width * components * image.BitsPerComponent / 8);
    return static_cast<size_t>(std::min(rowBytes * image.Height, static_cast<double>(limit)));
}

/// Up to and including the end-of-image marker; nothing when the segments do not lead to one.
std::optional<size_t> JpegLength(std::string_view data) {
    constexpr uint8_t kMarkerPrefix = 0xFF;
    constexpr uint8_t kFirstRestart = 0xD0;
    constexpr uint8_t kLastRestart = 0xD7;
    constexpr uint8_t kEndOfImage = 0xD9;
    constexpr uint8_t kStartOfScan = 0xDA;
    constexpr std::string_view kStartOfImage = "\xFF\xD8";

    if (!data.starts_with(kStartOfImage)) return std::nullopt;
    ByteReader reader(data);
    reader.Skip(kStartOfImage.size());
    while (reader.Has(2) && reader.U8() == kMarkerPrefix) {
        const uint8_t marker = reader.U8();
        // The position is already behind the marker, so the length includes it.
        if (marker == kEndOfImage) return reader.Position();
        // In coded data a prefix that is followed by 0 is no marker, and the data goes on.
        if (marker == 0 || marker == kStartOfScan || (marker >= kFirstRestart && marker <= kLastRestart)) {
            // Moves on to the next prefix byte. When there is none, npos takes all the rest, and
            // the loop ends without a length.
            reader.TakeUpTo(CountedFind(reader.Rest(), "\xFF", 0));
        } else if (reader.Has(2)) {
            // The copy peeks at the length without moving `reader`. As the length counts its own
            // two bytes, taking that many from here lands exactly behind the segment.
            reader.TakeUpTo(ByteReader(reader).U16BE());
        }
    }
    return std::nullopt;
}

std::optional<size_t> FlateLength(std::string_view data, size_t expectedSize) {
    const codecs::Inflated inflated = codecs::Inflate(data, {.ExpectedSize = expectedSize + 1});
    // Only a stream that reached its proper end tells where the data stops; after anything else
    // the caller falls back on judging each EI.
    return inflated.Status == codecs::InflateStatus::Complete ? std::optional(inflated.Consumed) : std::nullopt;
}

/// How many bytes the coding itself claims for the data; nothing when it does not tell. `findEndMark` gives the offset
/// of the first '~' in the data, or npos.
template <class FindEndMark>
std::optional<size_t> KnownLength(std::string_view data, const TPDFInlineImage& image, int components,
                                  FindEndMark findEndMark) {
    // Only the first filter matters, since its coding is the outermost and delimits the bytes in
    // the text. Starting at 1 steps over the bracket of an array.
    InlineTokens filters(image.Filter, image.Filter.starts_with('[') ? 1 : 0);
    const std::string_view first = filters.Next();
    if (first.empty() || first == "]") return SampleBytes(image, components, data.size());
    if (first == "/DCTDecode") return JpegLength(data);
    if (first == "/FlateDecode") return FlateLength(data, SampleBytes(image, components, data.size()));
    // ASCII85 data may contain the letters EI but no '~', so the mark gives a firm starting point.
    // The callback runs for this filter alone and spares the others the search.
    const size_t endMark = first == "/ASCII85Decode" ? findEndMark() : kNotFound;
    return endMark != kNotFound ? std::optional(endMark) : std::nullopt;
}

/// Whether what follows an "EI" looks like content rather than like more data.
bool IsInlineImageEnd(std::string_view following) {
    constexpr size_t kBytesChecked = 10;
    if (following.empty()) return true;
    if (!IsPDFWhiteSpace(following.front())) return false;
    const std::string_view checked = following.substr(1, kBytesChecked);
    // Bytes above 127 fail whether `char` is signed or not: they are either below the blank or
    // above 'z'.
    const auto isPlain = [](char byte) { return IsPDFWhiteSpace(byte) || (byte >= ' ' && byte <= 'z'); };
    // Near the end of the text fewer bytes remain than are wanted, and the keyword is accepted
    // without looking at them.
    return checked.size() < kBytesChecked || std::all_of(checked.begin(), checked.end(), isPlain);
}

// With a known length the first EI at or behind it is taken without further test, so white space
// before the keyword stays in the data. Without one, the search resumes one byte after each
// rejected match. A length that reaches the end of the data leaves no keyword to find and gives
// npos.
size_t FindEndKeyword(std::string_view data, std::optional<size_t> knownLength) {
    size_t found = CountedFind(data, kEndKeyword, knownLength.value_or(0));
    while (!knownLength && found != kNotFound && !IsInlineImageEnd(data.substr(found + kEndKeyword.size()))) {
        found = CountedFind(data, kEndKeyword, found + 1);
    }
    return found;
}

/// The colour space as text that the object parser reads back unchanged: it would alter line ends in a palette.
std::string ParsableColorSpace(const std::string& text) {
    // Puts back the slash that `ResolveColorSpace` removed. The result is copied to a string at
    // once, because the view may point into a temporary.
    if (!text.starts_with('[')) return std::string(WrittenOut(text.starts_with('/') ? text : "/" + text));
    std::string result;
    InlineTokens tokens(text);
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        // Hexadecimal digits contain no line ends, so the palette bytes pass through the parser as
        // they are.
        result += token.starts_with('(') ? FormatHexString(DecodeString(token)) : std::string(WrittenOut(token));
        result += ' ';
    }
    return result;
}

}  // namespace

bool InlineImageReader::Read(size_t& position, TPDFInlineImage& image, const TPDFFindObjectEvent& lookup,
                             TPDFObject* resources) {
    ImageContext context;
    context.OnFindObject = lookup;
    InlineTokens tokens(FText, position);
    image = {};
    // Set before anything can fail, so an unsuccessful read leaves the caller at the end of the
    // text. The tokens above have already taken the old position.
    position = FText.size();
    if (!ReadKeys(tokens, image, context, resources)) return false;

    // One byte of white space parts ID from the data.
    image.ImageStart = std::min(tokens.Position() + 1, FText.size());
    const std::string_view rest = FText.substr(image.ImageStart);
    const auto findEndMark = [&] {
        const size_t mark = FindEndMark(image.ImageStart);
        // The reader works with offsets in the whole text, while the length is wanted from the
        // start of this image's data.
        return mark != kNotFound ? mark - image.ImageStart : kNotFound;
    };
    const size_t length = FindEndKeyword(rest, KnownLength(rest, image, ComponentCount(image, context), findEndMark));
    if (length == kNotFound) return false;
    image.ImageData = rest.substr(0, length);
    image.ImageEnd = image.ImageStart + length;
    position = image.ImageEnd + kEndKeyword.size();
    return true;
}

// No mark lies between the start of the last search and what it found, so a search that starts there finds the same.
size_t InlineImageReader::FindEndMark(size_t from) {
    const size_t reach = std::min(FMarkFound, FText.size());
    // With a mark found at 500 by a search from 100, a request from 300 is answered at once, and
    // one from 501 searches anew. After a miss the reach is the end of the text, so later images
    // do not scan it again.
    if (FMarkSearchFrom > from || from > reach) {
        FMarkSearchFrom = from;
        FMarkFound = CountedFind(FText, "~", from);
    }
    return FMarkFound;
}

size_t InlineImageBytesSearched() {
    return tBytesSearched;
}

bool ReadInlineImage(std::string_view text, size_t& position, TPDFInlineImage& image, const TPDFFindObjectEvent& lookup,
                     TPDFObject* resources) {
    // The reader lasts for this call only, so no end mark is remembered from one image to the
    // next.
    return InlineImageReader(text).Read(position, image, lookup, resources);
}

// Writes the long key names, as an image XObject has them. The filter names were already written
// out when the keys were read, and entries whose text is empty are left out.
TPDFStream& ToImageStream(const TPDFInlineImage& image, TPDFStructure& store) {
    TPDFDictionary* dictionary = store.NewDictionary();
    const auto addParsed = [&](std::string_view key, std::string_view text) {
        if (!text.empty()) dictionary->Add(key, store.Decode(text));
    };
    dictionary->AddNumber("Width", image.Width);
    dictionary->AddNumber("Height", image.Height);
    dictionary->AddNumber("BitsPerComponent", image.BitsPerComponent);
    dictionary->AddBoolean("ImageMask", image.ImageMask);
    addParsed("ColorSpace", ParsableColorSpace(image.ColorSpace));
    addParsed("Filter", image.Filter);
    addParsed("DecodeParms", image.DecodeParms);
    addParsed("Decode", image.Decode);
    return *store.NewStreamWithDict(image.ImageData, dictionary);
}

}  // namespace quorio::pdf
