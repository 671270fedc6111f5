// From the raw frames that a scanner sends to a packed bitmap.
//
// A page is one grey or colour frame, or three frames of one colour each in any order. Samples have 1, 8 or 16 bits,
// lines may be padded, and a hand or sheet scanner cannot say beforehand how many there will be.

#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/memory/global_memory.h"

namespace quorio::platform {

/// A packed bitmap that has no handle yet, so that a page which nobody takes is simply freed.
using ScannedPage = std::shared_ptr<MemoryBlock>;

enum class FrameKind { Gray, Colour, Red, Green, Blue };

struct RawFrame {
    FrameKind Kind = FrameKind::Gray;
    int Depth = 8;  ///< bits a sample. A 1-bit grey sample is set for black; 16 bits are in the machine's byte order.
    int Width = 0;
    int BytesPerLine = 0;
    std::string Data;
};

/// A bitmap of 1 bit (0 is black), 8 bits or 24 bits, as high as the lines that arrived whole.
/// Throws `Exception` "The scanner sent an image of an unknown layout" for frames that do not fit together, "The
/// scanner sent an empty image" when no line arrived whole, `ELimitError` "The scanned page is too large" for a page
/// of 2 GiB or more, and an `EMathError` for a resolution that the bitmap's header cannot hold.
ScannedPage AssemblePage(std::span<const RawFrame> frames, double xDpi, double yDpi);

}  // namespace quorio::platform
