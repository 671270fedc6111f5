// Bitmaps to and from the bytes of a BMP file.

#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/bitmap.h"

namespace quorio::platform {

/// A BMP file opens with "BM" and a file header of 14 bytes: the file's size, two reserved words and, at byte 10, where
/// the rows begin. The info header follows.
inline constexpr std::string_view kBmpSignature = "BM";
inline constexpr size_t kBmpFileHeaderSize = 14;
inline constexpr size_t kBmpRowsOffsetField = 10;

/// Reads every depth, bit fields and run-length coding; 16 bits become 24. Rows that the file lacks stay 0.
/// Throws `codecs::ECodecError` "The bitmap file is not valid" for anything that is no BMP file of a known layout,
/// `EReadError` for a file that ends inside its headers, its palette or a run, or before its rows start, `EIntOverflow`
/// for a height or a jump that no `int` holds, and `ELimitError` for a bitmap too large to make.
TBitmap DecodeBmp(std::string_view file);

/// An uncompressed bottom-up file of the bitmap's own depth.
std::string EncodeBmp(const TBitmap& bitmap);

}  // namespace quorio::platform
