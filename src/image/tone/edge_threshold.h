// Black and white by edges rather than by levels, which suits pages whose paper is in places darker than their ink is
// in others.
//
// Near an edge a pixel is on its dark or its bright side; elsewhere it is undecided. An undecided region that is
// mostly bordered by dark sides is the inside of a stroke, and a dark region mostly bordered by bright sides is ink.

#pragma once

#include "image/tone/binary_output.h"

namespace quorio {

/// A pixel is compared with the rim of an `areaW` x `areaH` window, if its `Activity` is at least `minActivity`; a
/// negative one is found automatically. Dark specks of up to `spotSizeLimit` pixels are dropped, if that is above 1.
/// Makes the image 8-bit grey first, as `MakeGrey` does and with what it throws.
void EdgeThreshold(TDIB& image, int areaW, int areaH, int minActivity, int spotSizeLimit, BinaryOutput output = {});

}  // namespace quorio
