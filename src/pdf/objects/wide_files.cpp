#include "pdf/objects/wide_files.h"

#include <unistd.h>

#include <algorithm>

#include "base/unicode.h"

namespace quorio::pdf {

TVavezUZOWideFileStream OpenWideFileStream(std::u16string_view fileName, WideFileMode mode) {
    const std::string name = Utf16ToUtf8(fileName);
    try {
        if (mode == WideFileMode::Create) ReplaceFile(name, "");
        return FileStream(name, mode == WideFileMode::Read ? FileMode::Read : FileMode::Update);
    } catch (const EOSError&) {
        throw EFCreateError();
    }
}

bool CanOpenFile(std::u16string_view fileName, WideFileMode mode) {
    const std::string name = Utf16ToUtf8(fileName);
    if (mode == WideFileMode::Create && access(name.c_str(), F_OK) != 0) {
        const std::string folder = Utf16ToUtf8(WideExtractFilePath(fileName)) + ".";
        return !WideExtractFileName(fileName).empty() && access(folder.c_str(), W_OK | X_OK) == 0;
    }
    return FileExists(name) && access(name.c_str(), mode == WideFileMode::Read ? R_OK : R_OK | W_OK) == 0;
}

bool WideFileExists(std::u16string_view fileName) {
    return FileExists(Utf16ToUtf8(fileName));
}

bool WideDeleteFile(std::u16string_view fileName) {
    return unlink(Utf16ToUtf8(fileName).c_str()) == 0;
}

std::u16string WideTempPath() {
    return Utf8ToUtf16(TemporaryFolder());
}

std::u16string_view WideExtractFilePath(std::u16string_view fileName) {
    const size_t slash = fileName.rfind(u'/');
    return fileName.substr(0, slash != std::u16string_view::npos ? slash + 1 : 0);
}

std::u16string_view WideExtractFileName(std::u16string_view fileName) {
    return fileName.substr(WideExtractFilePath(fileName).size());
}

std::u16string_view WideExtractFileExt(std::u16string_view fileName) {
    const std::u16string_view name = WideExtractFileName(fileName);
    return name.substr(std::min(name.rfind(u'.'), name.size()));
}

std::u16string WideChangeFileExt(std::u16string_view fileName, std::u16string_view extension) {
    fileName.remove_suffix(WideExtractFileExt(fileName).size());
    return std::u16string(fileName).append(extension);
}

void InsertIntoStream(Stream& stream, std::string_view data, int64_t position) {
    if (data.empty()) return;
    constexpr int64_t kBlockSize = 65536;
    const auto shift = static_cast<int64_t>(data.size());
    const int64_t saved = stream.Position();

    // From the end backwards, so that no block is overwritten before it has moved.
    for (int64_t end = stream.Size(); end > position; end -= kBlockSize) {
        const int64_t start = std::max(position, end - kBlockSize);
        stream.Seek(start);
        const std::string block = stream.ReadUpTo(static_cast<size_t>(end - start));
        stream.Seek(start + shift);
        stream.Write(block);
    }
    stream.Seek(position);
    stream.Write(data);
    stream.Seek(saved >= position ? saved + shift : saved);
}

}  // namespace quorio::pdf
