// Projections: the amount of ink in every `step`th row (horizontal) or column (vertical) of a whole image.
//
// There are Round(lines / step) entries, and entry i is line Round(i * step). Ink is counted in black pixels at 1 bit.
// At 8 bits a line is the sum of its levels where black is 255, and otherwise its length less that sum, which falls as
// the line gets lighter but is no count of ink (a white line of 10 pixels is -2540). Other depths have no measure of
// ink, and their entries are 0. A `cumulative` projection holds the running sums. A step of 0 throws `EZeroDivide`, or
// `EInvalidOp` along an image without lines; one that is not a number throws `EInvalidOp`, and one so small that the
// entries pass the range of an `int` `EIntOverflow`.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/core/dib.h"

namespace quorio {

std::vector<int64_t> CalcHorzProjections(const TDIB& image, double step, bool cumulative);
std::vector<int64_t> CalcVertProjections(const TDIB& image, double step, bool cumulative);

struct Projections {
    std::vector<int64_t> Horizontal;
    std::vector<int64_t> Vertical;
};

Projections CalcProjections(const TDIB& image, double horzStep, double vertStep, bool cumulative);

/// Into the start of a buffer, whose entries stay as they were for the depths without ink.
/// They throw `ERangeError` when it is too short.
void CalcHorzProjectionsIntoBuffer(const TDIB& image, double step, bool cumulative, std::span<int64_t> buffer);
void CalcVertProjectionsIntoBuffer(const TDIB& image, double step, bool cumulative, std::span<int64_t> buffer);

}  // namespace quorio
