// A scan parameter text, applied to a scanner that agrees to everything.

#include "export/scanning/negotiation.h"
#include "harness.h"
#include "platform/dialogs/dialogs.h"

namespace quorio::fuzz {

namespace {

class WillingScanner final : public platform::ScannerSource {
public:
    std::optional<platform::CapabilityValue> GetCapability(platform::Capability) override { return FLastValue; }
    bool SetCapability(platform::Capability, const platform::CapabilityValue& value) override {
        FLastValue = value;
        return true;
    }
    bool SetImageLayout(const platform::ScanFrame&) override { return true; }

private:
    platform::CapabilityValue FLastValue = 1.0;
};

}  // namespace

void Fuzz(std::string_view input) {
    // A value of "?" asks the person at the scanner. Without a hook the question goes to stderr, millions of times.
    // The answer is the input's first line, so that it is any text.
    platform::SetInputBoxHook([answer = std::string(input.substr(0, input.find('\n')))](auto&...) { return answer; });
    WillingScanner scanner;
    OnNegotiation(scanner, StoreScanParameterText(input));
}

}  // namespace quorio::fuzz
