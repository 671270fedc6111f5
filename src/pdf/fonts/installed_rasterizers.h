// Rasterisers that draw installed faces in place of the programs that a document left out.
//
// The installed programs are opened once for the process and shared; a rasteriser only borrows them. None of these
// throws: a face that cannot be read gives a rasteriser that serves no glyph.

#pragma once

#include <memory>

#include "pdf/fonts/rasterizer.h"
#include "pdf/fonts/standard_fonts.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

/// For an OpenType file with PostScript outlines, installed or not. It copies what it needs of `program`.
std::unique_ptr<TPDFFontRasterizer> MakeCFFDecoder(std::string_view program);

/// A TrueType rasteriser for the face, or a CFF decoder where the face has PostScript outlines.
std::unique_ptr<TPDFFontRasterizer> MakeInstalledRasterizer(const platform::TFont& font);

/// For one of the twelve Latin standard fonts: the free face that was drawn to its metrics where it is installed, else
/// the stand-in, which is also taken for any other font number.
std::unique_ptr<TPDFFontRasterizer> MakeStandardFaceRasterizer(StandardFontIndex font, const platform::TFont& standIn);

/// For the Symbol font. It takes glyph names, and the names of `FillSymbolUnicodeNames`.
std::unique_ptr<TPDFFontRasterizer> MakeSymbolRasterizer();

/// For the ZapfDingbats font. It takes the names of `FillDingbatsNames`.
std::unique_ptr<TPDFFontRasterizer> MakeDingbatsRasterizer();

}  // namespace quorio::pdf
