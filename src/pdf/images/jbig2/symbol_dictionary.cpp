/*
 * Decodes a symbol dictionary into the list of bitmaps that it exports.
 * ReadSymbolDictionarySegment reads the header, starts from the symbols of the dictionaries
 * referred to, and has DictionaryDecoder append the new ones to the same list, class by class. A
 * symbol's id is its index there, so new symbols can be built from earlier ones. The export runs
 * follow in the stream and choose from the whole list, so they are read last. Statistics of the
 * arithmetic coding can pass from one dictionary to a later one.
 */
#include "pdf/images/jbig2/symbol_dictionary.h"

#include <numeric>
#include <optional>

#include "base/numbers.h"
#include "pdf/images/jbig2/generic_region.h"

namespace quorio::pdf::jbig2 {
namespace {

/// Empty height classes and export runs are legal, but past the end of the data they would follow each other for ever.
class ProgressWatch {
public:
    void Note(bool advanced) {
        FIdleRounds = advanced ? 0 : FIdleRounds + 1;
        if (FIdleRounds > kMaxIdleRounds) throw EJBIG2Error("A JBIG2 symbol dictionary makes no progress.");
    }

private:
    static constexpr int kMaxIdleRounds = 1000;

    int FIdleRounds = 0;
};

/// Taking a reference to a symbol, and later giving it up.
constexpr int64_t kStepsPerSharedSymbol = 4;

struct DictionaryHeader {
    // Generic exists without Huffman coding, Refinement with aggregates; code that dereferences
    // them relies on that. Flags of 0x0800, for example, give template 2 for Generic, and neither
    // Huffman coding nor aggregates.
    explicit DictionaryHeader(TStreamReader& reader) : Flags{reader.U16()} {
        if (!Huffman()) Generic.emplace(Flags.Field(10, 2)).ReadAdaptivePixels(reader);
        if (Aggregates()) Refinement.emplace(Flags.Field(12, 1)).ReadAdaptivePixels(reader);
        ExportedCount = reader.U32();
        NewCount = reader.U32();
    }

    bool Huffman() const { return Flags.Bit(0); }
    bool Aggregates() const { return Flags.Bit(1); }
    bool InheritsContexts() const { return Flags.Bit(8); }
    bool RetainsContexts() const { return Flags.Bit(9) && !Huffman(); }

    TFlags Flags;
    std::optional<GenericCoding> Generic;
    std::optional<RefinementCoding> Refinement;
    uint32_t ExportedCount = 0;
    uint32_t NewCount = 0;
};

class DictionaryDecoder {
public:
    DictionaryDecoder(DictionaryHeader& header, Symbols inputSymbols, TStreamReader& reader, Budget& budget)
        : FHeader(header),
          FReader(reader),
          FBudget(budget),
          FSymbols(std::move(inputSymbols)),
          FTotalCount(FSymbols.size() + header.NewCount),
          FDecoder(reader, header.Huffman(), FTotalCount, budget) {
        if (header.Huffman()) SelectTables();
    }

    void ReadNewSymbols();
    Symbols ReadExports();

private:
    void SelectTables();
    void ReadHeightClass(int64_t height);
    TJBIG2Bitmap ReadSymbol(int64_t width, int64_t height);
    void ReadAggregate(TJBIG2Bitmap& symbol);
    TJBIG2Bitmap ReadCollectiveBitmap(int64_t width, int64_t height);
    void Add(TJBIG2Bitmap symbol) { FSymbols.push_back(std::make_shared<TJBIG2Bitmap>(std::move(symbol))); }

