// A slow and plain JBIG2 writer, which looks at one pixel at a time as the figures of T.88 do.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "pdf/images/jbig2/arithmetic_decoder.h"
#include "pdf/images/jbig2/context_window.h"
#include "pdf/images/jbig2/segments.h"

namespace quorio::pdf::jbig2 {

/// Rows of '#' and '.'.
using Picture = std::vector<std::string>;
using Offsets = std::vector<AdaptivePixel>;

/// T.88 E.2. Contexts are named by the bits of their pixels, and outlast `Finish`.
class MqEncoder {
public:
    // Codes one bit with the estimate of its context. A context not met before starts in state 0,
    // because the map creates it with that value.
    void Encode(const std::string& context, bool bit) {
        ContextState& state = FStates[context];
        const Estimate& estimate = kEstimates[static_cast<size_t>(state)];
        // Odd states expect a 1 and even ones a 0.
        const bool expected = bit == (static_cast<int>(state) % 2 == 1);
        FInterval -= estimate.Qe;
        // The interval is split into Qe and the rest, and the expected bit gets the larger part.
        // With an interval of 0x8000 and a Qe of 0x5601 the rest is 0x29FF, so the expected bit
        // takes 0x5601 and leaves the code alone, while the other adds 0x5601 to the code and
        // keeps 0x29FF.
        if (expected == (FInterval >= estimate.Qe)) {
            FCode += estimate.Qe;
        } else {
            FInterval = estimate.Qe;
        }
        // The estimate moves on only when the interval has to be doubled. The decoder follows the
        // same rule, so a change in one place alone would put the two out of step.
        if (FInterval < 0x8000) state = expected ? estimate.AfterMoreProbable : estimate.AfterLessProbable;
        while (FInterval < 0x8000) {
            FInterval <<= 1;
            FCode <<= 1;
            if (--FBitsLeft == 0) WriteByte();
        }
    }

    // Picks a value within the last interval that ends in as many 1 bits as possible, writes out
    // what is left of it and closes the data with the marker FF AC.
    std::string Finish() {
        FCode = (FCode | 0xFFFF) - ((FCode | 0xFFFF) >= FCode + FInterval ? 0x8000 : 0);
        for (int i = 0; i < 2; ++i) {
            FCode <<= FBitsLeft;
            WriteByte();
        }
        // The first byte is the placeholder that FBytes starts with. No carry can reach it: code
        // and interval start with a sum of 0x8000, which 12 shifts raise to 1 << 27 at most, and
        // the code stays below that sum.
        std::string data(FBytes.begin() + 1, FBytes.end());
        // A last byte of FF already is the first half of the marker.
        data += FBytes.back() == 0xFF ? "\xAC" : "\xFF\xAC";
        // Registers and bytes start anew, but the contexts are kept for a further block.
        MqEncoder fresh;
        fresh.FStates = FStates;
        *this = fresh;
        return data;
    }

private:
    // Moves the top bits of the code into a new byte. A carry goes into the byte before: with 0x41
    // there and a code of 0x8080000, that byte becomes 0x42 and 0x01 follows. After an FF there is
    // no room for it, so the next byte takes 7 new bits and holds the carry in its top bit.
    void WriteByte() {
        constexpr uint32_t kCarry = 1U << 27;
        if (FBytes.back() != 0xFF && FCode >= kCarry) {
            ++FBytes.back();
            FCode -= kCarry;
        }
        FBitsLeft = FBytes.back() == 0xFF ? 7 : 8;
        FBytes.push_back(static_cast<uint8_t>(FCode >> (27 - FBitsLeft)));
        FCode %= kCarry >> FBitsLeft;
    }

