/*
 * Decides whether content is shown: a reference to a group is looked up in the caller's states
 * directly, while a membership dictionary is first reduced to two flags, whether some group is on
 * and whether some group is off, to which its policy is applied.
 */
#include "pdf/render/optional_content.h"

#include <algorithm>

namespace quorio::pdf {
namespace {

/// A group is known by its reference alone.
bool IsGroupOn(const TPDFObject* group, const TEngineOCGStateList& states) {
    // A group that is not given by reference cannot be matched with a state, so it counts as on.
    const auto* reference = As<TPDFIndRef>(group);
    return !reference || std::none_of(states.begin(), states.end(), [&](const TEngineOCGState& state) {
        return !state.Show && state.OCGIndRef && state.OCGIndRef->Target() == reference->Target();
    });
}

}  // namespace

bool IsOCMDVisible(const TPDFDictionary& membership, const TEngineOCGStateList& states, const ObjectReader& objects) {
    // Read raw, because IsGroupOn compares references, which resolving would lose.
    TPDFObject* groups = membership.GetRaw("OCGs");
    const auto* array = objects.Get<TPDFArray>(groups);
    bool anyOn = false;
    bool anyOff = false;
    for (TPDFObject* group : array ? array->Items() : std::vector{groups}) {
        // With one group on and one off both flags are set: AnyOn and AnyOff then show the
        // content, AllOn and AllOff hide it.
        if (objects.Get<TPDFDictionary>(group)) (IsGroupOn(group, states) ? anyOn : anyOff) = true;
    }
    if (!anyOn && !anyOff) return true;

    const std::string policy = objects.Name(&membership, "P");
    if (policy.empty() || policy == "AnyOn") return anyOn;
    if (policy == "AllOn") return !anyOff;
    if (policy == "AllOff") return !anyOn;
    return policy == "AnyOff" && anyOff;
}

bool IsContentVisible(TPDFObject* condition, const TEngineOCGStateList& states, const ObjectReader& objects) {
    if (!Is<TPDFIndRef>(condition)) return true;
    const auto* dictionary = objects.Get<TPDFDictionary>(condition);
    const std::string type = objects.Name(dictionary, "Type");
    if (type == "OCMD") return IsOCMDVisible(*dictionary, states, objects);
    return type != "OCG" || IsGroupOn(condition, states);
}

}  // namespace quorio::pdf
