#include "export/frame.h"

#include <new>
#include <utility>

#include "base/errors.h"
#include "base/spare_memory.h"
#include "base/text.h"
#include "base/unicode.h"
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

/// The host is promised UTF-8, but a file name that it passed, and that a text quotes, may hold any bytes: each byte
/// that is not part of a UTF-8 character is shown as "\xFF".
std::string AsUtf8(std::string_view text) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    std::string result;
    while (!text.empty()) {
        std::string_view rest = text;
        const bool isCharacter = TakeCodePoint(rest) != kReplacementCharacter || text.starts_with(kEncodedReplacement);
        if (isCharacter) {
            result += text.substr(0, text.size() - rest.size());
            text = rest;
        } else {
            result += "\\x" + IntToHex(static_cast<uint8_t>(text.front()), 2);
            text.remove_prefix(1);
        }
    }
    return result;
}

}  // namespace

void ClearLastError() noexcept {
    lastError.Text = "";
}

void RecordLastError() noexcept {
    try {
        lastError.Storage = AsUtf8(TextOfCurrentException());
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

std::string BufferSubject(std::string_view role, int size) {
    return std::string(role) + (size == 0 ? ": an empty buffer" : ": a buffer of " + std::to_string(size) + " bytes");
}

std::string_view HostBuffer(const void* buffer, int size) {
    if (size < 0 || (size > 0 && !buffer)) throw EQuorvaleException("Invalid buffer");
    return {static_cast<const char*>(buffer), static_cast<size_t>(size)};
}

}  // namespace quorio
