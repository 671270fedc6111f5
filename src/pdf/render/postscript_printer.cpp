/*
 * Fixes the sheet's size in pixels once; the PostScript file is then built from it, so member
 * order matters.
 */
#include "pdf/render/postscript_printer.h"

#include "pdf/render/page_geometry.h"

namespace quorio::pdf {

PostScriptPrinter::PostScriptPrinter(Stream& spool, const PrinterPaper& paper)
    : FSpool(spool),
      FDPI(paper.DPI),
      FPageSize(PixelSize(paper.Width, paper.Height, paper.DPI)),
      FFile(FPageSize, paper.DPI, platform::PostScriptFile::Kind::Pages) {}

}  // namespace quorio::pdf
