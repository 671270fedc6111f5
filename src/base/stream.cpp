/*
 * Keeps a position over storage that is reached only by offset. Reading and writing pass that
 * position to the virtual `ReadAt` and `WriteAt` and advance it after they return, so it stays put
 * when the storage throws. Both memory classes read through one clipping copy, and the one that
 * does not own its bytes refuses changes.
 */
#include "base/stream.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "base/numbers.h"

namespace quorio {
namespace {

size_t CopyOut(std::string_view data, int64_t position, MutableByteSpan buffer) {
    const ByteSpan part = AsBytes(ByteReader(data).SubClipped(position, buffer.size()).Data());
    std::copy(part.begin(), part.end(), buffer.begin());
    return part.size();
}

[[noreturn]] void RefuseWriting() {
    throw Exception("Stream write error");
}

}  // namespace

int64_t Stream::Remaining() const {
    return std::max<int64_t>(Size() - FPosition, 0);
}

void Stream::Seek(int64_t position) {
    if (position < 0) throw EReadError();
    FPosition = position;
}

size_t Stream::Read(MutableByteSpan buffer) {
    const size_t count = ReadAt(FPosition, buffer);
    FPosition += static_cast<int64_t>(count);
    return count;
}

void Stream::ReadExactly(MutableByteSpan buffer) {
    if (Read(buffer) != buffer.size()) throw EReadError();
}

std::string Stream::ReadUpTo(size_t count) {
    // `Remaining` is never negative, so a huge count allocates no more than what is left.
    std::string data(std::min<size_t>(count, Remaining()), '\0');
    data.resize(Read(AsMutableBytes(data)));
    return data;
}

void Stream::Write(ByteSpan data) {
    // Worked out first, so that an overflow throws before any byte is written.
    const int64_t end = CheckedAdd(FPosition, Narrow<int64_t>(data.size()));
    WriteAt(FPosition, data);
    FPosition = end;
}

std::string MemoryStream::TakeData() {
    Seek(0);
    return std::exchange(FData, {});
}

void MemoryStream::SetSize(int64_t size) {
    FData.resize(Narrow<size_t>(size));
}

size_t MemoryStream::ReadAt(int64_t position, MutableByteSpan buffer) {
    return CopyOut(FData, position, buffer);
}

void MemoryStream::WriteAt(int64_t position, ByteSpan data) {
    // `replace` throws for a start beyond the end, so the gap is filled first: with 3 bytes held,
    // writing 2 at 5 makes 7.
    if (position > Size()) SetSize(position);
    FData.replace(position, data.size(), AsText(data));
}

void ViewStream::SetSize(int64_t /*size*/) {
    RefuseWriting();
}

size_t ViewStream::ReadAt(int64_t position, MutableByteSpan buffer) {
    return CopyOut(FData, position, buffer);
}

void ViewStream::WriteAt(int64_t /*position*/, ByteSpan /*data*/) {
    RefuseWriting();
}

}  // namespace quorio