    DictionaryHeader& FHeader;
    TStreamReader& FReader;
    Budget& FBudget;
    // Declared in the order the constructor needs: FTotalCount is worked out from FSymbols once
    // that is filled, and FDecoder is given FTotalCount. With 5 input symbols and 3 new ones the
    // total is 8.
    Symbols FSymbols;
    size_t FTotalCount;
    EntropyDecoder FDecoder;
};

void DictionaryDecoder::SelectTables() {
    using enum StandardTable;
    constexpr TFlags kAggregateTables{0x1540};  // B.15 for all four refinement steps, otherwise the first choice
    const TFlags flags = FHeader.Flags;
    FDecoder.SetTable(Number::HeightStep, SelectTable(flags.Field(2, 2), {B4, B5}));
    FDecoder.SetTable(Number::WidthStep, SelectTable(flags.Field(4, 2), {B2, B3}));
    FDecoder.SetTable(Number::CollectiveSize, SelectTable(flags.Field(6, 1), {B1}));
    FDecoder.SetTable(Number::AggregateCount, SelectTable(flags.Field(7, 1), {B1}));
    FDecoder.SetTable(Number::ExportRun, Standard(B1));
    SelectTextTables(FDecoder, kAggregateTables, true);
}

void DictionaryDecoder::ReadNewSymbols() {
    ProgressWatch watch;
    for (int64_t height = 0; FSymbols.size() < FTotalCount;) {
        FBudget.SpendSteps(Budget::kItemSteps);
        const size_t countBefore = FSymbols.size();
        height += FDecoder.Read(Number::HeightStep);
        ReadHeightClass(height);
        watch.Note(FSymbols.size() > countBefore);
    }
}

void DictionaryDecoder::ReadHeightClass(int64_t height) {
    const bool collective = FHeader.Huffman() && !FHeader.Aggregates();
    std::vector<int> widths;  // of the symbols that wait for the collective bitmap
    int64_t width = 0;
    while (const TDecodeIntResult step = FDecoder.ReadOrEnd(Number::WidthStep)) {
        // Symbols of a collective class are not in FSymbols yet, so the waiting widths count too.
        // The test comes after a step is read because the class still has to be closed after its
        // last symbol.
        if (FSymbols.size() + widths.size() == FTotalCount)
            throw EJBIG2Error("A JBIG2 dictionary has too many symbols.");
        // Relative to the symbol before: steps 8, 2 and -1 give widths 8, 10 and 9.
        width += *step;
        if (collective) {
            widths.push_back(Narrow<int>(width));
        } else {
            Add(ReadSymbol(width, height));
        }
    }
    if (!collective) return;

    // Widths 8, 10 and 9 make a bitmap 27 wide, cut at 0, 8 and 18. The int64_t start value makes
    // accumulate add in 64 bits.
    const TJBIG2Bitmap all = ReadCollectiveBitmap(std::accumulate(widths.begin(), widths.end(), int64_t{0}), height);
    int64_t x = 0;
    for (const int symbolWidth : widths) {
        Add(all.GetSlice(x, 0, symbolWidth, height, FBudget));
        x += symbolWidth;
    }
}

TJBIG2Bitmap DictionaryDecoder::ReadSymbol(int64_t width, int64_t height) {
    TJBIG2Bitmap symbol(width, height, FBudget);
    if (FHeader.Aggregates()) {
        ReadAggregate(symbol);
    } else {
        // Generic has a value here: without aggregates, Huffman symbols go through the collective
        // bitmap, and ReadSymbol is not called.
        ReadGenericRegion(symbol, *FHeader.Generic, FDecoder.Arithmetic(), FBudget);
    }
    return symbol;
}

void DictionaryDecoder::ReadAggregate(TJBIG2Bitmap& symbol) {
    const int64_t instanceCount = FDecoder.Read(Number::AggregateCount);
    if (instanceCount != 1) {
        return ReadTextRegion(symbol, {.InstanceCount = instanceCount}, FSymbols, FDecoder, &*FHeader.Refinement,
                              FBudget);
    }
    const auto id = static_cast<size_t>(FDecoder.ReadSymbolId());
    const int64_t dx = FDecoder.Read(Number::RefinedX);
    const int64_t dy = FDecoder.Read(Number::RefinedY);
    // The decoder is set up for FTotalCount symbols, but this one and those after it are not in
    // the list yet. With 6 symbols so far, ids 0 to 5 pass. A negative id becomes a huge size_t
    // and fails here as well.
    if (id >= FSymbols.size()) throw EJBIG2Error("A JBIG2 symbol refines one that does not exist.");
    FDecoder.Refine(symbol, *FSymbols[id], dx, dy, *FHeader.Refinement);
}

TJBIG2Bitmap DictionaryDecoder::ReadCollectiveBitmap(int64_t width, int64_t height) {
    TJBIG2Bitmap bitmap(width, height, FBudget);
    const std::string_view mmrData = FDecoder.ReadBlock(Number::CollectiveSize);
    // An empty block means that the rows follow uncompressed, each filled up to whole bytes: 27
    // pixels take 4.
    if (mmrData.empty()) {
        const int rowBytes = CeilDiv(bitmap.Width(), 8);
        for (int y = 0; y < bitmap.Height(); ++y) bitmap.SetRow(y, AsBytes(FReader.TakeBytes(rowBytes)));
    } else {
        BitReader bits(mmrData);
        ReadMmrRegion(bitmap, bits, FBudget);
    }
    return bitmap;
}

/// Runs of symbols that are left out alternate with runs that are exported.
Symbols DictionaryDecoder::ReadExports() {
    Symbols exported;
    ProgressWatch watch;
    bool exporting = false;
    // Runs go on until the whole list is covered. With 5 input symbols and 3 new ones, runs of 5
    // and 3 export just the new ones; to export all, the first run is 0.
    for (std::span rest(FSymbols); !rest.empty(); exporting = !exporting) {
        FBudget.SpendSteps(Budget::kItemSteps);
        const auto run = static_cast<size_t>(FDecoder.Read(Number::ExportRun));
        // A negative run turns into a huge size_t and fails the first test, which also keeps the
        // sum in the second from wrapping.
        if (run > rest.size() || (exporting && exported.size() + run > FHeader.ExportedCount)) {
            throw EJBIG2Error("A JBIG2 dictionary exports too many symbols.");
        }
        if (exporting) exported.insert(exported.end(), rest.data(), rest.data() + run);
        rest = rest.subspan(run);
        watch.Note(run > 0);
    }
    return exported;
}

template <class Coding>
void Inherit(std::optional<Coding>& coding, const TArithmeticDecoderStats& retained) {
    // A different template can have a different number of contexts, and an earlier dictionary that
    // retained nothing has none; where the sizes differ, the new statistics stay.
    if (coding && coding->Stats.size() == retained.size()) coding->Stats = retained;
}

template <class Coding>
TArithmeticDecoderStats Retain(std::optional<Coding>& coding, Budget& budget) {
    if (!coding) return {};
    budget.SpendBytes(std::ssize(coding->Stats));
    // Takes the statistics out of the header's coding, so this has to wait until all symbols are
    // decoded.
    return std::move(coding->Stats);
}

}  // namespace

Symbols GatherSymbols(Dictionaries dictionaries, Budget& budget) {
    constexpr size_t kMaxSymbols = size_t{1} << 22;
    Symbols symbols;
    for (const SymbolDictionary* dictionary : dictionaries) {
        const Symbols& added = dictionary->Exported;
        if (symbols.size() + added.size() > kMaxSymbols) throw ELimitError("The JBIG2 image has too many symbols.");
        budget.SpendSteps(kStepsPerSharedSymbol * std::ssize(added));
        symbols.insert(symbols.end(), added.begin(), added.end());
    }
    return symbols;
}

SymbolDictionary ReadSymbolDictionarySegment(TStreamReader& reader, Dictionaries referredTo, Budget& budget) {
    DictionaryHeader header(reader);
    if (header.InheritsContexts() && !referredTo.empty()) {
        // Contexts come from the last dictionary referred to, and have to be in place before the
        // first symbol is decoded.
        Inherit(header.Generic, referredTo.back()->GenericStats);
        Inherit(header.Refinement, referredTo.back()->RefinementStats);
    }
    Symbols inputSymbols = GatherSymbols(referredTo, budget);
    // NewCount comes straight from the data, so the list is paid for before any symbol is decoded.
    budget.SpendBytes((std::ssize(inputSymbols) + header.NewCount) * static_cast<int64_t>(sizeof(Symbols::value_type)));

    DictionaryDecoder decoder(header, std::move(inputSymbols), reader, budget);
    decoder.ReadNewSymbols();
    SymbolDictionary dictionary;
    dictionary.Exported = decoder.ReadExports();
    if (header.RetainsContexts()) {
        dictionary.GenericStats = Retain(header.Generic, budget);
        dictionary.RefinementStats = Retain(header.Refinement, budget);
    }
    return dictionary;
}

}  // namespace quorio::pdf::jbig2
