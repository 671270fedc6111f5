/*
 * Turns the raw frames of one page into a packed bitmap: a header, a grey colour table for 1 or 8
 * bits, then the rows from the bottom up. The frames are checked as a set first, because later
 * steps divide by their line length and index by their width. The shortest frame sets the height,
 * and each frame writes its own channels into the shared rows.
 */
#include "platform/scanner/page_assembler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/byte_reader.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "base/units.h"

namespace quorio::platform {
namespace {

constexpr int kHeaderSize = 40;

int ChannelsOf(const RawFrame& frame) {
    return frame.Kind == FrameKind::Colour ? 3 : 1;
}

/// One-bit colour comes as a byte of red, one of green and one of blue for each eight pixels.
int64_t UsedBytesOf(const RawFrame& frame) {
    return CeilDiv(int64_t{frame.Width} * frame.Depth, 8) * ChannelsOf(frame);
}

// A grey or colour frame has to come alone, a single-colour one in a set of three. A width above 0
// makes the used bytes at least 1, so `BytesPerLine` can be divided by afterwards.
bool FitTogether(std::span<const RawFrame> frames) {
    return !frames.empty() && std::all_of(frames.begin(), frames.end(), [&](const RawFrame& frame) {
        const bool isWhole = frame.Kind == FrameKind::Gray || frame.Kind == FrameKind::Colour;
        return frames.size() == (isWhole ? 1U : 3U) && frame.Width > 0 && frame.Width == frames[0].Width &&
               (frame.Depth == 1 || frame.Depth == 8 || frame.Depth == 16) && frame.BytesPerLine >= UsedBytesOf(frame);
    });
}

// A line cut short is dropped: 250 bytes at 100 a line count as 2. The frames must have passed
// `FitTogether`.
int64_t WholeLines(std::span<const RawFrame> frames) {
    int64_t lines = std::numeric_limits<int64_t>::max();
    for (const RawFrame& frame : frames) lines = std::min<int64_t>(lines, std::ssize(frame.Data) / frame.BytesPerLine);
    return lines;
}

std::string HeaderAndColourTable(int width, int64_t height, int bits, double xDpi, double yDpi) {
    const int colours = bits <= 8 ? 1 << bits : 0;
    std::string bytes;
    AppendU32LE(bytes, kHeaderSize);
    AppendU32LE(bytes, width);
    AppendU32LE(bytes, height);
    AppendU16LE(bytes, 1);  // planes
    AppendU16LE(bytes, bits);
    AppendU32LE(bytes, 0);  // no compression,
    AppendU32LE(bytes, 0);  // so the size of the rows need not be given
    AppendU32LE(bytes, Round(xDpi * kInchesPerMetre));
    AppendU32LE(bytes, Round(yDpi * kInchesPerMetre));
    AppendU32LE(bytes, colours);
    AppendU32LE(bytes, colours);
    // An even ramp from black to white: 0 and 0xFFFFFF for 1 bit, steps of 0x010101 for 8. At 24
    // bits the loop does not run.
    for (int i = 0; i < colours; ++i) AppendU32LE(bytes, 0x010101 * (255 * i / (colours - 1)));
    return bytes;
}

uint8_t LevelAt(const RawFrame& frame, ByteSpan line, size_t x, int channel) {
    const int channels = ChannelsOf(frame);
    // Pixel 10 of 1-bit colour, channel 1, is in byte 10 / 8 * 3 + 1 = 4 under mask 0x20.
    if (frame.Depth == 1) return (line[x / 8 * channels + channel] & 0x80 >> x % 8) != 0 ? 255 : 0;
    const size_t sampleSize = frame.Depth / 8;
    return line[(x * channels + channel + 1) * sampleSize - 1];  // the high byte is the last
}

/// Which byte of a bitmap's pixel takes a channel of the frame.
int TargetByte(FrameKind kind, int channel) {
    switch (kind) {
        case FrameKind::Colour: return 2 - channel;
        case FrameKind::Red: return 2;
        case FrameKind::Green: return 1;
        default: return 0;
    }
}

void CopyLine(const RawFrame& frame, ByteSpan line, int bits, uint8_t* row) {
    if (bits == 1) {
        // A set bit is black in the frame but white in the colour table, so the bits are flipped.
        std::transform(line.begin(), line.end(), row, [](uint8_t ink) { return static_cast<uint8_t>(~ink); });
        return;
    }
    for (int channel = 0; channel < ChannelsOf(frame); ++channel) {
        uint8_t* target = row + TargetByte(frame.Kind, channel);
        for (int x = 0; x < frame.Width; ++x) target[x * (bits / 8)] = LevelAt(frame, line, x, channel);
    }
}

}  // namespace

ScannedPage AssemblePage(std::span<const RawFrame> frames, double xDpi, double yDpi) {
    if (!FitTogether(frames)) throw Exception("The scanner sent an image of an unknown layout");
    const int64_t height = WholeLines(frames);
    if (height == 0) throw Exception("The scanner sent an empty image");

    const RawFrame& first = frames.front();
    const int bits = first.Kind == FrameKind::Gray ? std::min(first.Depth, 8) : 24;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which take 32 bytes.
    const int64_t rowSize = CeilDiv(int64_t{first.Width} * bits, 32) * 4;
    const std::string header = HeaderAndColourTable(first.Width, height, bits, xDpi, yDpi);
    const int64_t size = std::ssize(header) + rowSize * height;
    if (size > kMaxImageBytes) throw ELimitError("The scanned page is too large");

    auto page = std::make_shared<MemoryBlock>(size);
    std::copy(header.begin(), header.end(), page->Data());
    for (const RawFrame& frame : frames) {
        ByteReader lines(frame.Data);
        for (int64_t y = 0; y < height; ++y) {
            // The padding is cut off because the 1-bit copy writes as many bytes as it is given
            // and could run past the row.
            const ByteSpan line = AsBytes(lines.Take(frame.BytesPerLine)).first(UsedBytesOf(frame));
            CopyLine(frame, line, bits, page->Data() + size - (y + 1) * rowSize);
        }
    }
    return page;
}

}  // namespace quorio::platform
