#include "pdf/objects/builtin_data.h"

#include "codecs/zlib.h"

// The assembler copies the archive in at once; as an array of numbers it would take the compiler many seconds.
asm(".pushsection .rodata\n"
    ".hidden kQuorioArchive, kQuorioArchiveSize\n"
    "kQuorioArchive:\n"
    ".incbin \"" QUORIO_ARCHIVE
    "\"\n"
    "1: .balign 4\n"
    "kQuorioArchiveSize: .long 1b - kQuorioArchive\n"
    ".popsection");

extern "C" const char kQuorioArchive[];
extern "C" const uint32_t kQuorioArchiveSize;

namespace quorio::pdf {

std::string LoadBuiltInData(std::string_view name) {
    ByteReader archive(std::string_view(kQuorioArchive, kQuorioArchiveSize));
    for (uint32_t left = archive.U32LE(); left > 0; --left) {
        const std::string_view itemName = TakeBuiltInName(archive);
        const size_t size = archive.U32LE();
        const std::string_view packed = archive.Take(archive.U32LE());
        if (itemName == name) return codecs::Inflate(packed, {.ExpectedSize = size}).Data;
    }
    return {};
}

const std::string& BuiltInSRGBProfile() {
    static const std::string profile = LoadBuiltInData("srgb");
    return profile;
}

}  // namespace quorio::pdf
