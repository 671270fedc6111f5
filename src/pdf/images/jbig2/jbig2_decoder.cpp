/*
 * Decodes page 1 of an embedded stream or a whole JBIG2 file into the bitmap that the accessors
 * read. LoadFromByteArray tells the two apart by the signature and feeds a decoder that lives for
 * that one call. ReadSegment's results go into a map by segment number, where later segments look
 * them up, and finished regions are combined with their page. Globals therefore pass through the
 * same decoder before the image. Page information has to come before the first region drawn on its
 * page, as FindPage throws for a page it does not know.
 */
#include "pdf/images/jbig2/jbig2_decoder.h"

#include <map>
#include <optional>
#include <variant>

#include "pdf/images/jbig2/generic_region.h"
#include "pdf/images/jbig2/halftone_region.h"
#include "pdf/images/jbig2/segments.h"
#include "pdf/images/jbig2/symbol_dictionary.h"

namespace quorio::pdf {
namespace {

using namespace jbig2;

constexpr std::string_view kFileSignature = "\x97JB2\r\n\x1A\n";

struct Page {
    TJBIG2Bitmap Bitmap;
    bool BlackBackground;
    bool Grows;  ///< its height was not known when the scan began
};

/// What every region segment begins with.
struct RegionInformation {
    // The reads happen in the order in which the members are declared, whatever the order of this
    // list, so the declarations must keep to the stream's order: four 32-bit numbers, then a byte
    // of flags.
    explicit RegionInformation(TStreamReader& reader)
        : Width(reader.S32()),
          Height(reader.S32()),
          X(reader.S32()),
          Y(reader.S32()),
          Operator(static_cast<CombinationOperator>(TFlags{reader.U8()}.Field(0, 3))) {}

    int64_t Width;
    int64_t Height;
    int64_t X;
    int64_t Y;
    CombinationOperator Operator;
};

/// One load: decodes segments as they come, and keeps what later ones may refer to.
class TJBIG2StreamDecoder {
public:
    TJBIG2StreamDecoder(Allowance& time, size_t dataSize) : FBudget(time, dataSize) {}

    void Decode(const TStreamReader& reader, Organisation organisation) {
        // ReadSegment runs before the entry is made, so a segment cannot find itself. If a number
        // comes twice, the second segment is still decoded and may draw, but emplace keeps the
        // first result.
        ParseAllSegments(reader, organisation,
                         [this](const TSegment& segment) { FResults.emplace(segment.Number, ReadSegment(segment)); });
    }

    Page& FindPage(uint32_t number);

private:
    /// What a segment leaves for others; the bitmap is that of an intermediate region.
    using Result = std::variant<std::monostate, SymbolDictionary, PatternDictionary, TJBIG2Bitmap>;

    template <class Kind>
    const Kind* Find(uint32_t number) const {
        const auto found = FResults.find(number);
        return found == FResults.end() ? nullptr : std::get_if<Kind>(&found->second);
    }

    std::vector<const SymbolDictionary*> DictionariesOf(const TSegment& segment) const;
    TJBIG2Bitmap& PageUnder(const TSegment& segment, const RegionInformation& region);

    Result ReadSegment(const TSegment& segment);
    void ReadPageInformation(const TSegment& segment, TStreamReader& reader);
    SymbolDictionary ReadSymbolDictionary(const TSegment& segment, TStreamReader& reader);
    Result ReadRegion(const TSegment& segment, TStreamReader& reader);
    void ReadGeneric(TJBIG2Bitmap& target, TStreamReader& reader);
    void ReadRefinement(TJBIG2Bitmap& target, TStreamReader& reader, const TSegment& segment,
                        const RegionInformation& region);

