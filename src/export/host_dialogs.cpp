// The host's dialog hooks, turned from C functions into those of platform/dialogs/dialogs.h.

#include <vector>

#include "export/frame.h"
#include "platform/dialogs/dialogs.h"
#include "quorio/host.h"

using namespace quorio;

void quorio_set_message_hook(quorio_message_hook hook, void* context) {
    // The hook and its context are captured by value because the stored function outlives this
    // call. The text is lent to the hook only while it runs.
    const auto show = [=](const std::string& text) { hook(context, text.c_str()); };
    // A null hook stores an empty function, which takes away the one set before.
    Guarded([&] { platform::SetMessageBoxHook(hook ? show : platform::MessageBoxHook()); });
}

void quorio_set_input_hook(quorio_input_hook hook, void* context) {
    const auto ask = [=](const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) {
        const char* answer = hook(context, caption.c_str(), prompt.c_str(), defaultAnswer.c_str());
        // A null answer means that there is none, while "" is a real answer. The text is copied at
        // once, so the host's memory need only last until here.
        return answer ? std::optional<std::string>(answer) : std::nullopt;
    };
    Guarded([&] { platform::SetInputBoxHook(hook ? ask : platform::InputBoxHook()); });
}

void quorio_set_scanner_choice_hook(quorio_scanner_choice_hook hook, void* context) {
    const auto choose = [=](std::span<const std::string> names, size_t current) {
        std::vector<const char*> texts;
        for (const std::string& name : names) texts.push_back(name.c_str());
        const int choice = hook(context, texts.data(), static_cast<int>(texts.size()), static_cast<int>(current));
        // With three names, 0 to 2 pick one, and a negative number picks none.
        return choice >= 0 ? std::optional<size_t>(choice) : std::nullopt;
    };
    Guarded([&] { platform::SetScannerChoiceHook(hook ? choose : platform::ScannerChoiceHook()); });
}
