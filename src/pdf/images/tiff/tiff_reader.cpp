/*
 * Parses a TIFF file into pages that own copies of their strips. LoadFromString clears the reader
 * and hands the bytes to Parse, which first follows the chain of directories and then runs a
 * PageParser on one after the other. A parser reads all entries of a directory before it collects
 * strips and palette and fills in defaults, since those steps need values from several entries.
 * One Budget is shared by all pages of a load. An exception ends the load and clears FValidTIFF,
 * but the pages gathered until then stay.
 */
#include "pdf/images/tiff/tiff_reader.h"

#include <algorithm>
#include <array>

#include "base/files.h"
#include "base/numbers.h"
#include "base/unicode.h"
#include "base/units.h"
#include "base/walk_guard.h"
#include "codecs/tiff.h"
#include "pdf/images/tiff/tiff_entry.h"
#include "pdf/images/tiff/tiff_maker.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;
using enum TTIFFCompression;
using enum TTIFFPhotometricInterpretation;

constexpr size_t kWordSize = 2;
constexpr size_t kPointerSize = 4;
constexpr int kSeparatePlanes = 2;
constexpr int kMaxBitsPerSample = 32;

constexpr std::string_view kStartOfImage = "\xFF\xD8";
constexpr std::string_view kEndOfImage = "\xFF\xD9";

/// Tells a JPEG decoder that three components are red, green and blue as they stand.
constexpr std::string_view kUntransformedMarker =
    "\xFF\xEE\x00\x0E"
    "Adobe"
    "\x00\x64\x80\x00\x00\x00\x00"sv;

/// Strips, tables and directories may all overlap, so a small file can ask for endless work and memory.
class Budget {
public:
    explicit Budget(size_t fileSize) : FBytesLeft(fileSize + kMaxStreamBytes) {}

    void Spend(size_t bytes) {
        if (bytes > FBytesLeft) throw ELimitError("The TIFF file repeats its data too often");
        FBytesLeft -= bytes;
    }

private:
    size_t FBytesLeft;
};

/// A count, the entries, and a pointer to the next directory.
struct Directory {
    size_t Offset;
    size_t EntryCount;

    size_t EntryOffset(size_t index) const { return Offset + kWordSize + index * TTIFFEntry::kSize; }
    // The index one past the last entry lands on the pointer: a directory at 12 with 13 entries of
    // 12 bytes has it at 12 + 2 + 156 = 170.
    size_t PointerOffset() const { return EntryOffset(EntryCount); }
};

/// The directories of all pages, or that of the one page that is wanted.
std::vector<Directory> FindDirectories(const TiffSource& source, int reqPageNo) {
    std::vector<Directory> chain;
    VisitedSet<size_t> visited;
    size_t offset = source.UIntAt(TPDFTIFF::FirstIFDPosition(), kPointerSize);
    // A pointer to a directory already seen ends the chain just as 0 does, so a circular chain
    // cannot run on.
    while (offset != 0 && visited.Enter(offset)) {
        const Directory directory{offset, source.UIntAt(offset, kWordSize)};
        // The wanted directory is returned before its own pointer is read. kAllPages is -1 and
        // equals no size, so it walks the whole chain.
        if (std::ssize(chain) == reqPageNo) return {directory};
        chain.push_back(directory);
        offset = source.UIntAt(directory.PointerOffset(), kPointerSize);
    }
    if (chain.empty()) throw EReadError();
    if (reqPageNo >= 0) return {chain.front()};
    return chain;
}

std::optional<TTIFFCompression> CompressionOf(int code) {
    using enum codecs::TiffCompression;
    constexpr int kAdobeDeflate = 8;
    if (code == kAdobeDeflate) return ttDeflate;
    // Without this check the cast would cut a larger code down to its low 16 bits, which might
    // name a known compression.
    if (!std::in_range<uint16_t>(code)) return std::nullopt;
    switch (static_cast<codecs::TiffCompression>(code)) {
        case None: return ttNone;
        case Group3: return ttCCITT31d;
        case Group4: return ttCCITT4;
        case Lzw: return ttComp;
        case OldJpeg:
        case Jpeg: return ttJPEG;
        case Deflate: return ttDeflate;
        case PackBits: return ttPackbits;
        default: return std::nullopt;
    }
}

