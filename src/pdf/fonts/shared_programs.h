// Font programs that documents embed, decoded once for the whole process.
//
// The fonts of a document are read anew whenever it is opened, and documents made by one program embed the same
// font programs. A program's stream is inflated, and its glyphs read, by its bytes alone, so the results are kept by
// those bytes and shared between documents and threads. Nothing else of a font is shared: its dictionary, encoding
// and widths belong to the document.

#pragma once

#include <string>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// What `GetDecodedStreamWithLookup` gives for a stream of a font's, its program or a CMap, taken from the process's
/// store where the filters have no parameters, so that the output depends on the stream's bytes alone. Such a result
/// is kept there for later calls from any thread, within a bound of 16 MiB. Throws `ELimitError` as the decoding
/// does, and passes on what `lookup` throws.
std::string DecodedFontStream(const TPDFStream& stream, const TPDFFindObjectEvent& lookup = {});

}  // namespace quorio::pdf
