#include "pdf/images/tiff/tiff_xobject.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "base/byte_reader.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "codecs/group4_encoder.h"
#include "pdf/images/fax/ccitt_decoder.h"
#include "pdf/images/image_xobject.h"
#include "pdf/images/pdf_image.h"
#include "pdf/objects/filters.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/predictor.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using enum TTIFFCompression;
using enum TTIFFPhotometricInterpretation;

constexpr size_t kMaxPiecesAsObjects = 4;
constexpr double kMaxInlineSize = 4096;
constexpr int kMaxIndexBits = 8;
constexpr int kWordBits = 16;
constexpr int kScaleDecimals = 15;  ///< enough for the sixteen digits of a double, for pages up to 10^5 pixels

/// A rectangle of the page, in pixels from its upper left corner. A tile may reach beyond the page.
struct Cell {
    int64_t Left = 0;
    int64_t Top = 0;
    int Width = 0;
    int Height = 0;
};

struct Piece {
    Cell Place;
    ImageXObject Image;
};

/// The size of a whole strip or tile.
Cell FirstCell(const TTIFFPage& page) {
    if (page.StripsAreTiles) return {0, 0, page.ColumnsPerTile, page.RowsPerTile};
    const auto evenShare = static_cast<int>(page.Height / page.Strips.size());
    return {0, 0, page.Width, page.RowsPerStrip > 0 ? page.RowsPerStrip : evenShare};
}

/// The places of the strips or tiles, in their order. Those below the page have none.
std::vector<Cell> CellsOf(const TTIFFPage& page) {
    std::vector<Cell> cells;
    Cell cell = FirstCell(page);
    while (cell.Width > 0 && cell.Height > 0 && cell.Top < page.Height && cells.size() < page.Strips.size()) {
        if (!page.StripsAreTiles) cell.Height = std::min(cell.Height, static_cast<int>(page.Height - cell.Top));
        cells.push_back(cell);
        cell.Left += cell.Width;
        if (cell.Left >= page.Width) cell = {0, cell.Top + cell.Height, cell.Width, cell.Height};
    }
    return cells;
}

std::string PaletteSpace(const TTIFFPage& page) {
    const size_t count = page.PaletteValues.size() / 3;
    std::string colours;
    for (size_t i = 0; i < count; ++i) {
        for (size_t channel = 0; channel < 3; ++channel)
            AppendU8(colours, page.PaletteValues[channel * count + i] >> 8);
    }
    colours.resize(size_t{3} << page.BitsPerSample);
    return IndexedSpace(PaletteText(colours));
}

/// Empty where PDF has no space for the samples.
std::string ColorSpaceOf(const TTIFFPage& page) {
    const auto upTo = [&](int components, std::string_view space) {
        return std::string(page.SamplesPerPixel <= components ? space : "");
    };
    switch (page.PhotometricInterpretation) {
        case piWhiteIsZero:
        case piBlackIsZero: return upTo(1, kGraySpace);
        case piRGB: return upTo(3, kRGBSpace);
        case piCMYK: return upTo(4, kCMYKSpace);
        case piRGBPalette: return page.BitsPerSample <= kMaxIndexBits ? upTo(1, PaletteSpace(page)) : "";
        default: return "";
    }
}

bool HasSwappedWords(const TTIFFPage& page) {
    return page.BitsPerSample == kWordBits && page.LowByteFirst;
}

/// What all pieces have in common; nothing for samples that PDF cannot take.
std::optional<ImageXObject> DescribeSamples(const TTIFFPage& page) {
    const int bits = page.BitsPerSample;
    if (bits > kWordBits || bits < 1 || !std::has_single_bit(static_cast<unsigned>(bits))) return std::nullopt;
    ImageXObject image;
    image.BitsPerComponent = bits;
    image.ColorSpace = ColorSpaceOf(page);
    if (image.ColorSpace.empty()) return std::nullopt;
    if (page.PhotometricInterpretation == piWhiteIsZero) image.Decode = InvertedDecode(1);
    return image;
}

std::string PredictorParms(const TTIFFPage& page, int columns) {
    if (page.Predictor < kTiffPredictor) return "";
    const std::string depth = page.BitsPerSample != 8 ? " /BitsPerComponent " + std::to_string(page.BitsPerSample) : "";
    return "<< /Predictor " + std::to_string(page.Predictor) + " /Colors " + std::to_string(page.SamplesPerPixel) +
           depth + " /Columns " + std::to_string(columns) + " >>";
}

