// The frame that every exported function runs in.
//
// Nothing may be thrown at a C caller, and nothing that it passes may be trusted. An export is therefore one call of
// `Guarded`, `WithInstance` or `WithImage` around its work: they look the handles up, turn any exception into this
// thread's error text, and then return 0 or nothing. They throw nothing, whatever `work` throws.
//
// The instances are the process's, in one table that is never destroyed: an instance lives while its handle does, and
// while a call holds it.
//
//     void IO_Invert(quorio_instance io, quorio_image image) {
//         WithImage(io, image, [](TDIB& page) { Invert(page); });
//     }

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/errors.h"
#include "base/scope_exit.h"
#include "export/quorvale_io.h"
#include "image/core/dib.h"
#include "quorio/quorio.h"

namespace quorio {

void ClearLastError() noexcept;

/// Makes the exception that is being handled this thread's error text. After `std::bad_alloc` it gives back the
/// spare memory first, and the text is "Out of memory".
void RecordLastError() noexcept;

/// This thread's error text, "" after a call that succeeded. Borrowed: it lasts until this thread's next failure.
const char* LastError() noexcept;

quorio_instance AddInstance(std::shared_ptr<TQuorvaleIO> instance);

/// Both throw `EQuorvaleException` "Invalid instance handle" for a handle that names no instance. `RemoveInstance`
/// takes it out of the table, and the instance lives on while a caller holds it.
std::shared_ptr<TQuorvaleIO> FindInstance(quorio_instance handle);
std::shared_ptr<TQuorvaleIO> RemoveInstance(quorio_instance handle);

/// Whether the host holds any instance.
bool HasInstances();

/// A wrapper around the host's image, which never frees it. Throws `EQuorvaleException` "Invalid image handle 0" for 0,
/// and as `TDIB::Borrow` for a handle that names no bitmap.
TDIB HostImage(quorio_image handle);

/// A null text is an empty one.
std::string HostText(const char* text);

/// The host's bytes, borrowed for the call. Throws `EQuorvaleException` "Invalid buffer" for a negative size, and for a
/// null buffer that claims to hold something.
std::string_view HostBuffer(const void* buffer, int size);

/// How a failure names a buffer that the host passed, which has only its size, by its part `role` in the call.
std::string BufferSubject(std::string_view role, int size);

/// Runs `work` on a buffer that the host passed, as `AboutFile` does on a file.
template <class Work>
auto AboutBuffer(std::string_view role, int size, Work work) -> decltype(work()) {
    return About(work, [&] { return BufferSubject(role, size); });
}

/// Stores a result, unless the host passed null because it does not need it.
inline void TellHost(int* place, int value) {
    if (place) *place = value;
}

template <class Work>
auto Guarded(Work work) noexcept -> std::invoke_result_t<Work> {
    try {
        // Cleared last: a host's callback may make calls that fail while this one succeeds.
        const ScopeExit clear(ClearLastError);
        return work();
    } catch (...) {
        RecordLastError();
        return std::invoke_result_t<Work>();
    }
}

/// `work` may take the `TQuorvaleIO&`, which stays alive for the call even if another thread frees its handle.
template <class Work>
auto WithInstance(quorio_instance handle, Work work) noexcept {
    return Guarded([&] {
        const std::shared_ptr<TQuorvaleIO> instance = FindInstance(handle);
        if constexpr (std::is_invocable_v<Work>) {
            return work();
        } else {
            return work(*instance);
        }
    });
}

/// `work` takes the `TDIB&`.
template <class Work>
auto WithImage(quorio_instance instance, quorio_image handle, Work work) noexcept {
    return WithInstance(instance, [&] {
        TDIB image = HostImage(handle);
        return work(image);
    });
}

}  // namespace quorio
