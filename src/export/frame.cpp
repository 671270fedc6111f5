#include "export/frame.h"

#include <new>
#include <utility>

#include "base/errors.h"
#include "base/spare_memory.h"
#include "platform/handle_table.h"

namespace quorio {
namespace {

struct ErrorText {
    std::string Storage;
    const char* Text = "";
};

thread_local ErrorText lastError;

/// Never destroyed: an instance that the host forgot may still be scanning when the process ends.
platform::HandleTable<TQuorvaleIO>& Instances() {
    static auto& instances = *new platform::HandleTable<TQuorvaleIO>;
    return instances;
}

/// An instance handle is a table number dressed as a pointer. A real address gives 0, which no table holds.
platform::Handle NumberOf(quorio_instance handle) {
    const auto number = reinterpret_cast<intptr_t>(handle);
    return std::in_range<platform::Handle>(number) ? static_cast<platform::Handle>(number) : 0;
}

std::shared_ptr<TQuorvaleIO> Required(std::shared_ptr<TQuorvaleIO> instance) {
    if (!instance) throw EQuorvaleException("Invalid instance handle");
    return instance;
}

std::string TextOfCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // An allocation that failed without asking for spare memory first leaves it all to the host's next call.
        GiveBackSpareMemory();
        return "Out of memory";
    } catch (const std::exception& error) {
        if (*error.what() != '\0') return error.what();
    } catch (...) {
    }
    return "Unknown error";
}

}  // namespace

void ClearLastError() noexcept {
    lastError.Text = "";
}

void RecordLastError() noexcept {
    try {
        lastError.Storage = TextOfCurrentException();
        lastError.Text = lastError.Storage.c_str();
    } catch (const std::bad_alloc&) {
        lastError.Text = "Out of memory";
    }
}

const char* LastError() noexcept {
    return lastError.Text;
}

quorio_instance AddInstance(std::shared_ptr<TQuorvaleIO> instance) {
    const intptr_t number = Instances().Add(std::move(instance));
    return reinterpret_cast<quorio_instance>(number);  // NOLINT(performance-no-int-to-ptr): never dereferenced
}

std::shared_ptr<TQuorvaleIO> FindInstance(quorio_instance handle) {
    return Required(Instances().Find(NumberOf(handle)));
}

std::shared_ptr<TQuorvaleIO> RemoveInstance(quorio_instance handle) {
    return Required(Instances().Remove(NumberOf(handle)));
}

bool HasInstances() {
    return !Instances().IsEmpty();
}

TDIB HostImage(quorio_image handle) {
    if (handle == 0) throw EQuorvaleException("Invalid image handle 0");
    return TDIB::Borrow(handle);
}

std::string HostText(const char* text) {
    return text ? text : "";
}

std::string_view HostBuffer(const void* buffer, int size) {
    if (size < 0 || (size > 0 && !buffer)) throw EQuorvaleException("Invalid buffer");
    return {static_cast<const char*>(buffer), static_cast<size_t>(size)};
}

}  // namespace quorio
