/*
 * Looks destinations up by name in the catalogue's old dictionary and in its name tree, adds names
 * to the tree, and searches the tree backwards from an array to its name. The tree is opened
 * afresh for each call, so nothing is kept between calls.
 */
#include "pdf/document/features/named_destinations.h"

#include "pdf/document/actions.h"
#include "pdf/document/features/catalogue.h"
#include "pdf/document/features/key_trees.h"

namespace quorio::pdf {
namespace {

TPDFNameTree DestinationTree(TPDFDocument& document) {
    return TPDFNameTree(GetCatalogNameTree(document, "Dests"));
}

}  // namespace

TPDFObject* GetNamedDestination(TPDFDocument& document, std::string_view destName) {
    // The old dictionary wins when both places hold the name.
    TPDFObject* oldStyle = Find(document.RootDict()->Get("Dests"), destName);
    return oldStyle != nullptr ? oldStyle : DestinationTree(document).Lookup(destName);
}

bool NewNamedDestination(TPDFDocument& document, std::string_view destName, TPDFArray* dest) {
    if (dest == nullptr) return false;
    TPDFNameTree tree(EnsureCatalogNameTree(document, "Dests"));
    // This has to be asked before AddKey, after which the key is there in any case.
    const bool wasTaken = Is<TPDFIndRef>(tree.FindKey(destName));
    tree.AddKey(destName, EnsureIndirect(*dest));
    return !wasTaken;
}

std::string GetDestName(TPDFDocument& document, const TPDFArray* dest) {
    const TPDFIndRef* wanted = ReferenceTo(dest);
    if (wanted == nullptr) return {};
    const TPDFNameTree tree = DestinationTree(document);
    for (int i = 1; i <= tree.KeyCount(); ++i) {
        std::string name = tree.KeyName(i);
        const auto* stored = As<TPDFIndRef>(tree.FindKey(name));
        // Targets are compared and not the reference objects, since several references may lead to
        // one array.
        if (!name.empty() && stored != nullptr && stored->Target() == wanted->Target()) return name;
    }
    return {};
}

TPDFArray* GetAnnotDest(TPDFDocument& document, TPDFIndRef* annotRef) {
    auto* annotation = ResolveAs<TPDFDictionary>(annotRef);
    TPDFObject* dest = Find(annotation, "Dest");
    // An action counts only when there is no /Dest.
    if (dest == nullptr) {
        TPDFObject* action = Find(annotation, "A");
        return ActionKind(action) == "GoToR" ? Find<TPDFArray>(action, "D") : GoToDestination(action);
    }
    if (!Is<TPDFString>(dest)) return As<TPDFArray>(dest);
    TPDFObject* named = DestinationTree(document).Lookup(StringOf(dest));
    return Is<TPDFArray>(named) ? As<TPDFArray>(named) : Find<TPDFArray>(named, "D");
}

}  // namespace quorio::pdf
