#include "pdf/objects/xref/file_window.h"

#include <algorithm>

namespace quorio::pdf {
namespace {

constexpr int64_t kReadAhead = 32 * 1024;
constexpr int64_t kSearchStep = 1024;

}  // namespace

std::string_view FileWindow::Read(int64_t position, int64_t count) {
    if (position >= End() || count <= 0) return {};
    const int64_t start = std::max(position, -FOffset) + FOffset;
    count = std::min(count, FStreamSize - start);
    if (start < FBufferStart || start + count > FBufferStart + std::ssize(FBuffer)) {
        FStream.Seek(start);
        FBuffer = FStream.ReadUpTo(std::max(count, kReadAhead));
        FBufferStart = start;
    }
    return std::string_view(FBuffer).substr(start - FBufferStart, count);
}

std::optional<int64_t> FileWindow::Find(std::string_view word, int64_t from) {
    for (; from < End(); from += kSearchStep) {
        const size_t found = Read(from, kSearchStep + std::ssize(word)).find(word);
        if (found != std::string_view::npos) return from + static_cast<int64_t>(found);
    }
    return std::nullopt;
}

std::optional<int64_t> FileWindow::FindLast(std::string_view word, int64_t end) {
    for (; end > 0; end -= kReadAhead - std::ssize(word)) {
        const int64_t start = std::max<int64_t>(end - kReadAhead, 0);
        const size_t found = Read(start, end - start).rfind(word);
        if (found != std::string_view::npos) return start + static_cast<int64_t>(found);
    }
    return std::nullopt;
}

int64_t FileWindow::Skip(std::string_view bytes, int64_t from) {
    for (; from < End(); from += kSearchStep) {
        const size_t found = Read(from, kSearchStep).find_first_not_of(bytes);
        if (found != std::string_view::npos) return from + static_cast<int64_t>(found);
    }
    return End();
}

int64_t FileWindow::SkipTo(std::string_view bytes, int64_t from) {
    for (; from < End(); from += kSearchStep) {
        const size_t found = Read(from, kSearchStep).find_first_of(bytes);
        if (found != std::string_view::npos) return from + static_cast<int64_t>(found);
    }
    return End();
}

}  // namespace quorio::pdf