bool HasPlainCoefficients(const TTIFFEntry& entry) {
    constexpr std::array kPlain{0.2989, 0.5867, 0.1144};
    size_t index = 0;
    return entry.Length() == kPlain.size() && std::all_of(kPlain.begin(), kPlain.end(), [&](double share) {
               return SameDouble(entry.Real(index++), share);
           });
}

bool HasPlainSubsampling(const TTIFFEntry& entry) {
    const auto isPlain = [&](size_t index) { return entry.Integer(index) == 1 || entry.Integer(index) == 2; };
    return entry.Length() == 2 && isPlain(0) && isPlain(1);
}

std::string_view WithoutStartOfImage(std::string_view jpeg) {
    return jpeg.starts_with(kStartOfImage) ? jpeg.substr(kStartOfImage.size()) : jpeg;
}

/// Gathers one page from the entries of its directory. An entry of the wrong type counts as absent.
class PageParser {
public:
    PageParser(const TiffSource& source, Budget& budget, bool& hasJPEGTags)
        : FSource(source), FBudget(budget), FHasJPEGTags(hasJPEGTags) {}

    TTIFFPage Parse(const Directory& directory) {
        // Spent before the first entry is read, since the count comes from the file and several
        // directories may cover the same bytes.
        FBudget.Spend(sizeof(TTIFFPage) + directory.EntryCount * TTIFFEntry::kSize);
        for (size_t i = 0; i < directory.EntryCount; ++i) Take(TTIFFEntry(FSource, directory.EntryOffset(i)));
        // JPEGTables has a higher tag than StripOffsets, so the strips can be put together only
        // after the last entry.
        CollectStrips();
        CollectPalette();
        FillInDefaults();
        // This empties FPage, so a parser serves one directory. FMixesStripsAndTiles is kept apart
        // from the page and can still be asked for afterwards.
        return std::move(FPage);
    }

    bool MixesStripsAndTiles() const { return FMixesStripsAndTiles; }

private:
    void Take(const TTIFFEntry& entry) {
        using enum TiffTag;
        const TiffTag tag = entry.Tag();
        if (tag == JPEGQTables || tag == JPEGDCTables || tag == JPEGACTables) {
            FHasJPEGTags = true;
        } else if (tag == JPEGTables) {
            TakeJPEGTables(entry);
        } else if (tag == XResolution || tag == YResolution) {
            if (entry.HoldsReals()) (tag == XResolution ? FXResolution : FYResolution) = entry.Real(0);
        } else if (tag == YCbCrCoefficients) {
            if (entry.HoldsReals()) FHasJPEGTags = !HasPlainCoefficients(entry);
        } else if (entry.HoldsIntegers()) {
            TakeIntegers(entry);
        }
    }

    void TakeIntegers(const TTIFFEntry& entry) {
        using enum TiffTag;
        const auto first = [&] { return static_cast<int>(entry.Integer(0)); };
        switch (entry.Tag()) {
            case ImageWidth: FPage.Width = first(); break;
            case ImageLength: FPage.Height = first(); break;
            case BitsPerSample: FPage.BitsPerSample = first(); break;
            // An unknown code leaves the compression as it was, which is ttUnknown at the start.
            case Compression: FPage.Compression = CompressionOf(first()).value_or(FPage.Compression); break;
            case PhotometricInterpretation: TakePhotometric(first()); break;
            case FillOrder: FPage.FillOrder = first(); break;
            case SamplesPerPixel: FPage.SamplesPerPixel = first(); break;
            case T4Options: TakeT4Options(first()); break;
            case ResolutionUnit: FResolutionUnit = first(); break;
            case Predictor: FPage.Predictor = first(); break;
            case ColorMap: FPalette = entry; break;
            case TileWidth: FPage.ColumnsPerTile = first(); break;
            case TileLength: FPage.RowsPerTile = first(); break;
            case ExtraSamples: FPage.ExtraSamples = first(); break;
            case StripOffsets: TakeForStrips(FOffsets, entry); break;
            case StripByteCounts: TakeForStrips(FByteCounts, entry); break;
            case RowsPerStrip: TakeForStrips(FPage.RowsPerStrip, first()); break;
            case TileOffsets: TakeForTiles(FOffsets, entry); break;
            case TileByteCounts: TakeForTiles(FByteCounts, entry); break;
            case YCbCrSubSampling: FHasJPEGTags |= !HasPlainSubsampling(entry); break;
            case PlanarConfiguration:
                if (first() == kSeparatePlanes) FPage.PlanarConfiguration = TTIFFPlanarConfiguration::pcPlanar;
                break;
            default: break;
        }
    }

