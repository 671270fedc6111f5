// libtiff's handle on one of our streams: what the TIFF reader and writer share. Private to codecs/.

#pragma once

#include <tiffio.h>

#include <cstdarg>
#include <string>

#include "base/stream.h"

namespace quorio::codecs {

/// Keeps a reference to the stream, which must outlive it, and libtiff's handle, which it owns. libtiff's errors and
/// warnings go to this object alone, not to libtiff's process-wide handlers; the stream's failures are caught and
/// kept for `Fail`, since they must not pass through libtiff.
class TiffConnection {
public:
    /// The file starts at `origin` in the stream. `mode` is libtiff's. Throws `ECodecError` "TIFFOpen" with libtiff's
    /// reason; what seeking to `origin` throws passes on.
    TiffConnection(Stream& stream, int64_t origin, const char* mode);
    ~TiffConnection();

    TiffConnection(const TiffConnection&) = delete;
    TiffConnection& operator=(const TiffConnection&) = delete;

    /// Owned by the connection, which closes it.
    TIFF* Handle() const { return FHandle; }
    Stream& Source() const { return FStream; }
    int64_t Origin() const { return FOrigin; }

    /// Whether any read or write of the stream has failed; libtiff does not pass all of them on.
    bool StreamFailed() const { return !FStreamError.empty(); }

    /// How many errors and warnings libtiff has given so far. Damaged fax rows are only warnings.
    int Complaints() const { return FComplaints; }

    /// Throws `ECodecError` `text`, followed by what the stream or else libtiff last complained of; after a write that
    /// the stream refused, that refusal's text alone.
    [[noreturn]] void Fail(const std::string& text) const;

private:
    static tmsize_t Read(thandle_t self, void* target, tmsize_t count);
    static tmsize_t Write(thandle_t self, void* source, tmsize_t count);
    static toff_t Seek(thandle_t self, toff_t offset, int whence);
    static toff_t Size(thandle_t self);
    static int KeepError(TIFF* handle, void* self, const char* module, const char* format, va_list arguments);
    static int CountWarning(TIFF* handle, void* self, const char* module, const char* format, va_list arguments);

    template <class Action>
    static int64_t OnStream(thandle_t self, Action action, bool writes = false) noexcept;

    Stream& FStream;
    int64_t FOrigin;
    std::string FStreamError;
    /// Whether FStreamError is the refusal of a write.
    bool FWriteFailed = false;
    std::string FLibraryError;
    int FComplaints = 0;
    TIFF* FHandle = nullptr;
};

}  // namespace quorio::codecs
