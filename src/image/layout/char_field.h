// Cleans an image of one field of a form: a row of equal cells between two ruled lines.
//
// The lines and the pitch are read from the profiles, so they may be broken or faint. A line is erased only as far as
// it is thick, and the strokes that touch it keep the rest.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Whatever is left at 0 is measured.
struct CharField {
    int Cells = 0;
    int SeparatorWidth = 0;
    int LineHeight = 0;
};

/// For 1, 8 and 24 bits: another depth throws `EQuorvaleException` "Unsupported bit depth...". An image without pixels
/// stays as it is, at any depth. Appends the cells to the list, if there is one. Throws `EQuorvaleException` "No boxes
/// found !", before anything changes, when it has to count the cells and finds none.
void RemoveCharBoxesNew(TDIB& image, CharField field, TBlobList* foundCells = nullptr);

}  // namespace quorio