    std::map<std::string, ContextState> FStates;
    std::vector<uint8_t> FBytes = {0};
    uint32_t FInterval = 0x8000;
    uint32_t FCode = 0;
    int FBitsLeft = 12;
};

// Gives the pixels in the order of `offsets`, and this text is the name of the context. Pixels
// outside the picture count as white.
inline std::string PixelsAround(const Picture& picture, int x, int y, const Offsets& offsets) {
    std::string pixels;
    for (const AdaptivePixel& offset : offsets) {
        const int row = y + offset.Y;
        const int column = x + offset.X;
        const bool inside = row >= 0 && column >= 0 && static_cast<size_t>(row) < picture.size() &&
                            static_cast<size_t>(column) < picture[static_cast<size_t>(row)].size();
        pixels += inside ? picture[static_cast<size_t>(row)][static_cast<size_t>(column)] : '.';
    }
    return pixels;
}

// X comes before Y, each as a signed byte: {-3, -1} gives FD FF.
inline std::string Bytes(const Offsets& adaptive) {
    std::string bytes;
    for (const AdaptivePixel& offset : adaptive) bytes += {static_cast<char>(offset.X), static_cast<char>(offset.Y)};
    return bytes;
}

/// With typical prediction. `at` are the adaptive pixels.
inline std::string EncodeGeneric(const Picture& picture, int number, Offsets at) {
    // Templates 1 to 3 come with one adaptive pixel, but the lists below are built together and
    // read four. The added ones get into the list of template 0 alone.
    at.resize(4);
    const Offsets templates[] = {
        {at[3],
         {-1, -2},
         {0, -2},
         {1, -2},
         at[2],
         at[1],
         {-2, -1},
         {-1, -1},
         {0, -1},
         {1, -1},
         {2, -1},
         at[0],
         {-4, 0},
         {-3, 0},
         {-2, 0},
         {-1, 0}},
        {{-1, -2},
         {0, -2},
         {1, -2},
         {2, -2},
         {-2, -1},
         {-1, -1},
         {0, -1},
         {1, -1},
         {2, -1},
         at[0],
         {-3, 0},
         {-2, 0},
         {-1, 0}},
        {{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, at[0], {-2, 0}, {-1, 0}},
        {{-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, at[0], {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}},
    };
    const char* typicalContexts[] = {"#..##.##..#..#.#", "..####..#.#.#", "..###..#.#", ".##..#.#.#"};
    // The context of the prediction flag is spelled in the order of its template's list, so it
    // shares its state with pixels that have the same surroundings. Reordering a list means
    // reordering its string.
    MqEncoder encoder;
    bool wasTypical = false;
    for (int y = 0; y < std::ssize(picture); ++y) {
        const bool typical = y > 0 && picture[y] == picture[y - 1];
        // What is coded is whether the state changed: rows that are not, are, are and are not
        // typical give 0, 1, 0, 1. Typical rows have no pixels coded.
        encoder.Encode(typicalContexts[number], typical != wasTypical);
        wasTypical = typical;
        for (int x = 0; !typical && x < std::ssize(picture[y]); ++x) {
            encoder.Encode(PixelsAround(picture, x, y, templates[number]), picture[y][x] == '#');
        }
    }
    return encoder.Finish();
}

// By default template 1, without prediction, and with the reference exactly under the picture.
// `Adaptive` needs its two entries even for template 1, because EncodeRefinement reads them while
// building both lists.
struct Refining {
    int Template = 1;
    Offsets Adaptive = {{}, {}};
    bool TypicalPrediction = false;
    AdaptivePixel ReferenceAt = {};
};

// The encoder belongs to the caller, so several pictures can share their contexts. `picture` must
// have a row, from which the width is taken.
inline std::string EncodeRefinement(MqEncoder& encoder, const Picture& picture, const Picture& reference,
                                    const Refining& how) {
    const Offsets own[] = {{how.Adaptive[0], {0, -1}, {1, -1}, {-1, 0}}, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}}};
    const Offsets referred[] = {{{0, 0}, how.Adaptive[1], {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
                                {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}};
    const Offsets square = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const auto seen = [&](int x, int y, const Offsets& offsets) {
        // With ReferenceAt.X = 1, column 4 of the picture lies over column 3 of the reference.
        return PixelsAround(reference, x - how.ReferenceAt.X, y - how.ReferenceAt.Y, offsets);
    };
    const auto amid = [&](int x, int y, char colour) { return seen(x, y, square) == std::string(9, colour); };
    const int width = static_cast<int>(picture[0].size());
    bool wasTypical = false;
    for (int y = 0; y < std::ssize(picture); ++y) {
        bool typical = how.TypicalPrediction;
        // A row is typical unless one of its pixels has the other colour than a 3 x 3 square of
        // the reference that is of one colour.
        for (int x = 0; x < width; ++x) typical = typical && !amid(x, y, picture[y][x] == '#' ? '.' : '#');
        if (how.TypicalPrediction)
            encoder.Encode(how.Template == 0 ? "....#........" : "....#.....", typical != wasTypical);
        wasTypical = typical;
        for (int x = 0; x < width; ++x) {
            // The decoder can tell these pixels from the reference, so they are left out. Those
            // over a mixed square are still coded.
            if (typical && amid(x, y, picture[y][x])) continue;
            encoder.Encode(PixelsAround(picture, x, y, own[how.Template]) + seen(x, y, referred[how.Template]),
                           picture[y][x] == '#');
        }
    }
    return encoder.Finish();
}

// Four bytes each, the highest first; -1 becomes FF FF FF FF, which the tests use for unknown and
// oversized values.
inline std::string Words(std::initializer_list<int64_t> values) {
    std::string bytes;
    for (const int64_t value : values) AppendU32BE(bytes, value);
    return bytes;
}

/// A segment of page 1. `referredTo` has a byte for each segment number.
inline std::string Segment(int number, SegmentType type, const std::string& data, const std::string& referredTo = "") {
    // The number of references sits in the top three bits of its byte, so two give 0x40. This
    // short form holds up to four.
    return Words({number}) + static_cast<char>(type) + static_cast<char>(referredTo.size() << 5) + referredTo + '\1' +
           Words({std::ssize(data)}) + data;
}

inline std::string PageSegment(int width, int height, char flags = 0) {
    // The resolution is left at 0, and the last two bytes declare a striped page, as an unknown
    // height requires. Flag 4 makes the page black at first.
    return Segment(0, SegmentType::PageInformation, Words({width, height, 0, 0}) + flags + "\x80\x01");
}

inline std::string RegionAt(int x, int y, int width, int height,
                            CombinationOperator operation = CombinationOperator::Or) {
    // The stream has the size before the position, the reverse of the parameters.
    return Words({width, height, x, y}) + static_cast<char>(operation);
}

}  // namespace quorio::pdf::jbig2
