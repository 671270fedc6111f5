/*
 * Enters colour spaces, patterns, shadings, images and optional content groups into the selected
 * page's resources, and exchanges one image for another there. The Use functions differ in
 * category and name and leave the entering to UseResource or UseXObject. ReplaceImage first lets
 * XObjectSearch find the entry, which may lie in a nested form, and then rewrites it in place.
 */
#include "pdf/document/pages/drawing_resources.h"

#include "base/walk_guard.h"
#include "pdf/document/pages/page_tree.h"
#include "pdf/document/pages/resources.h"
#include "pdf/images/pdf_image.h"
#include "pdf/objects/security/md5.h"

namespace quorio::pdf {
namespace {

constexpr size_t kDigitsInGroupName = 8;

// Where a use was found: the dictionary that holds it and a copy of its key. Being a copy, the
// name survives the deletion of the entry in ReplaceImage.
struct XObjectUse {
    TPDFDictionary* XObjects = nullptr;
    std::string Name;
};

/// Searches resources, depth first through the forms that they list, for an entry that refers to one object.
class XObjectSearch {
public:
    explicit XObjectSearch(TPDFObjectId wanted) : FWanted(wanted) {}

    std::optional<XObjectUse> In(TPDFObject* resources, int depth = 0) {
        auto* xObjects = Find<TPDFDictionary>(resources, "XObject");
        // The visited set stops forms that list each other in a circle. It is never emptied, so
        // one XObjectSearch object serves one search.
        if (xObjects == nullptr || depth >= kMaxNestingDepth || !FVisited.Enter(xObjects)) return std::nullopt;
        for (const TPDFEntry& entry : xObjects->Entries()) {
            const auto* reference = As<TPDFIndRef>(entry.Value);
            // The entry itself is compared before its own resources are searched, and these before
            // the next entry; that order decides which use is the first.
            if (reference != nullptr && reference->Target() == FWanted) return XObjectUse{xObjects, entry.Key->Name()};
            if (auto use = In(Find(ResolveAs<TPDFStream>(entry.Value), "Resources"), depth + 1)) return use;
        }
        return std::nullopt;
    }

private:
    TPDFObjectId FWanted;
    VisitedSet<> FVisited;
};

}  // namespace

void UseColorSpace(TPDFPageTree& pages, std::string_view name, TPDFIndRef* colorSpace) {
    UseResource(Resources(pages), "ColorSpace", name, colorSpace);
}

void UsePattern(TPDFPageTree& pages, std::string_view name, TPDFIndRef* pattern) {
    UseResource(Resources(pages), "Pattern", name, pattern);
}

void UseShading(TPDFPageTree& pages, std::string_view name, TPDFIndRef* shading) {
    UseResource(Resources(pages), "Shading", name, shading);
}

void UseImage(TPDFPageTree& pages, const TPDFImage& image) {
    UseXObject(pages, image.Name(), image.IndRef());
}

std::string UseOCG(TPDFPageTree& pages, TPDFIndRef* group) {
    TPDFDictionary* resources = Resources(pages);
    if (resources == nullptr || group == nullptr) return {};
    // Nothing of the page goes into the digest, so the name does not depend on where the group is
    // used. The reference's output is included so that groups with an equal /Name can still be
    // told apart.
    const std::string identity = std::string(StringOf(Find(group, "Name"))) + group->Output();
    std::string name = "Quor_PDFOCG" + MD5DigestToHex(MD5OfString(identity)).substr(0, kDigitsInGroupName);
    UseResource(resources, "Properties", name, group);
    return name;
}

bool ReplaceImage(TPDFPageTree& pages, const TPDFImage& original, TPDFImage& newImage) {
    if (original.IndRef() == nullptr || newImage.IndRef() == nullptr) return false;
    TPDFDictionary* resources = Resources(pages);
    const auto use = XObjectSearch(original.IndRef()->Target()).In(resources);
    if (!use) return false;

    use->XObjects->DeleteEntryByKeyName(use->Name);
    use->XObjects->Add(use->Name, newImage.IndRef());
    // Must come before UseImage below, which lists the image under the name that it has at that
    // moment.
    newImage.SetName(use->Name);
    // When the use was in a form, the page may mean something else by the same name.
    if (Find(Find(resources, "XObject"), use->Name) == nullptr) UseImage(pages, newImage);
    return true;
}

}  // namespace quorio::pdf
