// The chain of a TIFF file's directories, followed without libtiff. Private to codecs/.
//
// Reading a directory in full costs a read for every tag whose values lie elsewhere in the file, and a file of many
// pages is counted far faster by following the offsets that link the directories. libtiff, though, counts a page only
// while it can read its directory, and gives up on the first one that it cannot. So the walk vouches for a count only
// when every directory after the first is plainly one that libtiff reads; otherwise libtiff has to count.

#pragma once

#include <cstdint>
#include <optional>

#include "base/stream.h"

namespace quorio::codecs {

/// The number of directories of the file that starts at `origin`, whose first directory libtiff has read; nothing
/// when the chain loops, leaves the file, or meets a directory that libtiff might refuse, and when reading the stream
/// fails. The stream's position stays; what restoring it throws passes on.
std::optional<int> CountPlainDirectories(Stream& stream, int64_t origin);

}  // namespace quorio::codecs
