// Lets the graphics library fetch the bytes of an image from a stream by offset, wherever the stream is positioned.

#pragma once

#include <list>
#include <string>

#include "base/stream.h"
#include "platform/graphics/entry_points.h"

namespace quorio::pdf {

/// Borrows the stream, which must outlive the adapter, and passes on what it throws.
class TImageBytesStreamAdapter final : public platform::IImageBytes {
public:
    explicit TImageBytesStreamAdapter(Stream& stream) : FStream(stream) {}

    size_t CountBytes() const override { return FStream.Size(); }

    /// Each call makes a buffer of its own, which is short when the stream ends sooner, and valid until it is unlocked
    /// or the adapter ends. The stream is left after what was read.
    std::string_view LockBytes(size_t count, size_t offset) override {
        FStream.Seek(static_cast<int64_t>(offset));
        return FLockedBytes.emplace_back(FStream.ReadUpTo(count));
    }

    /// An address that is not locked changes nothing.
    void UnlockBytes(const char* bytes) override {
        FLockedBytes.remove_if([bytes](const std::string& buffer) { return buffer.data() == bytes; });
    }

private:
    Stream& FStream;
    std::list<std::string> FLockedBytes;
};

}  // namespace quorio::pdf