std::string FaxParms(const TTIFFPage& page, int columns, int rows) {
    const int coding = page.Compression == ttCCITT4 ? -1 : page.Compression == ttCCITT32d ? 1 : 0;
    std::string parms = "<< /K " + std::to_string(coding) + " /Columns " + std::to_string(columns) + " /Rows " +
                        std::to_string(rows) + " /BlackIs1 true";
    if (page.EncodedByteAlign) parms += " /EncodedByteAlign true /EndOfLine true";
    // A Group 3 strip has no end mark. A reader that looked for one behind inline data would swallow the next piece.
    if (IsGroup3(page.Compression) && page.Strips.size() > kMaxPiecesAsObjects) parms += " /EndOfBlock false";
    return parms + " >>";
}

void SwapWordBytes(std::string& samples) {
    for (size_t i = 0; i + 1 < samples.size(); i += 2) std::swap(samples[i], samples[i + 1]);
}

bool HasPredictor(const TTIFFPage& page) {
    return page.Compression == ttComp || page.Compression == ttDeflate;
}

/// Undone rows of words, turned to PDF's order with the high byte first. Differences of words would survive the
/// turn, but not every reader can add up words, so they are added up here; the rows then need no parameters.
std::string WordsInPdfOrder(std::string rows, const TTIFFPage& page, int columns) {
    SwapWordBytes(rows);
    if (!HasPredictor(page) || page.Predictor != kTiffPredictor) return rows;
    return UndoPredictor(std::move(rows), {.Predictor = kTiffPredictor,
                                           .Colors = page.SamplesPerPixel,
                                           .BitsPerComponent = kWordBits,
                                           .Columns = columns});
}

/// The parameters of samples that are passed on as coded.
std::string CodedParms(const TTIFFPage& page, int columns) {
    return HasSwappedWords(page) && page.Predictor == kTiffPredictor ? "" : PredictorParms(page, columns);
}

/// The two codings differ in one code: PackBits passes over 128, where PDF's run lengths end.
void AppendAsRunLengths(std::string_view packBits, std::string& runs) {
    constexpr uint8_t kNoOperation = 128;
    for (ByteReader reader(packBits); !reader.AtEnd();) {
        const uint8_t code = reader.U8();
        if (code == kNoOperation) continue;
        const size_t size = code < kNoOperation ? code + 1 : 1;
        if (!reader.Has(size)) return;  // it would swallow the start of the next strip
        AppendU8(runs, code);
        runs += reader.Take(size);
    }
}

/// The rows of a strip as stored, without their coding; nothing unless all of them can be had.
std::optional<std::string> StripRows(const TTIFFPage& page, size_t index, int rows, size_t rowBytes) try {
    const std::string data = page.StripData(index);
    const size_t size = rowBytes * rows;
    std::string samples;
    if (IsCCITT(page.Compression)) {
        samples.assign(size, '\0');
        const MutableByteSpan buffer = AsMutableBytes(samples);
        const TEngineCCITTDecoder decoder(page.Width, rows, {.EncodedByteAlign = page.EncodedByteAlign});
        if (page.Compression == ttCCITT4 && !decoder.DecodeT6(buffer, data)) return std::nullopt;
        if (page.Compression == ttCCITT31d && !decoder.DecodeT41D(buffer, data)) return std::nullopt;
        if (page.Compression == ttCCITT32d) decoder.DecodeT42D(buffer, data);
    } else if (page.Compression == ttComp) {
        samples = TPDFLZWDecompressor{.EarlyChange = true}.Decompress(data);
    } else if (page.Compression == ttDeflate) {
        samples = FlateDecode(data);
    } else if (page.Compression == ttPackbits) {
        std::string runs;
        AppendAsRunLengths(data, runs);
        samples = RunLengthDecode(runs);
    } else {
        samples = data;
    }
    if (samples.size() < size) return std::nullopt;
    samples.resize(size);
    return samples;
} catch (const Exception&) {
    return std::nullopt;
}

/// For fax, LZW, Deflate and uncompressed pages, and for coded pages of words in the wrong order.
std::vector<Piece> StripPieces(const TTIFFPage& page, const ImageXObject& samples) {
    std::vector<Piece> pieces;
    for (const Cell& cell : CellsOf(page)) {
        ImageXObject image = samples;
        image.Width = cell.Width;
        image.Height = cell.Height;
        if (HasSwappedWords(page) && page.Compression != ttNone) {
            // PDF's words have their high byte first: the strip is undone to turn them round, and coded again.
            const size_t rowBytes = static_cast<size_t>(cell.Width) * page.SamplesPerPixel * sizeof(uint16_t);
            if (rowBytes > static_cast<size_t>(kMaxStreamBytes / cell.Height)) return {};
            std::optional<std::string> rows = StripRows(page, pieces.size(), cell.Height, rowBytes);
            if (!rows) return {};
            image.Data = FlateEncode(WordsInPdfOrder(std::move(*rows), page, cell.Width));
            image.Filter = kFlateFilter;
            if (HasPredictor(page)) image.DecodeParms = CodedParms(page, cell.Width);
            pieces.push_back({cell, std::move(image)});
            continue;
        }
        image.Data = page.StripData(pieces.size());
        if (IsCCITT(page.Compression)) {
            image.Filter = "/CCITTFaxDecode";
            image.DecodeParms = FaxParms(page, cell.Width, cell.Height);
        } else if (page.Compression != ttNone) {
            image.Filter = page.Compression == ttComp ? "/LZWDecode" : kFlateFilter;
            image.DecodeParms = PredictorParms(page, cell.Width);
        } else if (HasSwappedWords(page)) {
            SwapWordBytes(image.Data);
        }
        pieces.push_back({cell, std::move(image)});
    }
    return pieces;
}

