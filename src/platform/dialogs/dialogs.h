// The occasions on which the library speaks to a person.
//
// The library has no windows of its own. A host that has some installs hooks; without a hook a message goes to
// stderr and a question takes its default answer. Hooks are process-wide and run on the thread that asks. A hook is
// kept, with what it holds, until another replaces it; each call runs a copy, so a hook may be replaced meanwhile.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quorio::platform {

using MessageBoxHook = std::function<void(const std::string& text)>;

/// Gives the answer, or nothing when the person cancels.
using InputBoxHook = std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt,
                                                              const std::string& defaultAnswer)>;

/// Gives the index of the chosen name, or nothing when the person cancels.
using ScannerChoiceHook = std::function<std::optional<size_t>(std::span<const std::string> names, size_t current)>;

/// What long work tells the window that its caller has named.
struct WindowMessage {
    uintptr_t Window = 0;
    int Message = 0;
    int FirstParameter = 0;
    int SecondParameter = 0;
};

using WindowMessageHook = std::function<void(const WindowMessage& message)>;

// An empty function removes the hook.

void SetMessageBoxHook(MessageBoxHook hook);
void SetInputBoxHook(InputBoxHook hook);
void SetScannerChoiceHook(ScannerChoiceHook hook);
void SetWindowMessageHook(WindowMessageHook hook);

/// Returns when the hook has dealt with the message. Without a hook it is dropped.
void SendWindowMessage(const WindowMessage& message);

void ShowMessageBox(const std::string& text);

/// The person's answer; `defaultAnswer` when nobody can be asked or the person cancels.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer);

/// The index of the scanner to use; `current` when nobody can be asked, there is nothing to choose from or the
/// person cancels.
size_t ChooseScanner(std::span<const std::string> names, size_t current);

}  // namespace quorio::platform
