/*
 * Lets libtiff work on a Stream by giving it callbacks for reading, writing, seeking and size,
 * with self pointing back to the connection. Positions inside libtiff count from FOrigin, so a
 * TIFF file may start in the middle of a stream. OnStream stops exceptions at the callbacks and
 * keeps their text, as KeepError keeps libtiff's; Fail later turns what was kept into an
 * ECodecError.
 */
#include "codecs/tiff_connection.h"

#include <array>
#include <cstdio>
#include <memory>

#include "base/limits.h"
#include "base/numbers.h"
#include "codecs/error_trap.h"

namespace quorio::codecs {
namespace {

constexpr int kHandled = 1;  // keeps a message from libtiff's process-wide handlers, which print it
constexpr size_t kMessageSize = 256;

}  // namespace

TiffConnection::TiffConnection(Stream& stream, int64_t origin, const char* mode) : FStream(stream), FOrigin(origin) {
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), CountWarning, this);
    if (*mode == 'r') TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxImageBytes);

    stream.Seek(origin);
    // The stream is the caller's, so closing the handle leaves it alone.
    const auto leaveOpen = [](thandle_t) { return 0; };
    FHandle = TIFFClientOpenExt("", mode, this, Read, Write, Seek, leaveOpen, Size, nullptr, nullptr, options.get());
    // Throwing here skips the destructor, so TIFFClose does not get the null handle.
    if (!FHandle) Fail("TIFFOpen");
}

TiffConnection::~TiffConnection() {
    // On a handle opened for writing this can still flush through Write; a stream failure there is
    // recorded, not thrown.
    TIFFClose(FHandle);
}

void TiffConnection::Fail(const std::string& text) const {
    // A write that the system refused, on a full disk or a read-only mount, is the whole reason: its text says what
    // was written where, and the name of libtiff's step would only stand before it.
    if (FWriteFailed && !FStreamError.empty()) throw ECodecError(FStreamError);
    const std::string& reason = StreamFailed() ? FStreamError : FLibraryError;
    throw ECodecError(reason.empty() ? text : text + ": " + reason);
}

template <class Action>
int64_t TiffConnection::OnStream(thandle_t self, Action action, bool writes) noexcept {
    auto& connection = *static_cast<TiffConnection*>(self);
    try {
        return action(connection.FStream, connection.FOrigin);
    } catch (const std::exception& error) {
        // Copying the text can itself run out of memory, which must not escape from a noexcept
        // function.
        Succeeds([&] { connection.FStreamError = error.what(); });
        // Describes the latest failure, so a failed read after a failed write clears it.
        connection.FWriteFailed = writes;
        return -1;
    }
}

tmsize_t TiffConnection::Read(thandle_t self, void* target, tmsize_t count) {
    const MutableByteSpan buffer(static_cast<uint8_t*>(target), count);
    // libtiff takes what a read returns for a length.
    return std::max<int64_t>(0, OnStream(self, [&](Stream& stream, int64_t) { return stream.Read(buffer); }));
}

tmsize_t TiffConnection::Write(thandle_t self, void* source, tmsize_t count) {
    return OnStream(
        self,
        [&](Stream& stream, int64_t) {
            stream.Write(ByteSpan(static_cast<const uint8_t*>(source), count));
            return count;
        },
        /*writes=*/true);
}

toff_t TiffConnection::Seek(thandle_t self, toff_t offset, int whence) {
    return OnStream(self, [&](Stream& stream, int64_t origin) {
        // With an origin of 100, SEEK_SET to 8 goes to 108 and reports 8. toff_t is unsigned, and
        // the cast makes a backward offset negative again.
        const int64_t base = whence == SEEK_SET ? origin : whence == SEEK_CUR ? stream.Position() : stream.Size();
        stream.Seek(CheckedAdd(base, static_cast<int64_t>(offset)));
        return stream.Position() - origin;
    });
}

toff_t TiffConnection::Size(thandle_t self) {
    // A failure, or a stream that ends before the origin, counts as size 0.
    return std::max<int64_t>(0, OnStream(self, [](Stream& stream, int64_t origin) { return stream.Size() - origin; }));
}

int TiffConnection::KeepError(TIFF* /*handle*/, void* self, const char* /*module*/, const char* format,
                              va_list arguments) {
    std::array<char, kMessageSize> message{};
    std::vsnprintf(message.data(), message.size(), format, arguments);
    auto& connection = *static_cast<TiffConnection*>(self);
    // Counted before the text is kept, so the complaint registers even if memory runs out; a later
    // message replaces this one.
    ++connection.FComplaints;
    Succeeds([&] { connection.FLibraryError = message.data(); });
    return kHandled;
}

int TiffConnection::CountWarning(TIFF* /*handle*/, void* self, const char* /*module*/, const char* /*format*/,
                                 va_list /*arguments*/) {
    // Warnings add to the same count as errors, but leave no text for Fail.
    ++static_cast<TiffConnection*>(self)->FComplaints;
    return kHandled;
}

}  // namespace quorio::codecs
