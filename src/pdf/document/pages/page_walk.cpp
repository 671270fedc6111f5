/*
 * Walks the page tree depth first with a stack of its own rather than by recursion, so deep
 * nesting cannot exhaust the call stack.
 */
#include "pdf/document/pages/page_walk.h"

#include "base/walk_guard.h"

namespace quorio::pdf {

std::vector<PageSlot> AllPageSlots(TPDFDictionary* root) {
    std::vector<PageSlot> slots;
    VisitedSet entered;
    for (std::vector<PageSlot> pending{{.Page = root}}; !pending.empty();) {
        const PageSlot slot = pending.back();
        pending.pop_back();
        if (slot.Page == nullptr) continue;
        const std::string_view type = slot.Page->NameValue("Type");
        auto* kids = slot.Page->Get<TPDFArray>("Kids");
        if (type == "Page" || (kids == nullptr && slot.Page->Has("Contents"))) {
            if (slot.Parent != nullptr) slots.push_back(slot);
        } else if (kids != nullptr && entered.Enter(kids)) {
            // Pushed last to first, since the stack pops the newest entry: with kids A and B, the
            // pages under A are listed before B.
            for (int i = kids->Count() - 1; i >= 0; --i) {
                pending.push_back({kids->Get<TPDFDictionary>(i), slot.Page, kids, i});
            }
        }
    }
    return slots;
}

}  // namespace quorio::pdf
