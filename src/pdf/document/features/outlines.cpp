#include "pdf/document/features/outlines.h"

#include <algorithm>
#include <cmath>

#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/features/outline_targets.h"

namespace quorio::pdf {
namespace {

constexpr int kItalicFlag = 1;
constexpr int kBoldFlag = 2;

TPDFDictionary* NodeOf(TPDFIndRef* ref) {
    return ResolveAs<TPDFDictionary>(ref);
}

TPDFIndRef* Link(TPDFIndRef* from, std::string_view key) {
    const TPDFDictionary* node = NodeOf(from);
    return node != nullptr ? As<TPDFIndRef>(node->GetRaw(key)) : nullptr;
}

/// Null takes the link out.
void SetLink(TPDFIndRef* from, std::string_view key, TPDFIndRef* to) {
    TPDFDictionary* node = NodeOf(from);
    if (node == nullptr) return;
    node->DeleteEntryByKeyName(key);
    if (to != nullptr) node->Add(key, to);
}

/// The items met by following one kind of link from `start` on, itself included.
std::vector<TPDFIndRef*> Chain(TPDFIndRef* start, std::string_view key) {
    std::vector<TPDFIndRef*> chain;
    VisitedSet visited;
    for (TPDFIndRef* ref = start; NodeOf(ref) && visited.Enter(NodeOf(ref)); ref = Link(ref, key)) chain.push_back(ref);
    return chain;
}

/// Null when the document has none, or its /Outlines is something else.
TPDFIndRef* FindRoot(TPDFDocument& document) {
    auto* root = As<TPDFIndRef>(document.RootDict()->GetRaw("Outlines"));
    const std::string_view type = NameOf(Find(root, "Type"));
    return type.empty() || type == "Outlines" || type == "Outline" ? root : nullptr;
}

TPDFIndRef* EnsureRoot(TPDFDocument& document) {
    TPDFIndRef* root = FindRoot(document);
    if (root == nullptr) {
        root = document.NewObjRef(document.Structure().NewDictionary());
        document.RootDict()->Add("Outlines", root);
    } else if (NodeOf(root) && NodeOf(root)->NameValue("Type") == "Outline") {
        NodeOf(root)->AddName("Type", "Outlines");
    }
    return root;
}

/// Changes the number of items beneath `parent` and its ancestors, each of which stays open or closed. Other writers
/// count only the visible items, so there may be less to take away than `delta` says.
void AdjustCounts(TPDFIndRef* parent, double delta) {
    for (TPDFIndRef* ancestor : Chain(parent, "Parent")) {
        TPDFDictionary& node = *NodeOf(ancestor);
        const double count = node.NumberValue("Count");
        const double magnitude = std::max(0.0, std::abs(count) + delta);
        if (delta > 0) node.DeleteEntryByKeyName("Count");
        node.AddNumber("Count", count < 0 && magnitude > 0 ? -magnitude : magnitude);
    }
}

double SubtreeSize(TPDFIndRef* item) {
    return std::abs(NodeOf(item)->NumberValue("Count")) + 1;
}

void Unlink(TPDFIndRef* item) {
    TPDFIndRef* next = Link(item, "Next");
    TPDFIndRef* previous = Link(item, "Prev");
    TPDFIndRef* parent = Link(item, "Parent");
    for (const std::string_view key : {"Next", "Prev", "Parent"}) SetLink(item, key, nullptr);
    SetLink(next, "Prev", previous);
    SetLink(previous, "Next", next);
    if (NodeOf(Link(parent, "Last")) == NodeOf(item)) SetLink(parent, "Last", previous);
    if (NodeOf(Link(parent, "First")) == NodeOf(item)) SetLink(parent, "First", next);
    AdjustCounts(parent, -SubtreeSize(item));
}

/// /Last, unless the file left it out or has it wrong: the items behind it would be lost.
TPDFIndRef* LastChild(TPDFIndRef* parent) {
    if (!NodeOf(Link(parent, "First"))) return nullptr;
    TPDFIndRef* last = Link(parent, "Last");
    return NodeOf(last) && !Link(last, "Next") ? last : Chain(Link(parent, "First"), "Next").back();
}

TPDFIndRef* NewUnlinkedItem(TPDFDocument& document, TPDFIndRef* parent, std::u16string_view title) {
    if (parent == nullptr) parent = EnsureRoot(document);
    if (!NodeOf(parent)) return nullptr;
    TPDFDictionary* node = document.Structure().NewDictionary();
    node->AddText("Title", title);
    node->Add("Parent", parent);
    return document.NewObjRef(node);
}

TPDFIndRef* AppendToParent(TPDFIndRef* item) {
    TPDFIndRef* parent = Link(item, "Parent");
    if (TPDFIndRef* last = LastChild(parent)) {
        SetLink(item, "Prev", last);
        SetLink(last, "Next", item);
    } else {
        SetLink(parent, "First", item);
    }
    SetLink(parent, "Last", item);
    AdjustCounts(parent, 1);
    return item;
}

void SetCountSign(TPDFIndRef* item, int sign) {
    TPDFDictionary* node = NodeOf(item);
    const auto* count = node != nullptr ? As<TPDFNumeric>(node->GetRaw("Count")) : nullptr;
    if (count != nullptr && count->AsDouble() * sign < 0) node->AddNumber("Count", -count->AsDouble());
}

bool HasStyle(TPDFIndRef* item, int flag) {
    return (IntegerOf(Find(item, "F")).value_or(0) & flag) != 0;
}

}  // namespace

TPDFIndRef* NewOutline(TPDFDocument& document, TPDFIndRef* parent, std::u16string_view title, int destPage,
                       double destPosition) {
    TPDFIndRef* item = NewUnlinkedItem(document, parent, title);
    SetOutlineDest(document, item, destPage, destPosition, 0);
    return AppendToParent(item);
}

TPDFIndRef* NewStaticOutline(TPDFDocument& document, TPDFIndRef* parent, std::u16string_view title) {
    return AppendToParent(NewUnlinkedItem(document, parent, title));
}

std::vector<TPDFIndRef*> AllOutlines(TPDFDocument& document) {
    std::vector<TPDFIndRef*> items;
    VisitedSet visited;
    visited.Enter(NodeOf(FindRoot(document)));
    for (std::vector pending{FirstOutline(document)}; !pending.empty();) {
        TPDFIndRef* item = pending.back();
        pending.pop_back();
        if (!NodeOf(item) || !visited.Enter(NodeOf(item))) continue;
        items.push_back(item);
        pending.push_back(NextOutline(item));
        pending.push_back(FirstChildOutline(item));
    }
    return items;
}

int OutlineCount(TPDFDocument& document) {
    return static_cast<int>(AllOutlines(document).size());
}

TPDFIndRef* GetOutlineFromIndex(TPDFDocument& document, int index) {
    const std::vector<TPDFIndRef*> items = AllOutlines(document);
    return index >= 1 && index <= std::ssize(items) ? items[static_cast<size_t>(index - 1)] : nullptr;
}

std::vector<TPDFIndRef*> ChildOutlines(TPDFDocument& document, TPDFIndRef* parent) {
    return Chain(parent != nullptr ? FirstChildOutline(parent) : FirstOutline(document), "Next");
}

TPDFIndRef* FirstOutline(TPDFDocument& document) {
    return Link(FindRoot(document), "First");
}

TPDFIndRef* FirstChildOutline(TPDFIndRef* item) {
    return Link(item, "First");
}

TPDFIndRef* NextOutline(TPDFIndRef* item) {
    return Link(item, "Next");
}

TPDFIndRef* PrevOutline(TPDFIndRef* item) {
    return Link(item, "Prev");
}

TPDFIndRef* ParentOutline(TPDFDocument& document, TPDFIndRef* item) {
    TPDFIndRef* parent = Link(item, "Parent");
    return NodeOf(parent) == NodeOf(FindRoot(document)) ? nullptr : parent;
}

bool MoveOutline(TPDFIndRef* item, TPDFIndRef* sibling, bool before) {
    if (!NodeOf(item) || !NodeOf(sibling)) return false;
    for (TPDFIndRef* ancestor : Chain(sibling, "Parent")) {
        if (NodeOf(ancestor) == NodeOf(item)) return false;
    }
    Unlink(item);

    const std::string_view outwards = before ? "Prev" : "Next";
    const std::string_view inwards = before ? "Next" : "Prev";
    const std::string_view end = before ? "First" : "Last";
    TPDFIndRef* neighbour = Link(sibling, outwards);
    SetLink(neighbour, inwards, item);
    SetLink(item, outwards, neighbour);
    SetLink(sibling, outwards, item);
    SetLink(item, inwards, sibling);

    TPDFIndRef* parent = Link(sibling, "Parent");
    if (NodeOf(Link(parent, end)) == NodeOf(sibling)) SetLink(parent, end, item);
    AdjustCounts(parent, SubtreeSize(item));
    SetLink(item, "Parent", parent);
    return true;
}

bool RemoveOutline(TPDFIndRef* item) {
    if (!NodeOf(item)) return false;
    Unlink(item);
    SetLink(item, "First", nullptr);
    SetLink(item, "Last", nullptr);
    return true;
}

void OpenOutline(TPDFIndRef* item) {
    SetCountSign(item, 1);
}

void CloseOutline(TPDFIndRef* item) {
    SetCountSign(item, -1);
}

std::u16string OutlineTitle(TPDFIndRef* item) {
    return TextOf(Find(item, "Title"));
}

void SetOutlineTitle(TPDFIndRef* item, std::u16string_view newTitle) {
    if (TPDFDictionary* node = NodeOf(item)) node->AddText("Title", newTitle);
}

void SetOutlineColor(TPDFIndRef* item, double red, double green, double blue) {
    if (TPDFDictionary* node = NodeOf(item)) node->AddNumbers("C", {red, green, blue});
}

double GetOutlineColor(TPDFIndRef* item, int colorComponent) {
    const auto* colour = Find<TPDFArray>(item, "C");
    if (colour == nullptr || (colour->Count() != 1 && colour->Count() != 3)) return 0;
    return colour->NumberAt(std::clamp(colorComponent, 0, colour->Count() - 1));
}

void SetOutlineStyle(TPDFIndRef* item, bool italic, bool bold) {
    if (TPDFDictionary* node = NodeOf(item)) node->AddNumber("F", (italic ? kItalicFlag : 0) | (bold ? kBoldFlag : 0));
}

bool OutlineIsItalic(TPDFIndRef* item) {
    return HasStyle(item, kItalicFlag);
}

bool OutlineIsBold(TPDFIndRef* item) {
    return HasStyle(item, kBoldFlag);
}

}  // namespace quorio::pdf