    template <class Field, class Value>
    void TakeForStrips(Field& field, const Value& value) {
        field = value;
        FMixesStripsAndTiles |= FPage.StripsAreTiles;
    }

    void TakeForTiles(std::optional<TTIFFEntry>& list, const TTIFFEntry& entry) {
        // Strips and tiles share FOffsets and FByteCounts. In tag order the strip entries come
        // first, so a tile entry that finds its list filled is treated as a mix, and the first
        // list is kept.
        if (list) {
            FMixesStripsAndTiles = true;
            return;
        }
        list = entry;
        FPage.StripsAreTiles = true;
    }

    void TakePhotometric(int code) {
        // Tested before the cast, so that the field holds one of the enum's values. Any other code
        // leaves it unchanged.
        if (code < 0 || code > static_cast<int>(piCIELab)) return;
        FPage.PhotometricInterpretation = static_cast<TTIFFPhotometricInterpretation>(code);
        FPage.Reversed = FPage.PhotometricInterpretation == piBlackIsZero;
    }

    void TakeT4Options(int options) {
        // The Compression entry must have been read by now, as it is in tag order (259 before
        // 292). Options of 5 have both bits set: the coding becomes two-dimensional and
        // byte-aligned.
        if (FPage.Compression != ttCCITT31d) return;
        if ((options & kT4TwoDimensional) != 0) FPage.Compression = ttCCITT32d;
        FPage.EncodedByteAlign = (options & kT4ByteAligned) != 0;
    }

    void TakeJPEGTables(const TTIFFEntry& entry) {
        if (entry.Length() <= kStartOfImage.size()) {
            FHasJPEGTags = true;
        } else if (entry.HoldsBytes()) {
            // The markers at both ends are taken off, so that the tables can stand between the
            // start marker of a strip and the rest of it.
            std::string_view tables = WithoutStartOfImage(entry.Bytes());
            if (tables.ends_with(kEndOfImage)) tables.remove_suffix(kEndOfImage.size());
            FBudget.Spend(tables.size());
            FJPEGPrefix += tables;
        }
    }

    void CollectStrips() {
        const bool isJPEG = FPage.Compression == ttJPEG;
        if (isJPEG && FPage.PhotometricInterpretation == piRGB) FJPEGPrefix += kUntransformedMarker;
        // A strip of FF D8 and a rest becomes FF D8, the tables, and the rest, which makes it a
        // JPEG file of its own. With neither tables nor marker the head is empty, and the data is
        // copied unchanged.
        const std::string head = isJPEG && !FJPEGPrefix.empty() ? std::string(kStartOfImage) + FJPEGPrefix : "";
        for (size_t i = 0; FOffsets && i < FOffsets->Length(); ++i) {
            const int64_t byteCount = FByteCounts ? std::max<int64_t>(FByteCounts->Integer(i), 0) : 0;
            const std::string_view data = FSource.Bytes.SubClipped(FOffsets->Integer(i), byteCount).Data();
            // The head is copied into every strip, so it is paid for each time.
            FBudget.Spend(2 * sizeof(std::string) + head.size() + data.size());
            FPage.Strips.emplace_back(head).append(head.empty() ? data : WithoutStartOfImage(data));
        }
    }

    void CollectPalette() {
        for (size_t i = 0; FPalette && i < FPalette->Length(); ++i) {
            // Paid value by value, so a list with a huge stated length is stopped before it fills
            // the memory.
            FBudget.Spend(2 * sizeof(int));
            FPage.PaletteValues.push_back(static_cast<int>(FPalette->Integer(i)));
        }
    }

