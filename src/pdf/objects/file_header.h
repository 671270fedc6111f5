// The first line of a PDF file, "%PDF-1.7", which may stand behind some foreign bytes.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// How far into a file the header may lie.
inline constexpr size_t kHeaderSearchSize = 1024;

struct FileHeader {
    std::string Version;
    /// The offset of "%PDF-"; -1 for a PostScript header such as "%!PS-Adobe-3.0 PDF-1.2".
    int Position = 0;
};

/// The header in the first bytes of a file; nothing when there is none, or its version is no number.
std::optional<FileHeader> ParseFileHeader(std::string_view start);

}  // namespace quorio::pdf
