// Pixel values in one row, for a depth that is known when compiling.
//
// A pixel value is the index for 1, 4 and 8 bits, and the stored word for 16 and 32 bits. For 24 bits it has red in
// the low byte and blue in the third: the opposite of the stored bytes, of `RGBQUAD` and of a 32-bit value.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quorio {

/// `Byte` is `uint8_t`, or `const uint8_t` for a row that is only read. Nothing is checked. `Data` is borrowed, as the
/// row of an image is: see `TDIB::Row`.
template <int Bits, class Byte = uint8_t>
struct PixelRow {
    Byte* Data;

    int Get(int x) const {
        const auto at = static_cast<size_t>(x);
        if constexpr (Bits == 1) {
            return Data[at / 8] >> (7 - at % 8) & 1;
        } else if constexpr (Bits == 4) {
            return Data[at / 2] >> NibbleShift(at) & 0xF;
        } else if constexpr (Bits == 8) {
            return Data[at];
        } else if constexpr (Bits == 24) {
            return Data[3 * at + 2] | Data[3 * at + 1] << 8 | Data[3 * at] << 16;
        } else {
            Word word;
            std::memcpy(&word, Data + at * sizeof word, sizeof word);
            return static_cast<int>(word);
        }
    }

    /// Stores the low bits of `value`; at 1 bit any value but 0 sets the pixel.
    void Set(int x, int value) const {
        const auto at = static_cast<size_t>(x);
        if constexpr (Bits == 1) {
            const int mask = 0x80 >> at % 8;
            Data[at / 8] = static_cast<uint8_t>(value != 0 ? Data[at / 8] | mask : Data[at / 8] & ~mask);
        } else if constexpr (Bits == 4) {
            const int shift = NibbleShift(at);
            Data[at / 2] = static_cast<uint8_t>((Data[at / 2] & ~(0xF << shift)) | (value & 0xF) << shift);
        } else if constexpr (Bits == 8) {
            Data[at] = static_cast<uint8_t>(value);
        } else if constexpr (Bits == 24) {
            Data[3 * at] = static_cast<uint8_t>(value >> 16);
            Data[3 * at + 1] = static_cast<uint8_t>(value >> 8);
            Data[3 * at + 2] = static_cast<uint8_t>(value);
        } else {
            const auto word = static_cast<Word>(value);
            std::memcpy(Data + at * sizeof word, &word, sizeof word);
        }
    }

private:
    using Word = std::conditional_t<Bits == 16, uint16_t, uint32_t>;

    static int NibbleShift(size_t x) { return x % 2 == 0 ? 4 : 0; }
};

/// Calls `visit` with the depth as a compile-time constant. `bitsPerPixel` is 1, 4, 8, 16, 24 or 32.
template <class Visitor>
inline decltype(auto) VisitDepth(int bitsPerPixel, Visitor&& visit) {
    switch (bitsPerPixel) {
        case 1: return visit(std::integral_constant<int, 1>());
        case 4: return visit(std::integral_constant<int, 4>());
        case 8: return visit(std::integral_constant<int, 8>());
        case 16: return visit(std::integral_constant<int, 16>());
        case 24: return visit(std::integral_constant<int, 24>());
        default: return visit(std::integral_constant<int, 32>());
    }
}

}  // namespace quorio
