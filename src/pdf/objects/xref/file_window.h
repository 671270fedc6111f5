// Looks at small pieces of a file through one buffer, so that a scanner can ask for a few bytes at a time without a
// system call for each, and without the file being read whole.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/stream.h"

namespace quorio::pdf {

class FileWindow {
public:
    /// The stream must outlive the window and keep its content; its position is not kept.
    explicit FileWindow(Stream& stream) : FStream(stream), FStreamSize(stream.Size()) {}

    /// The place in the stream that counts as position 0.
    int64_t Offset() const { return FOffset; }
    void SetOffset(int64_t offset) { FOffset = offset; }

    /// The first position beyond the data.
    int64_t End() const { return FStreamSize - FOffset; }

    /// Up to `count` bytes, valid until the next call of any of these. A position before the stream reads from its
    /// start. All of them pass on the stream's failures.
    std::string_view Read(int64_t position, int64_t count);

    /// The first occurrence of `word` at or after `from`.
    std::optional<int64_t> Find(std::string_view word, int64_t from);
    /// The last occurrence of `word` that ends at or before `end`.
    std::optional<int64_t> FindLast(std::string_view word, int64_t end);
    /// The first position at or after `from` that holds none of `bytes`.
    int64_t Skip(std::string_view bytes, int64_t from);
    /// The first position at or after `from` that holds one of `bytes`; `End()` when there is none.
    int64_t SkipTo(std::string_view bytes, int64_t from);

private:
    Stream& FStream;
    int64_t FStreamSize;
    int64_t FOffset = 0;
    std::string FBuffer;
    int64_t FBufferStart = 0;
};

}  // namespace quorio::pdf
