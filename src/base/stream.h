// Seekable streams of bytes, so that a reader or writer does not care whether it works on a file or on memory.
// Streams on files are in base/files.h.
//
// Reading and writing move the position past the bytes read or written. A call passes on what the storage throws:
// `EOSError` from a file, and `Exception` "Stream write error" from a `ViewStream`, which cannot be written or cut.
// A write that would end beyond 2^63 throws `EIntOverflow`, and so does cutting a `MemoryStream` to a negative size.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/bytes.h"

namespace quorio {

class Stream {
public:
    virtual ~Stream() = default;

    virtual int64_t Size() const = 0;

    /// Cuts the stream, or lengthens it with zeros. The position stays.
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() const { return FPosition; }
    int64_t Remaining() const;

    /// A position beyond the end is allowed: reading there gives nothing, writing fills the gap with zeros.
    /// A negative one throws `EReadError`.
    void Seek(int64_t position);
    void SeekToEnd() { Seek(Size()); }

    /// Fills as much of the buffer as the stream still holds, and tells how much that was.
    size_t Read(MutableByteSpan buffer);

    /// Fills the whole buffer or throws `EReadError`.
    void ReadExactly(MutableByteSpan buffer);

    /// The next `count` bytes, or fewer at the end of the stream. Any count is safe to ask for.
    std::string ReadUpTo(size_t count);
    std::string ReadToEnd() { return ReadUpTo(SIZE_MAX); }

    /// Writes everything or throws.
    void Write(ByteSpan data);
    void Write(std::string_view data) { Write(AsBytes(data)); }

protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;

private:
    virtual size_t ReadAt(int64_t position, MutableByteSpan buffer) = 0;
    virtual void WriteAt(int64_t position, ByteSpan data) = 0;

    int64_t FPosition = 0;
};

/// A stream that owns its bytes and grows as it is written.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string data) : FData(std::move(data)) {}

    /// Valid until the stream is next written, cut or emptied.
    const std::string& Data() const { return FData; }

    /// Hands the bytes over and leaves the stream empty, at position 0.
    std::string TakeData();

    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t size) override;

private:
    size_t ReadAt(int64_t position, MutableByteSpan buffer) override;
    void WriteAt(int64_t position, ByteSpan data) override;

    std::string FData;
};

/// A read-only stream on somebody else's bytes, which must outlive it.
class ViewStream final : public Stream {
public:
    explicit ViewStream(std::string_view data) : FData(data) {}

    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t size) override;

private:
    size_t ReadAt(int64_t position, MutableByteSpan buffer) override;
    void WriteAt(int64_t position, ByteSpan data) override;

    std::string_view FData;
};

}  // namespace quorio