/// One piece for each column of tiles, or one of all strips.
std::vector<Piece> PackBitsPieces(const TTIFFPage& page, const ImageXObject& samples) {
    Cell cell{0, 0, page.Width, page.Height};
    size_t rows = page.Strips.size();
    if (page.StripsAreTiles) {
        if (page.ColumnsPerTile <= 0 || page.RowsPerTile <= 0) return {};
        rows = CeilDiv(page.Height, page.RowsPerTile);
        if (!std::in_range<int>(rows * page.RowsPerTile)) return {};
        cell = {0, 0, page.ColumnsPerTile, static_cast<int>(rows) * page.RowsPerTile};
    }
    const size_t columns = CeilDiv(page.Width, cell.Width);
    if (rows * columns > page.Strips.size()) return {};

    std::vector<Piece> pieces;
    for (size_t column = 0; column < columns; ++column, cell.Left += cell.Width) {
        std::string runs;
        for (size_t row = 0; row < rows; ++row) AppendAsRunLengths(page.StripData(row * columns + column), runs);
        ImageXObject image = samples;
        image.Width = cell.Width;
        image.Height = cell.Height;
        image.Filter = "[ /FlateDecode /RunLengthDecode ]";
        image.Data = FlateEncode(runs);
        pieces.push_back({cell, std::move(image)});
    }
    return pieces;
}

std::vector<Piece> JPEGPieces(const TTIFFPage& page) {
    std::vector<Piece> pieces;
    for (const Cell& cell : CellsOf(page)) {
        ImageXObject image = DescribeJPEG(page.Strips[pieces.size()]);
        if (image.Width == 0 || image.Height == 0) return {};
        // Unlike a JPEG file, a TIFF page has no ink at 0.
        if (page.PhotometricInterpretation == piCMYK) image.Decode.clear();
        pieces.push_back({cell, std::move(image)});
    }
    return pieces;
}

/// A renderer places a piece only to within a fraction of a pixel, and then resamples it even at the page's own
/// resolution: the strips of a page that can be undone without loss become one image.
std::optional<ImageXObject> JoinedStrips(const TTIFFPage& page, const ImageXObject& samples) {
    const bool isJoinable = IsCCITT(page.Compression) || page.Compression == ttNone || page.Compression == ttComp ||
                            page.Compression == ttDeflate;
    if (!isJoinable || page.StripsAreTiles || page.Strips.size() < 2) return std::nullopt;
    const bool isOneBit = page.BitsPerSample == 1 && page.SamplesPerPixel == 1;
    if (IsCCITT(page.Compression) && (!isOneBit || page.Width > codecs::Group4Encoder::kWidestRow)) return std::nullopt;
    const std::vector<Cell> cells = CellsOf(page);
    if (cells.empty() || cells.back().Top + cells.back().Height != page.Height) return std::nullopt;
    const size_t rowBytes =
        CeilDiv<size_t>(static_cast<size_t>(page.Width) * page.SamplesPerPixel * page.BitsPerSample, 8);
    if (rowBytes > static_cast<size_t>(kMaxStreamBytes / page.Height)) return std::nullopt;

    ImageXObject image = samples;
    image.Width = page.Width;
    image.Height = page.Height;
    if (IsCCITT(page.Compression)) {
        // A few bytes of fax can stand for a page of a gigabyte, so its rows are coded again strip by strip.
        codecs::Group4Encoder encoder(page.Width, false);
        for (size_t i = 0; i < cells.size(); ++i) {
            const std::optional<std::string> strip = StripRows(page, i, cells[i].Height, rowBytes);
            if (!strip) return std::nullopt;
            for (ByteReader reader(*strip); !reader.AtEnd();) encoder.AddRow(AsBytes(reader.Take(rowBytes)));
        }
        const std::vector<uint8_t> coded = encoder.Finish();
        image.Data.assign(coded.begin(), coded.end());
        image.Filter = "/CCITTFaxDecode";
        image.DecodeParms = "<< /K -1 /Columns " + std::to_string(page.Width) + " /Rows " +
                            std::to_string(page.Height) + " /BlackIs1 true >>";
        return image;
    }
    std::string rows;
    rows.reserve(rowBytes * page.Height);
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::optional<std::string> strip = StripRows(page, i, cells[i].Height, rowBytes);
        if (!strip) return std::nullopt;
        rows += *strip;
    }
    if (HasSwappedWords(page)) rows = WordsInPdfOrder(std::move(rows), page, page.Width);
    image.Data = FlateEncode(rows);
    image.Filter = kFlateFilter;
    if (page.Compression != ttNone) image.DecodeParms = CodedParms(page, page.Width);
    return image;
}

