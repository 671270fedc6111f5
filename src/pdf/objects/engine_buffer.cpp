#include "pdf/objects/engine_buffer.h"

#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/files.h"

namespace quorio::pdf {

using enum TEngineBufferSource;

TEngineBuffer::TEngineBuffer() {
    SetByteArraySource({});
}

void TEngineBuffer::SetAnsiStringSource(std::string source) {
    Own(bsAnsiString, std::make_unique<MemoryStream>(std::move(source)));
}

void TEngineBuffer::SetByteArraySource(ByteSpan source) {
    Own(bsByteArray, std::make_unique<MemoryStream>(std::string(AsText(source))));
}

void TEngineBuffer::SetPointerSource(const void* data, size_t length) {
    Own(bsPointer, std::make_unique<ViewStream>(std::string_view(static_cast<const char*>(data), length)));
}

void TEngineBuffer::SetFileSource(const std::string& fileName) {
    Own(bsStream, std::make_unique<FileStream>(fileName));
}

void TEngineBuffer::SetStreamSource(Stream& stream) {
    FBufferLength = stream.Size();
    FPosition = 0;
    FSourceType = bsStream;
    FSource = &stream;
    FOwnedSource.reset();
}

void TEngineBuffer::Own(TEngineBufferSource type, std::unique_ptr<Stream> source) {
    SetStreamSource(*source);
    FSourceType = type;
    FOwnedSource = std::move(source);
}

void TEngineBuffer::SetPosition(int64_t position) {
    if (position >= 0 && position <= FBufferLength) FPosition = position;
}

void TEngineBuffer::SetBufferLength(int64_t length) {
    if (length < 0) return;
    if (FSourceType != bsPointer) FSource->SetSize(length);
    FBufferLength = std::min(length, FSource->Size());
}

TEngineByteArray TEngineBuffer::ReadByteArray(int64_t count) {
    const std::string bytes = ReadAnsiString(count);
    return {bytes.begin(), bytes.end()};
}

std::string TEngineBuffer::ReadAnsiString(int64_t count) {
    count = std::min(count, FBufferLength - FPosition);
    if (count <= 0) return {};
    std::string bytes(count, '\0');
    FSource->Seek(FPosition);
    FSource->Read(AsMutableBytes(bytes));
    FPosition += count;
    return bytes;
}

uint64_t TEngineBuffer::ReadNumber(size_t size) {
    const std::string bytes = ReadAnsiString(static_cast<int64_t>(size));
    return bytes.size() == size ? ByteReader(bytes).UIntLE(size) : 0;
}

int64_t TEngineBuffer::DistanceTo(ByteSpan values, Match match) {
    constexpr int64_t kChunkSize = 1024;
    std::array<uint8_t, kChunkSize> storage;
    FSource->Seek(FPosition);
    for (int64_t start = FPosition; start < FBufferLength; start += kChunkSize) {
        const MutableByteSpan wanted(storage.data(), std::min(kChunkSize, FBufferLength - start));
        const std::string_view chunk = AsText(wanted.first(FSource->Read(wanted)));
        const size_t found =
            match == Match::Among ? chunk.find_first_of(AsText(values)) : chunk.find_first_not_of(AsText(values));
        if (found != std::string_view::npos) return start - FPosition + static_cast<int64_t>(found);
    }
    return -1;
}

}  // namespace quorio::pdf
