// IO_DebugBuffer: lets the author of a host see whether a buffer reaches the library as it was meant.

#include <algorithm>

#include "base/files.h"
#include "export/frame.h"
#include "platform/dialogs/dialogs.h"

using namespace quorio;

namespace {

constexpr size_t kBytesShown = 4;

std::string InDecimal(ByteSpan bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += std::to_string(byte) + " ";
    return text;
}

/// The first byte never counts among the last ones.
std::string FirstAndLastBytes(ByteSpan bytes) {
    const size_t firstCount = std::min(kBytesShown, bytes.size());
    const size_t lastCount = bytes.empty() ? 0 : std::min(kBytesShown, bytes.size() - 1);
    return InDecimal(bytes.first(firstCount)) + " ... " + InDecimal(bytes.last(lastCount));
}

}  // namespace

int IO_DebugBuffer(quorio_instance io, const void* buffer, int size) {
    return WithInstance(io, [&] {
        const std::string_view data = AboutBuffer("the bytes to dump", size, [&] { return HostBuffer(buffer, size); });
        platform::ShowMessageBox("Passed buffer size is " + std::to_string(size) + " bytes");
        platform::ShowMessageBox("First and last buffer bytes are " + FirstAndLastBytes(AsBytes(data)));
        const std::string fileName = TemporaryFolder() + "dump.dat";
        ReplacePrivateFile(fileName, data);
        platform::ShowMessageBox("Buffer saved in " + fileName);
        return size;
    });
}
