// The boxes of a JP2 file (ISO/IEC 15444-1, Annex I) that OpenJPEG leaves to its caller.
//
// A JP2 file is a sequence of boxes, each a length, a four-letter type and a content that may again be boxes. The
// resolution lives in "jp2h" > "res " > "resc" (as captured) or "resd" (for display).

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "codecs/pixel_rows.h"

namespace quorio::codecs {

struct JP2BoxHeader {
    std::string_view Type;
    size_t HeaderSize = 0;
    uint64_t ContentSize = 0;  ///< as claimed; it may reach beyond the data
};

/// Nothing when the data ends within the header, or the box is shorter than its header or has no stated length.
std::optional<JP2BoxHeader> ReadJP2BoxHeader(ByteReader& reader);

void WriteJP2BoxHeader(std::string& data, std::string_view type, uint64_t contentSize);

/// Adds a box at the end of the file's header box, unless that holds one of the type already.
void AddJP2HeaderBox(std::string& file, std::string_view type, std::string_view content);

/// The bits of each column of the file's palette, if it has one. Some writers declare the index's depth and store
/// whole bytes; a column with an entry beyond its declared depth is taken at the depth that it is stored in.
std::vector<int> ReadJP2PaletteDepths(std::string_view file);

/// The capture resolution, else the display resolution, else 0.
Dpi ReadJP2Resolution(std::string_view file);

/// Adds a capture resolution, unless the file states a resolution already.
void WriteJP2Resolution(std::string& file, Dpi resolution);

}  // namespace quorio::codecs
