// Carries a TIFF page into a document without decoding it.
//
// Each strip or tile is coded by itself, so each becomes an image of its own, and a form on the unit square puts them
// together; it is drawn just as an image is. Many small pieces are written inline, which spares an object for each.
// PackBits is the exception: its strips can simply be joined.

#pragma once

#include "pdf/images/tiff/tiff_page.h"

namespace quorio::pdf {

class TPDFStream;
class TPDFStructure;

/// The image or form, not yet an indirect object; the pieces of a form are. Null, with nothing built, for a page whose
/// layout is impossible or whose samples PDF would misread. `forceInline` writes even large pieces inline.
TPDFStream* NewStreamFromTIFFPage(TPDFStructure& structure, const TTIFFPage& page, bool forceInline);

}  // namespace quorio::pdf
