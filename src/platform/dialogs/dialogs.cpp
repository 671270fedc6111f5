/*
 * Routes each message or question to the hook installed for its kind, or to a fallback when there
 * is none. Setters and askers meet only in HookSlot, which guards one hook per type with a mutex
 * of its own. The lock is released before the hook runs, so a hook may itself ask or install
 * another.
 */
#include "platform/dialogs/dialogs.h"

#include <cstdio>
#include <mutex>

namespace quorio::platform {
namespace {

/// Callers run a copy of the hook, so that no lock is held while a person thinks.
template <class Hook>
class HookSlot {
public:
    static void Set(Hook hook) {
        const std::lock_guard lock(FMutex);
        FHook = std::move(hook);
    }

    static Hook Get() {
        const std::lock_guard lock(FMutex);
        return FHook;
    }

private:
    // The slot is picked by the hook's type alone: two kinds of hook with the same signature would
    // share one.
    static inline std::mutex FMutex;
    static inline Hook FHook;
};

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    HookSlot<MessageBoxHook>::Set(std::move(hook));
}

void SetInputBoxHook(InputBoxHook hook) {
    HookSlot<InputBoxHook>::Set(std::move(hook));
}

void SetScannerChoiceHook(ScannerChoiceHook hook) {
    HookSlot<ScannerChoiceHook>::Set(std::move(hook));
}

void SetWindowMessageHook(WindowMessageHook hook) {
    HookSlot<WindowMessageHook>::Set(std::move(hook));
}

void SendWindowMessage(const WindowMessage& message) {
    if (const auto hook = HookSlot<WindowMessageHook>::Get()) hook(message);
}

void ShowMessageBox(const std::string& text) {
    if (const auto hook = HookSlot<MessageBoxHook>::Get()) {
        hook(text);
    } else {
        // The text goes in as an argument, so percent signs in it are printed as they are.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) {
    if (const auto hook = HookSlot<InputBoxHook>::Get()) {
        // An empty answer counts as an answer; only a cancelled question takes the default.
        return hook(caption, prompt, defaultAnswer).value_or(defaultAnswer);
    }
    std::fprintf(stderr, "%s %s: %s\n", caption.c_str(), prompt.c_str(), defaultAnswer.c_str());
    return defaultAnswer;
}

size_t ChooseScanner(std::span<const std::string> names, size_t current) {
    const auto hook = HookSlot<ScannerChoiceHook>::Get();
    if (!hook || names.empty()) return current;
    const size_t choice = hook(names, current).value_or(current);
    // An index past the end counts as cancelling: with three names, 3 gives `current`, which is
    // itself returned unchecked.
    return choice < names.size() ? choice : current;
}

}  // namespace quorio::platform
