/*
 * Rewrites the PLTE and tRNS chunks inside the bytes of a PNG file, with new checksums, and leaves
 * the image data alone. The constructor looks up the palette once and keeps its offset, where 0
 * means that the file does not suit and turns the operations into no-ops. The offset stays valid
 * because a new palette has the size of the old one and transparency is written behind it. `Reset`
 * depends on the copy that `SetTrans` takes before it paints.
 */
#include "pdf/images/png/png_palette.h"

#include "base/byte_reader.h"
#include "codecs/zlib.h"
#include "pdf/images/png/png_writer.h"

namespace quorio::pdf {
namespace {

constexpr size_t kEntryBytes = 3;
constexpr size_t kPaletteBytes = 2 * kEntryBytes;

/// The length, the type and the checksum of a chunk each take this much.
constexpr size_t kFieldBytes = 4;
constexpr size_t kChunkOverhead = 3 * kFieldBytes;

std::string MakeChunk(std::string_view type, std::string_view data) {
    std::string chunk;
    AppendU32BE(chunk, data.size());
    chunk.append(type).append(data);
    // The checksum covers the type and the data but not the length, so the sum over the type is
    // carried on into the data.
    AppendU32BE(chunk, codecs::Crc32(data, codecs::Crc32(type)));
    return chunk;
}

size_t ChunkSize(std::string_view file, size_t position) {
    // The length counts the data alone: a palette of two entries states 6 and takes up 18 bytes.
    // It is read unchecked, so `FindChunk` compares the result with the file.
    return ByteReader(file).From(position).U32BE() + kChunkOverhead;
}

}  // namespace

PngPalettePatch::PngPalettePatch(std::string& file) : FFile(file) {
    const size_t position = FindChunk("PLTE");
    if (position > 0 && ChunkSize(file, position) == kPaletteBytes + kChunkOverhead) FPalettePosition = position;
}

void PngPalettePatch::Swap() {
    if (FPalettePosition == 0) return;
    const std::string palette = Palette();
    // The pixels keep their indices, so exchanging the entries exchanges the colours of the
    // picture. Transparency stays with its index.
    SetPalette(palette.substr(kEntryBytes) + palette.substr(0, kEntryBytes));
}

void PngPalettePatch::SetTrans(uint32_t color) {
    if (FPalettePosition == 0) return;
    FOriginalPalette = Palette();
    // With the palette 000000 FFFFFF and the colour 0x0000FF, entry 1 is painted. The palette
    // becomes 000000 FF0000 and the opacities 00 FF.
    const size_t painted = FOriginalPalette.starts_with(std::string(kEntryBytes, '\0')) ? 1 : 0;
    std::string entry;
    AppendLE(entry, color, kEntryBytes);
    SetPalette(Palette().replace(painted * kEntryBytes, kEntryBytes, entry));

    std::string opacities(2, '\0');
    opacities[painted] = '\xFF';
    const std::string chunk = MakeChunk("tRNS", opacities);
    // PNG wants tRNS after PLTE and before the image data. An old chunk there is replaced, even by
    // one of another length; otherwise the new one goes directly behind the palette.
    if (const size_t old = FindChunk("tRNS"); old > FPalettePosition) {
        FFile.replace(old, ChunkSize(FFile, old), chunk);
    } else {
        FFile.insert(FPalettePosition + ChunkSize(FFile, FPalettePosition), chunk);
    }
}

void PngPalettePatch::Reset() {
    if (!FOriginalPalette.empty()) SetPalette(FOriginalPalette);
}

size_t PngPalettePatch::FindChunk(std::string_view type) const {
    if (!FFile.starts_with(kPngSignature)) return 0;
    const ByteReader file(FFile);
    // The search starts behind the signature, so no chunk can be found at 0. Each step advances by
    // at least 12 bytes, and a chunk that runs past the end of the file stops the search.
    for (size_t position = kPngSignature.size(); file.Contains(position, kChunkOverhead);) {
        const size_t size = ChunkSize(FFile, position);
        const std::string_view found = file.From(position + kFieldBytes).Take(kFieldBytes);
        if (found == "IDAT" || !file.Contains(position, size)) break;
        if (found == type) return position;
        position += size;
    }
    return 0;
}

std::string PngPalettePatch::Palette() const {
    return FFile.substr(FPalettePosition + 2 * kFieldBytes, kPaletteBytes);
}

void PngPalettePatch::SetPalette(std::string_view entries) {
    const std::string chunk = MakeChunk("PLTE", entries);
    FFile.replace(FPalettePosition, chunk.size(), chunk);
}

}  // namespace quorio::pdf
