// The combs of a 1-bit form, which ask for one character in each cell: a box with separators, a baseline with ticks
// standing on it, or one with ticks a little above it.
//
// The finders append to the caller's lists and give the count of boxes or baselines; a separator's tag is the index of
// the one that it belongs to. Told the number of characters, the removers erase only the separators on that pitch,
// which spares a "1" that spans its cell; 0 erases all. The lines that the lists held already take part, as for the
// finders of image/layout/ruled_lines.h. Another depth throws `EQuorvaleException` "This operation requires 1 bit per
// pixel bitmap !".

#pragma once

#include "image/layout/boxes.h"

namespace quorio {

int FindCharRects(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes, TBlobList& separators);
int FindCharSeparators(const TDIB& image, const FormLineSearch& search, TBlobList& baselines, TBlobList& separators);

/// The ticks end less than `maxDist` above the baseline, whose pieces are joined over that distance. 0 stands for a
/// third of the tick, and half of the piece. The joining changes every baseline of the list, those it held before too.
int FindDiscCharSeparators(const TDIB& image, const FormLineSearch& search, TBlobList& baselines, TBlobList& separators,
                           int maxDist);

void RemoveCharRects(TDIB& image, const FormLineSearch& search, int characters, bool reconnectChars);

/// Erases every horizontal line, with ticks or without.
void RemoveCharSeparators(TDIB& image, const FormLineSearch& search, int characters);

/// Erases a baseline only with some of its ticks.
void RemoveDistCharSeparators(TDIB& image, const FormLineSearch& search, int characters, int maxDist);

}  // namespace quorio
