#include "harness.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/errors.h"
#include "quorio/quorio.h"

// The library accepts images of up to 2 GiB, on which a fuzzer would spend all its time. So large allocations fail,
// which also puts the handling of that failure to the test. The sanitizer's own `new` would abort instead of throwing.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks for this name
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=128:alloc_dealloc_mismatch=0:quarantine_size_mb=64";
}

void* operator new(size_t size) {
    if (void* block = std::malloc(size)) return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        quorio::fuzz::Fuzz({reinterpret_cast<const char*>(data), size});
    } catch (const quorio::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

namespace quorio::fuzz {

void LoadFirstPage(std::string_view file, int resolution) {
    static const quorio_instance io = IO_Init("", "");
    IO_FreeImage(io, IO_LoadPDFImageFromBuffer(io, file.data(), static_cast<int>(file.size()), 0, resolution));
}

}  // namespace quorio::fuzz