    Budget FBudget;
    // Find and DictionariesOf hand out pointers into this map; a std::map does not move its
    // entries when others are added.
    std::map<uint32_t, Result> FResults;
    std::map<uint32_t, Page> FPages;
};

Page& TJBIG2StreamDecoder::FindPage(uint32_t number) {
    const auto found = FPages.find(number);
    if (found == FPages.end()) throw EJBIG2Error("The JBIG2 data lacks the information on its page.");
    return found->second;
}

std::vector<const SymbolDictionary*> TJBIG2StreamDecoder::DictionariesOf(const TSegment& segment) const {
    std::vector<const SymbolDictionary*> dictionaries;
    for (const uint32_t number : segment.ReferredTo) {
        // Other kinds of segment are passed over. The order of the list and its repetitions stay,
        // and they matter: symbols are numbered in the order in which GatherSymbols joins these
        // dictionaries.
        if (const auto* dictionary = Find<SymbolDictionary>(number)) dictionaries.push_back(dictionary);
    }
    return dictionaries;
}

/// The segment's page, grown to the bottom of the region if it can grow.
TJBIG2Bitmap& TJBIG2StreamDecoder::PageUnder(const TSegment& segment, const RegionInformation& region) {
    Page& page = FindPage(segment.Page);
    if (page.Grows) page.Bitmap.Expand(region.Y + region.Height, page.BlackBackground, FBudget);
    return page.Bitmap;
}

TJBIG2StreamDecoder::Result TJBIG2StreamDecoder::ReadSegment(const TSegment& segment) {
    FBudget.SpendBytes(sizeof(Result));
    TStreamReader reader(segment.Data);
    if (segment.Region() != RegionKind::None) return ReadRegion(segment, reader);
    if (segment.Type == SegmentType::SymbolDictionary) return ReadSymbolDictionary(segment, reader);
    if (segment.Type == SegmentType::PatternDictionary) return ReadPatternDictionarySegment(reader, FBudget);
    if (segment.Type == SegmentType::PageInformation) ReadPageInformation(segment, reader);
    // The empty result still marks the number as present, which ReadSymbolDictionary checks.
    return {};
}

void TJBIG2StreamDecoder::ReadPageInformation(const TSegment& segment, TStreamReader& reader) {
    constexpr int32_t kUnknownHeight = -1;
    constexpr uint32_t kResolutionsSize = 8;
    const int32_t width = reader.S32();
    const int32_t height = reader.S32();
    reader.TakeBytes(kResolutionsSize);
    const bool blackBackground = TFlags{reader.U8()}.Bit(2);
    const int stripeHeight = TFlags{reader.U16()}.Field(0, 15);

    const bool grows = height == kUnknownHeight;
    // Negative sizes become 0, so a width of -5 gives an empty page, for which LoadFromByteArray
    // returns false if it is page 1. A page of unknown height starts as high as one stripe, and
    // PageUnder extends it.
    Page page{TJBIG2Bitmap(std::max(width, 0), grows ? stripeHeight : std::max(height, 0), FBudget), blackBackground,
              grows};
    if (blackBackground) page.Bitmap.Clear(true);
    FPages.emplace(segment.Page, std::move(page));
}

SymbolDictionary TJBIG2StreamDecoder::ReadSymbolDictionary(const TSegment& segment, TStreamReader& reader) {
    for (const uint32_t number : segment.ReferredTo) {
        // DictionariesOf passes over numbers it cannot find, so their absence has to be noticed
        // here; a missing dictionary would shift the numbers of all symbols after it.
        if (!FResults.contains(number))
            throw EJBIG2Error("A JBIG2 dictionary refers to a segment that does not exist.");
    }
    return ReadSymbolDictionarySegment(reader, DictionariesOf(segment), FBudget);
}

TJBIG2StreamDecoder::Result TJBIG2StreamDecoder::ReadRegion(const TSegment& segment, TStreamReader& reader) {
    const RegionInformation region(reader);
    const RegionKind kind = segment.Region();
    TJBIG2Bitmap bitmap(region.Width, region.Height, FBudget);
    if (kind == RegionKind::Generic) {
        ReadGeneric(bitmap, reader);
    } else if (kind == RegionKind::Text) {
        ReadTextRegionSegment(bitmap, reader, GatherSymbols(DictionariesOf(segment), FBudget), FBudget);
    } else if (kind == RegionKind::Halftone) {
        const auto* patterns =
            segment.ReferredTo.empty() ? nullptr : Find<PatternDictionary>(segment.ReferredTo.front());
        if (!patterns) return {};
        ReadHalftoneRegionSegment(bitmap, reader, *patterns, FBudget);
    } else {
        if (segment.ReferredTo.size() > 1) return {};
        ReadRefinement(bitmap, reader, segment, region);
    }

    if (segment.IsIntermediate()) return bitmap;
    // PageUnder comes first, so that a page that grows has been extended for the region before the
    // two are combined.
    PageUnder(segment, region).Combine(bitmap, region.X, region.Y, region.Operator, FBudget);
    return {};
}

void TJBIG2StreamDecoder::ReadGeneric(TJBIG2Bitmap& target, TStreamReader& reader) {
    const TFlags flags{reader.U8()};
    const bool mmr = flags.Bit(0);
    if (mmr) return ReadMmrRegion(target, reader, FBudget);

    // Flags of 0x0A, for example, have bit 0 clear, the value 1 in bits 1 and 2, and bit 3 set:
    // arithmetic coding with template 1 and typical prediction.
    GenericCoding coding(flags.Field(1, 2));
    coding.TypicalPrediction = flags.Bit(3);
    coding.ReadAdaptivePixels(reader);
    TArithmeticDecoder decoder(reader.Rest());
    ReadGenericRegion(target, coding, decoder, FBudget);
}

/// The reference is an intermediate region or, when none is named, what the page shows in the region's place.
void TJBIG2StreamDecoder::ReadRefinement(TJBIG2Bitmap& target, TStreamReader& reader, const TSegment& segment,
                                         const RegionInformation& region) {
    const TFlags flags{reader.U8()};
    RefinementCoding coding(flags.Field(0, 1));
    coding.TypicalPrediction = flags.Bit(1);
    coding.ReadAdaptivePixels(reader);

    TJBIG2Bitmap fromPage;
    const TJBIG2Bitmap* reference = &fromPage;
    if (segment.ReferredTo.empty()) {
        // The slice is cut at the region's own position and size, so it lines up with the target
        // at offset 0, 0.
        fromPage = PageUnder(segment, region).GetSlice(region.X, region.Y, region.Width, region.Height, FBudget);
    } else {
        // Find gives a bitmap just for an intermediate region; one that was drawn has left an
        // empty result, and naming it throws.
        reference = Find<TJBIG2Bitmap>(segment.ReferredTo.front());
        if (!reference) throw EJBIG2Error("A JBIG2 region refines one that does not exist.");
    }
    TArithmeticDecoder decoder(reader.Rest());
    ReadRefinementRegion(target, {*reference}, coding, decoder, FBudget);
}

}  // namespace

bool TEngineJBIG2Decoder::LoadFromByteArray(std::string_view imageData, std::string_view globalData) {
    jbig2::Allowance time;
    return LoadFromByteArray(imageData, globalData, time);
}

bool TEngineJBIG2Decoder::LoadFromByteArray(std::string_view imageData, std::string_view globalData,
                                            jbig2::Allowance& time) {
    if (imageData.empty()) return false;
    TJBIG2StreamDecoder decoder(time, imageData.size() + globalData.size());
    if (imageData.starts_with(kFileSignature)) {
        TStreamReader reader(imageData.substr(kFileSignature.size()));
        const TFlags flags{reader.U8()};
        const bool pageCountKnown = !flags.Bit(1);
        // Reading the count also moves the reader to the first segment header, so it is needed
        // even though page 1 alone is wanted.
        if (!pageCountKnown || reader.S32() < 1) return false;
        decoder.Decode(reader, flags.Bit(0) ? Organisation::Sequential : Organisation::RandomAccess);
    } else {
        decoder.Decode(TStreamReader(globalData), Organisation::Sequential);
        decoder.Decode(TStreamReader(imageData), Organisation::Sequential);
    }
    FPage = std::move(decoder.FindPage(1).Bitmap);
    return Width() > 0 && Height() > 0;
}

bool TEngineJBIG2Decoder::GetScanline(int row, std::vector<uint8_t>& pixels) const {
    pixels.resize(Width());
    uint64_t word = 0;
    for (int x = 0; x < Width(); ++x, word <<= 1) {
        // `word` holds the next pixel in its top bit: a word that begins 101 gives 1, 0, 1 as it
        // is shifted. It is loaded again at each multiple of kWordBits, when its pixels are used
        // up.
        if (x % kWordBits == 0) word = FPage.Bits(x, row);
        pixels[x] = static_cast<uint8_t>(word >> (kWordBits - 1));
    }
    return row >= 0 && row < Height();
}

}  // namespace quorio::pdf