    void FillInDefaults() {
        FPage.LowByteFirst = FSource.LowByteFirst;
        // ResolutionUnit follows the resolutions in tag order, so the conversion waits until here:
        // 118.11 dots per centimetre become 300 per inch.
        const double toInches = FResolutionUnit == kTiffCentimetre ? kCentimetresPerInch : 1;
        FPage.XRes = RoundSaturated(FXResolution * toInches);
        FPage.YRes = RoundSaturated(FYResolution * toInches);

        int& bits = FPage.BitsPerSample;
        if (bits == 0) bits = IsCCITT(FPage.Compression) ? 1 : 8;
        // This has to follow the default above. A depth beyond 32 becomes 0 unless the page is
        // PackBits, and if the two lines were swapped, that 0 would turn into 1 or 8 and pass for
        // a usable depth.
        if (bits > kMaxBitsPerSample) bits = FPage.Compression == ttPackbits ? 1 : 0;

        if (FPage.Strips.size() != 1) return;
        int& rows = FPage.StripsAreTiles ? FPage.RowsPerTile : FPage.RowsPerStrip;
        // A single strip with no row count, or a count of 1, stands for the whole page. Pages with
        // several strips keep what the file says.
        if (rows <= 1) rows = FPage.Height;
        if (FPage.StripsAreTiles && FPage.ColumnsPerTile <= 1) FPage.ColumnsPerTile = FPage.Width;
    }

    const TiffSource& FSource;
    Budget& FBudget;
    bool& FHasJPEGTags;

    TTIFFPage FPage;
    std::optional<TTIFFEntry> FOffsets;
    std::optional<TTIFFEntry> FByteCounts;
    std::optional<TTIFFEntry> FPalette;
    std::string FJPEGPrefix;
    double FXResolution = 0;
    double FYResolution = 0;
    int FResolutionUnit = kTiffInch;
    bool FMixesStripsAndTiles = false;
};

}  // namespace

TPDFTIFF::TPDFTIFF(TTIFFPage page) : FValidTIFF(true) {
    FPages.push_back(std::move(page));
}

// The old pages are freed before `source` is looked at, so it must not point into one of them.
void TPDFTIFF::LoadFromString(std::string_view source, int reqPageNo) {
    *this = {};
    if (!source.starts_with("II") && !source.starts_with("MM")) return;
    try {
        Parse(source, reqPageNo);
    } catch (const Exception&) {
        FValidTIFF = false;
    }
}

void TPDFTIFF::Parse(std::string_view file, int reqPageNo) {
    const TiffSource source{ByteReader(file), file.starts_with("II")};
    if (source.UIntAt(kWordSize, kWordSize) != kTiffMagic) return;
    const auto keepPointerAt = [&](size_t offset) {
        FIFDPointers.emplace_back(source.Bytes.Sub(offset, kPointerSize).Data());
    };
    keepPointerAt(FirstIFDPosition());

    const std::vector<Directory> directories = FindDirectories(source, reqPageNo);
    Budget budget(file.size());
    FValidTIFF = true;
    for (const Directory& directory : directories) {
        PageParser parser(source, budget, FHasJPEGTags);
        FPages.push_back(parser.Parse(directory));
        // A directory with no entries gives an empty page and ends the parsing, with FValidTIFF
        // still true.
        if (directory.EntryCount == 0) break;
        keepPointerAt(directory.PointerOffset());
        FValidTIFF = !parser.MixesStripsAndTiles();
        // Stopping here keeps a later page from setting the flag back to true.
        if (!FValidTIFF) break;
    }
    // The pages behind a faulty one still count.
    budget.Spend((directories.size() - FPages.size()) * sizeof(TTIFFPage));
    FPages.resize(directories.size());
}

void TPDFTIFF::LoadFromStream(Stream& inStream, int reqPageNo) {
    inStream.Seek(0);
    LoadFromString(inStream.ReadToEnd(), reqPageNo);
}

void TPDFTIFF::LoadFromFile(std::u16string_view fileName) {
    // The file is read before LoadFromString clears anything, so a failed read leaves the earlier
    // pages in place.
    LoadFromString(ReadFile(Utf16ToUtf8(fileName)), kAllPages);
}

const TTIFFPage& TPDFTIFF::GetPageInfo(int index) const {
    static const TTIFFPage kNoPage;
    return index >= 1 && index <= PageCount() ? FPages[index - 1] : kNoPage;
}

std::string TPDFTIFF::GetIFDPointer(int page) const {
    return page >= 1 && page <= std::ssize(FIFDPointers) ? FIFDPointers[page - 1] : std::string(kPointerSize, '\0');
}

std::string TPDFTIFF::SaveToString() const {
    // With no page loaded, GetPageInfo gives its empty page, and the result is a file with an
    // empty strip.
    return MakeGroup4TIFF(GetPageInfo(1));
}

}  // namespace quorio::pdf
