// The boxes of a JP2 file (ISO/IEC 15444-1, Annex I) that OpenJPEG leaves to its caller.
//
// A JP2 file is a sequence of boxes, each a length, a four-letter type and a content that may again be boxes. The
// resolution lives in "jp2h" > "res " > "resc" (as captured) or "resd" (for display).

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "codecs/pixel_rows.h"

namespace quorio::codecs {

struct JP2BoxHeader {
    std::string_view Type;  ///< borrowed from the data that was read
    size_t HeaderSize = 0;
    uint64_t ContentSize = 0;  ///< as claimed; it may reach beyond the data
};

/// Leaves the reader after the header, at the content. Nothing when the data ends within the header, or the box is
/// shorter than its header or has no stated length; the reader is then left within the header or just past it.
std::optional<JP2BoxHeader> ReadJP2BoxHeader(ByteReader& reader);

/// Appends to `data`. Throws `ECodecError` "Unmanaged JPEG2000 box data size !" for content that a 32-bit length
/// cannot hold.
void WriteJP2BoxHeader(std::string& data, std::string_view type, uint64_t contentSize);

/// Adds a box at the end of the file's header box, unless that holds one of the type already; a file without a header
/// box is left as it is. Throws as `WriteJP2BoxHeader` does.
void AddJP2HeaderBox(std::string& file, std::string_view type, std::string_view content);

struct PaletteDepth {
    int Declared = 0;
    int Stored = 0;
};

/// Some writers declare the index's depth for a palette's colours and store whole bytes. Where an entry of the file's
/// palette lies beyond the depth that all its columns declare: that depth, and the one that the entries are stored in.
std::optional<PaletteDepth> ReadJP2PaletteStoredDepth(std::string_view file);

/// The capture resolution, else the display resolution, else 0. Throws `ECodecError` "No enough data in RESC box !"
/// for a resolution box shorter than its ten bytes.
Dpi ReadJP2Resolution(std::string_view file);

/// Adds a capture resolution, unless the file states a resolution already or has no header box.
void WriteJP2Resolution(std::string& file, Dpi resolution);

}  // namespace quorio::codecs