std::vector<Piece> PiecesOf(const TTIFFPage& page) {
    if (page.Width <= 0 || page.Height <= 0 || page.Strips.empty() || page.Compression == ttUnknown) return {};
    if (page.Compression == ttJPEG) return JPEGPieces(page);
    const std::optional<ImageXObject> samples = DescribeSamples(page);
    if (!samples) return {};
    if (std::optional<ImageXObject> whole = JoinedStrips(page, *samples)) {
        return {{{0, 0, page.Width, page.Height}, std::move(*whole)}};
    }
    const bool isRunLengths = page.Compression == ttPackbits && !HasSwappedWords(page);
    return isRunLengths ? PackBitsPieces(page, *samples) : StripPieces(page, *samples);
}

bool GoesInline(const TTIFFPage& page, size_t pieceCount, bool forceInline) {
    if (pieceCount <= kMaxPiecesAsObjects || page.Compression == ttNone) return false;
    if (forceInline || page.Compression == ttPackbits) return true;
    const Cell cell = FirstCell(page);
    const double pixels = static_cast<double>(cell.Width) * cell.Height;
    if (page.Compression == ttJPEG) return pixels <= kMaxInlineSize;
    return std::floor(pixels * page.BitsPerSample * page.SamplesPerPixel / 8) <= kMaxInlineSize;
}

/// The matrix that takes the unit square to the page's pixels. The pieces are placed in whole pixels within it, so
/// that their edges meet exactly and a rendering at the page's own resolution draws every piece 1:1. (A piece placed
/// by its share of the unit square would end a little off the grid, and be resampled.)
std::string PixelSpaceText(const TTIFFPage& page) {
    return PDFRealToStr(1.0 / page.Width, kScaleDecimals) + " 0 0 " + PDFRealToStr(1.0 / page.Height, kScaleDecimals) +
           " 0 0 cm\n";
}

/// The matrix that takes the unit square to the cell, in pixels from the page's lower left corner.
std::string PlacementText(const Cell& cell, const TTIFFPage& page) {
    return std::to_string(cell.Width) + " 0 0 " + std::to_string(cell.Height) + " " + std::to_string(cell.Left) + " " +
           std::to_string(page.Height - cell.Top - cell.Height);
}

/// Enters the image into the form's resources, and gives its name there.
std::string AddResource(TPDFStructure& structure, TPDFDictionary& form, ImageXObject image) {
    TPDFDictionary* images = form.EnsureDictionary("Resources")->EnsureDictionary("XObject");
    std::string name = NewImageName();
    while (images->Has(name)) name = NewImageName();
    images->Add(name, structure.MakeIndirect(NewImageStream(structure, std::move(image))));
    return name;
}

TPDFStream* NewForm(TPDFStructure& structure, const TTIFFPage& page, std::vector<Piece> pieces, bool forceInline) {
    TPDFStream* form = structure.NewStream(std::string(), false);
    TPDFDictionary& dictionary = *form->Dictionary();
    dictionary.AddName("Subtype", "Form");
    dictionary.AddNumbers("BBox", {0, 0, 1, 1});

    const bool isInline = GoesInline(page, pieces.size(), forceInline);
    std::string content = PixelSpaceText(page);
    for (Piece& piece : pieces) {
        content += "q " + PlacementText(piece.Place, page) + " cm";
        content += isInline ? "\n" + InlineImageText(std::move(piece.Image)) + "\nQ\n"
                            : " /" + AddResource(structure, dictionary, std::move(piece.Image)) + " Do Q\n";
    }
    form->SetTo(std::move(content), page.Compression != ttJPEG && page.Compression != ttPackbits);
    return form;
}

}  // namespace

TPDFStream* NewStreamFromTIFFPage(TPDFStructure& structure, const TTIFFPage& page, bool forceInline) {
    std::vector<Piece> pieces = PiecesOf(page);
    if (pieces.empty()) return nullptr;
    // A lone tile with padding goes through a form too, whose box cuts the padding off.
    const Cell& first = pieces.front().Place;
    const bool isPadded = first.Width > page.Width || first.Height > page.Height;
    if (pieces.size() == 1 && !isPadded) return NewImageStream(structure, std::move(pieces.front().Image));
    return NewForm(structure, page, std::move(pieces), forceInline);
}

}  // namespace quorio::pdf
